/*
 * Makes a folder for fixtures, fills it with files and removes it with the object. Normally the
 * name is random; while pictures are taken it is a stem with a running number, and file times are
 * set to the start of the current day, so names and times repeat between runs. The constructor
 * chooses the mode, and the destructor removes whichever folder was made.
 */
#include "Platform/TempFolder.h"
#include "Platform/FileSystem.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Numbers are never given twice in one program, so a folder removed early
// cannot be confused with a later one.
std::atomic<int> madeWhileTakingPictures{0};

// Sets both access and modification time, in whole seconds; on a link it stamps the link itself.
void setTime(const QString& path, const QDateTime& time) {
    const timespec stamp{time.toSecsSinceEpoch(), 0};
    const timespec both[2] = {stamp, stamp};
    utimensat(AT_FDCWD, QFile::encodeName(path).constData(), both, AT_SYMLINK_NOFOLLOW);
}

} // namespace

bool TempFolder::takingPictures() { return !qEnvironmentVariableIsEmpty("TALLOWMERE_SHOTS"); }

QDateTime TempFolder::pictureTime() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

QDateTime TempFolder::fixtureTime(const QDateTime& time) { return takingPictures() ? pictureTime() : time; }

TempFolder::TempFolder(const QString& stem, const QString& parent) {
    const QString folder = parent.isEmpty() ? QDir::tempPath() : parent;
    QString made;
    if (takingPictures()) {
        m_numbered = folder + QStringLiteral("/%1-%2").arg(stem).arg(++madeWhileTakingPictures);
        // Numbers restart with each program run, so an earlier run may have left a folder of this
        // name.
        FileSystem::tryRemoveTree(m_numbered);
        if (!QDir().mkpath(m_numbered)) throw std::runtime_error("cannot create " + m_numbered.toStdString());
        made = m_numbered;
    } else {
        m_random.emplace(folder + QLatin1Char('/') + stem + QStringLiteral("-XXXXXX"));
        if (!m_random->isValid()) throw std::runtime_error("cannot create a temporary folder");
        // The destructor removes the tree itself, so QTemporaryDir must not.
        m_random->setAutoRemove(false);
        made = m_random->path();
    }
    m_path = QFileInfo(made).canonicalFilePath();
}

TempFolder::~TempFolder() {
    // By the names on disk: a fixture may hold a name that is not UTF-8.
    if (!m_path.isEmpty()) FileSystem::tryRemoveTree(m_numbered.isEmpty() ? m_random->path() : m_numbered);
}

QString TempFolder::file(const QString& relative) const { return m_path + QLatin1Char('/') + relative; }

QString TempFolder::write(const QString& relative, const QByteArray& contents) const {
    const QString path = file(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(contents) != contents.size())
        throw std::runtime_error("cannot write fixture " + path.toStdString());
    out.close();
    if (takingPictures()) setTime(path, pictureTime());
    return path;
}

// Call it after the last write: adding an entry changes its folder's modification time, which
// write() does not reset.
void TempFolder::settleTimes() const {
    if (!takingPictures()) return;
    const QDateTime time = pictureTime();
    QDirIterator entries(m_path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) setTime(entries.next(), time);
    // The iterator lists only what lies inside the folder, so the folder itself is stamped here.
    setTime(m_path, time);
}
