// Which repository holds a folder during a code crawl, and what git lists
// for it. Git runs once per repository, with an argument list, a fixed small
// environment, its hooks and file-system monitor switched off, and a time-out.
#include "indexing/Crawler.h"

#include "Platform/AppPaths.h"
#include "Platform/ChildProcess.h"
#include "Platform/FileSystem.h"

#include <QFile>
#include <QStringDecoder>
#include <sys/stat.h>

namespace {

using CrawlPaths::isTop;
using CrawlPaths::parentOf;

// lstat looks at the entry itself, so a symbolic link counts even when its target is gone.
bool hasEntry(const QString& path) {
    struct stat status {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// Stricter than hasEntry: the .git file of a linked worktree or submodule, or a symbolic link
// named .git, doesn't count here.
bool hasFolder(const QString& path) {
    struct stat status {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A listing of many gigabytes would be a broken repository, not source code.
constexpr qint64 maximumListingBytes = 512LL * 1024 * 1024;

} // namespace

std::optional<QSet<QString>> GitRepos::list(const QString& repo) {
    return m_lister ? m_lister(repo) : GitFiles::list(repo);
}

// Climbs from the crawl root to the nearest folder with a .git entry, so a root inside a
// repository still gets its rules. With root /a/b/c and /a/.git, /a/b/c is mapped to /a and the
// whole of /a is listed.
void GitRepos::enterRoot(const QString& root) {
    QString folder = root;
    for (;;) {
        if (hasEntry(folder + QStringLiteral("/.git"))) {
            // A failed listing is stored too, as nullopt, so git isn't started again for the same
            // repository.
            if (!m_listed.contains(folder)) m_listed.insert(folder, list(folder));
            m_repoOf.insert(root, folder);
            return;
        }
        const QString parent = parentOf(folder);
        if (isTop(folder, parent)) {
            m_repoOf.insert(root, std::nullopt);
            return;
        }
        folder = parent;
    }
}

// Must run before repo is asked about anything below this folder: answers are cached per folder,
// and those already cached beneath it would keep naming the outer repository.
void GitRepos::enter(const QString& folder) {
    if (!hasFolder(folder + QStringLiteral("/.git"))) return;
    if (!m_listed.contains(folder)) m_listed.insert(folder, list(folder));
    m_repoOf.insert(folder, folder);
}

std::optional<QString> GitRepos::repo(const QString& folder) {
    if (auto it = m_repoOf.constFind(folder); it != m_repoOf.constEnd()) return *it;
    const QString parent = parentOf(folder);
    // An unknown folder takes its parent's answer, and each folder on the way up is cached,
    // including the answer that there is no repository.
    const std::optional<QString> answer = isTop(folder, parent) ? std::nullopt : repo(parent);
    m_repoOf.insert(folder, answer);
    return answer;
}

// A path is ignored when its repository has a listing that lacks it; without a repository or a
// usable listing nothing is. Meant for files, as git doesn't list ordinary folders.
bool GitRepos::ignores(const QString& path) {
    const std::optional<QString> repository = repo(parentOf(path));
    if (!repository) return false;
    const auto listing = m_listed.constFind(*repository);
    if (listing == m_listed.constEnd() || !listing->has_value()) return false;
    return !(*listing)->contains(path.mid(repository->size() + 1));
}

namespace GitFiles {

std::optional<QSet<QString>> list(const QString& repo, double timeoutSeconds) {
    const std::optional<QString>& git = FileSystem::git();
    if (!git) return std::nullopt;
    // Hooks and a file-system monitor are programs a repository could name;
    // a crawl must never run them.
    const QStringList arguments{QStringLiteral("-c"), QStringLiteral("core.fsmonitor=false"),
                                QStringLiteral("-c"), QStringLiteral("core.hooksPath=/dev/null"),
                                QStringLiteral("-C"), repo,
                                QStringLiteral("ls-files"), QStringLiteral("-z"), QStringLiteral("--cached"),
                                QStringLiteral("--others"), QStringLiteral("--exclude-standard")};
    ChildProcess::Options options;
    options.executable = *git;
    options.arguments = arguments;
    options.environment = {{QStringLiteral("GIT_OPTIONAL_LOCKS"), QStringLiteral("0")},
                           {QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin")},
                           {QStringLiteral("HOME"), AppPaths::home()}};
    // Variables such as GIT_DIR in the helper's own environment could otherwise point git at
    // another repository.
    options.inheritEnvironment = false;
    const ChildProcess::Outcome result = ChildProcess::run(options, timeoutSeconds, maximumListingBytes);
    // Not the same as an empty set, which would make ignores answer true for every file of the
    // repository.
    if (!result.finished() || result.exitCode != 0) return std::nullopt;
    QSet<QString> paths;
    for (const QByteArray& piece : result.output.split('\0')) {
        // With -z each name ends in a NUL and is not quoted, so the split leaves an empty last
        // piece.
        if (piece.isEmpty()) continue;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(piece);
        if (decoder.hasError()) continue;
        paths.insert(text);
    }
    return paths;
}

} // namespace GitFiles
