// SIGKILL at random moments of `furrow index` (while the index is created,
// during syncs and passes, between changes to the tree): after every kill the
// index passes SQLite's integrity check and the full-text integrity check,
// and once a run finishes, the index holds exactly what a clean run over the
// same tree makes. TALLOWMERE_KILL_ROUNDS sets the number of kills (default
// small, so the test stays quick under the sanitizers); TALLOWMERE_KILL_SEED
// replays a failing sequence.
#include "index/IndexStore.h"
#include "index/Statement.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <csignal>
#include <random>
#include <thread>

namespace {

int environmentNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariable(name).toInt(&ok);
    return ok ? value : fallback;
}

QString killParagraphs(int count, const QString& topic) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("Paragraph %1 on %2: tides, lanterns, harbour walls and the keeper's log. ").arg(i).arg(topic);
    return text;
}

// Everything a run leaves in an index, by path, in a form two runs can share.
struct Contents {
    std::map<QString, QString> files;                  // path -> kind, state, detail, info
    std::map<QString, std::multiset<QString>> segments; // path -> kind, place, excerpt, has vector, text
    bool operator==(const Contents&) const = default;
};

Contents contentsOf(IndexStore& store) {
    Contents contents;
    store.db().query(QStringLiteral("SELECT path, kind, state, coalesce(detail, ''), coalesce(info, '') FROM files"), {},
                     [&](Statement& s) {
                         contents.files[*s.text(0)] = QStringList{*s.text(1), *s.text(2), *s.text(3), *s.text(4)}
                                                          .join(QLatin1Char('|'));
                     });
    store.db().query(QStringLiteral("SELECT f.path, s.kind, coalesce(s.loc, -1), coalesce(s.excerpt, ''), "
                                    "s.vec IS NOT NULL, coalesce(t.name, ''), coalesce(t.body, '') "
                                    "FROM segments s JOIN files f ON f.id = s.file LEFT JOIN fts t ON t.rowid = s.id"),
                     {}, [&](Statement& s) {
                         contents.segments[*s.text(0)].insert(QStringList{*s.text(1), QString::number(s.real(2)),
                                                                          *s.text(3), QString::number(s.int64(4)),
                                                                          *s.text(5), *s.text(6)}
                                                                  .join(QLatin1Char('|')));
                     });
    return contents;
}

void expectSound(const QString& index) {
    IndexStore store(index, IndexStore::mainFile);
    QString verdict;
    store.db().query(QStringLiteral("PRAGMA integrity_check"), {}, [&](Statement& s) { verdict += *s.text(0); });
    EXPECT_EQ(verdict, QStringLiteral("ok"));
    EXPECT_NO_THROW(store.db().execute(QStringLiteral("INSERT INTO fts(fts) VALUES('integrity-check')")));
    std::int64_t orphans = -1;
    store.db().query(QStringLiteral("SELECT count(*) FROM fts WHERE rowid NOT IN (SELECT id FROM segments)"), {},
                     [&](Statement& s) { orphans = s.int64(0); });
    EXPECT_EQ(orphans, 0);
}

int furrowIndex(const QString& folder, const QString& index) {
    QProcess process;
    process.start(furrowPath(), {QStringLiteral("index"), folder, QStringLiteral("--index"), index});
    process.waitForFinished(240000);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

TEST(KillTest, RandomKillsLeaveASoundIndexThatEndsLikeACleanRun) {
    const int rounds = environmentNumber("TALLOWMERE_KILL_ROUNDS", 5);
    const unsigned seed = unsigned(environmentNumber("TALLOWMERE_KILL_SEED", int(std::random_device{}())));
    SCOPED_TRACE("TALLOWMERE_KILL_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);

    TempFolder tree, index, clean;
    const QString docs = tree.file(QStringLiteral("docs"));
    for (int i = 0; i < 8; ++i)
        tree.write(QStringLiteral("docs/%1/note%2.txt").arg(i % 3).arg(i), killParagraphs(5 + 15 * i, QString::number(i)).toUtf8());
    tree.write(QStringLiteral("docs/long.txt"), killParagraphs(900, QStringLiteral("the long voyage")).toUtf8());

    std::uniform_int_distribution<int> delay(0, 2500);
    std::uniform_int_distribution<int> change(0, 3);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        // The tree changes between some runs: a new file, an edit, a rename.
        switch (change(random)) {
        case 0: tree.write(QStringLiteral("docs/new%1.txt").arg(round), killParagraphs(12, QStringLiteral("news")).toUtf8()); break;
        case 1: tree.write(QStringLiteral("docs/0/note0.txt"), killParagraphs(20 + round, QStringLiteral("edits")).toUtf8()); break;
        case 2: QFile::rename(tree.file(QStringLiteral("docs/1/note1.txt")), tree.file(QStringLiteral("docs/1/moved%1.txt").arg(round)));
                break;
        default: break;
        }
        QProcess run;
        run.start(furrowPath(), {QStringLiteral("index"), docs, QStringLiteral("--index"), index.path()});
        ASSERT_TRUE(run.waitForStarted());
        const int wait = delay(random);
        if (!run.waitForFinished(wait)) {
            ::kill(pid_t(run.processId()), SIGKILL);
            run.waitForFinished();
        }
        expectSound(index.path());
    }

    ASSERT_EQ(furrowIndex(docs, index.path()), 0);
    ASSERT_EQ(furrowIndex(docs, clean.path()), 0);
    expectSound(index.path());
    IndexStore killed(index.path(), IndexStore::mainFile);
    IndexStore once(clean.path(), IndexStore::mainFile);
    const Contents after = contentsOf(killed);
    const Contents expected = contentsOf(once);
    EXPECT_EQ(after.files, expected.files);
    EXPECT_TRUE(after.segments == expected.segments) << "segments differ from a clean run";
    EXPECT_FALSE(expected.files.empty());
}

// Small documents are written in groups with one COMMIT each: a kill in the
// middle of a group loses only that group. Every file the run reported as
// done before the kill is in the index with its rows, every other file is
// still pending without any, and a later run ends like a clean one.
TEST(KillTest, AKillInsideAGroupKeepsEveryReportedFile) {
    TempFolder tree, index, clean;
    const QString docs = tree.file(QStringLiteral("docs"));
    for (int i = 0; i < 240; ++i)
        tree.write(QStringLiteral("docs/%1/note%2.txt").arg(i % 4).arg(i), killParagraphs(1 + i % 3, QString::number(i)).toUtf8());

    QProcess run;
    run.start(furrowPath(), {QStringLiteral("index"), docs, QStringLiteral("--index"), index.path()});
    ASSERT_TRUE(run.waitForStarted());
    QSet<QString> reported;
    QByteArray pending;
    const QRegularExpression done(QStringLiteral("^\\[\\d+/\\d+\\] done (.+) \\(1 chunks\\) [0-9.]+ s$"));
    while (reported.size() < 40 && run.state() == QProcess::Running) {
        run.waitForReadyRead(1000);
        pending += run.readAllStandardOutput();
        qsizetype newline;
        while ((newline = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(newline));
            pending.remove(0, newline + 1);
            if (const QRegularExpressionMatch match = done.match(line); match.hasMatch()) reported.insert(match.captured(1));
        }
    }
    ASSERT_EQ(run.state(), QProcess::Running) << "the run ended before it could be killed";
    ::kill(pid_t(run.processId()), SIGKILL);
    run.waitForFinished();

    expectSound(index.path());
    {
        IndexStore store(index.path(), IndexStore::mainFile);
        std::map<QString, std::pair<QString, std::int64_t>> files;  // path -> state, chunk rows
        store.db().query(QStringLiteral("SELECT f.path, f.state, (SELECT count(*) FROM segments s JOIN fts t ON "
                                        "t.rowid = s.id WHERE s.file = f.id AND s.kind = 'chunk') FROM files f"),
                         {}, [&](Statement& s) { files[*s.text(0)] = {*s.text(1), s.int64(2)}; });
        EXPECT_EQ(files.size(), 240u);
        for (const QString& path : reported) {
            ASSERT_TRUE(files.count(path)) << path.toStdString();
            EXPECT_EQ(files[path].first, QStringLiteral("done")) << path.toStdString();
        }
        for (const auto& [path, file] : files) {
            SCOPED_TRACE(path.toStdString());
            EXPECT_TRUE(file.first == QLatin1String("done") || file.first == QLatin1String("pending"));
            EXPECT_EQ(file.second, file.first == QLatin1String("done") ? 1 : 0);
        }
    }

    ASSERT_EQ(furrowIndex(docs, index.path()), 0);
    ASSERT_EQ(furrowIndex(docs, clean.path()), 0);
    IndexStore killed(index.path(), IndexStore::mainFile);
    IndexStore once(clean.path(), IndexStore::mainFile);
    const Contents after = contentsOf(killed);
    const Contents expected = contentsOf(once);
    EXPECT_EQ(after.files, expected.files);
    EXPECT_TRUE(after.segments == expected.segments) << "segments differ from a clean run";
}
