// EngineHarness: see EngineHarness.h.
#include "EngineHarness.h"

#include "index/IndexStore.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

// Puts a bash script in the place of the index service and collects what an engine logs and posts.
// Script and tests talk through files in one folder, named after a launch number: tests write the
// files that steer a launch, the script writes what it received. The harness is filled in first,
// then make() builds the engine from it. One lock guards the captured lists.
FakeHelper::FakeHelper(const QString& folder) : m_folder(folder), m_path(folder + QStringLiteral("/fake-furrow")) {
    QDir().mkpath(folder);
    QFile script(m_path);
    script.open(QIODevice::WriteOnly);
    script.write(QStringLiteral(R"(#!/bin/bash
dir='%1'
n=$(( $(cat "$dir/count" 2>/dev/null || echo 0) + 1 ))
printf '%s\n' "$@" > "$dir/args.$n"
printf '%s' "$FURROW_MODELS" > "$dir/env.$n"
echo $n > "$dir/count"
echo "fake helper $n says hello" >&2
[ -f "$dir/ignore-term.$n" ] && trap '' TERM
[ -f "$dir/events.$n" ] && cat "$dir/events.$n"
if [ -f "$dir/exit.$n" ]; then exit $(cat "$dir/exit.$n"); fi
while IFS= read -r line; do
  echo "$line" >> "$dir/commands.$n"
  if [ "$line" = stop ] && [ ! -f "$dir/ignore-stop.$n" ]; then exit 0; fi
done
[ -f "$dir/ignore-stop.$n" ] && while true; do sleep 0.05; done
exit 0
)").arg(folder).toUtf8());
    // Closing flushes the buffered script, so a launch finds it whole.
    script.close();
    ::chmod(QFile::encodeName(m_path).constData(), 0755);
}

// Call this before the launch it steers. Empty contents still create the file, which is enough for
// ignore-stop and ignore-term, where the script only tests existence.
void FakeHelper::set(const QString& name, int launch, const QByteArray& contents) const {
    QFile file(m_folder + QStringLiteral("/%1.%2").arg(name).arg(launch));
    file.open(QIODevice::WriteOnly);
    file.write(contents);
}

QByteArray FakeHelper::read(const QString& name, int launch) const {
    QFile file(m_folder + QStringLiteral("/%1.%2").arg(name).arg(launch));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The script updates count after args.n and env.n, so a result of n means both can be read.
int FakeHelper::launches() const {
    QFile file(m_folder + QStringLiteral("/count"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : 0;
}

QStringList FakeHelper::commands(int launch) const {
    return QString::fromUtf8(read(QStringLiteral("commands"), launch)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

EngineHarness::EngineHarness(const QString& root) {
    settings.indexDirectory = root + QStringLiteral("/index");
    settings.modelsDirectory = root + QStringLiteral("/models");
    settings.helperExecutable = furrowPath();
    host.log = [this](const QString& line) {
        std::lock_guard guard(m_lock);
        m_log << line;
    };
    host.helperStopGrace = 0.5;
    m_timer.start();
}

// The engine goes first: members die in reverse order, so the lock and lists its callbacks use
// would otherwise be destroyed before it.
EngineHarness::~EngineHarness() { engine.reset(); }

Engine& EngineHarness::make(std::optional<QString> blocker, std::optional<double> heldUntil, bool createIndex) {
    if (createIndex) IndexStore(settings.indexDirectory, IndexStore::mainFile);
    if (useClock) host.now = [this] { return clock.load(); };
    // One lock covers both lists, so entry i of m_postTimes is the time of entry i of m_posts, in
    // seconds since the harness was built.
    engine = std::make_unique<Engine>(settings, blocker, heldUntil, [this](const EngineStatus& status) {
        std::lock_guard guard(m_lock);
        m_posts.push_back(status);
        m_postTimes.push_back(double(m_timer.nsecsElapsed()) / 1e9);
    }, host);
    return *engine;
}

QStringList EngineHarness::logLines() const {
    std::lock_guard guard(m_lock);
    return m_log;
}

// Matches a whole line, unlike loggedCount(), which compares prefixes.
bool EngineHarness::logged(const QString& text) const {
    std::lock_guard guard(m_lock);
    return m_log.contains(text);
}

int EngineHarness::loggedCount(const QString& prefix) const {
    std::lock_guard guard(m_lock);
    int count = 0;
    for (const QString& line : m_log) count += line.startsWith(prefix) ? 1 : 0;
    return count;
}

std::vector<EngineStatus> EngineHarness::posts() const {
    std::lock_guard guard(m_lock);
    return m_posts;
}

std::vector<double> EngineHarness::postTimes() const {
    std::lock_guard guard(m_lock);
    return m_postTimes;
}
