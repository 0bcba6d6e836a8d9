// The crawl: a pre-order walk of each root that never follows a link, with
// the folder rules deciding which subtrees and files are left out.
#include "indexing/Crawler.h"

#include "Platform/AppPaths.h"
#include "Platform/FileNames.h"
#include "Platform/FileSystem.h"
#include "index/FolderSelection.h"
#include "index/NameSets.h"
#include "index/SafeSpecManager.h"
#include "Platform/PathText.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CrawlPaths {

// Looks only at the last slash, so it expects a path without a trailing one: "/a/" would give
// "/a". A name with no slash gives an empty string.
QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

// The size test covers the parents "" and "/": from "/a/b" the parent "/a" is still looked at,
// from "/a" the upward walk ends. Equality covers the empty path, which is its own parent, so a
// lookup can't go round for ever.
bool isTop(const QString& folder, const QString& parent) { return parent == folder || parent.size() < 2; }

} // namespace CrawlPaths

namespace {

using CrawlPaths::isTop;
using CrawlPaths::parentOf;

// The root "/" already ends in a slash; adding another would make "//name", a different string for
// the path sets and prefix tests.
QString childPath(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// For prefix tests: with the slash, "/a/bc" is not taken to lie below "/a/b".
QString withSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// A folder that vanished or turned into something else while we walked is
// gone, not unreadable: its records may be removed.
bool isGone(int error) { return error == ENOENT || error == ENOTDIR || error == ELOOP; }

// Zero when something is at the path, a dangling link included, since lstat looks at the link
// itself.
int lstatError(const QString& path) {
    struct stat status {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0 ? 0 : errno;
}

// The state of one crawl. It keeps references to the options and the environment, so both must
// outlive it, and run() moves the report out, so an instance serves one run.
class Walk {
public:
    Walk(const IndexOptions& options, const Crawler::Environment& environment)
        : m_options(options), m_environment(environment),
          m_home(environment.home.isEmpty() ? AppPaths::home() : environment.home),
          m_suppression(environment.suppression ? *environment.suppression : SafeSpecManager::shared()) {
        if (m_environment.gitLister) m_git.setLister(m_environment.gitLister);
    }

    // Filters that need the complete candidate list run after all roots are walked. Project
    // pictures go first, so they don't count toward a dataset. An abandoned walk returns before
    // the filters, with its report unfiltered.
    CrawlReport run(const QStringList& folders) {
        QStringList roots;
        for (const QString& folder : folders) roots.append(PathText::standardized(folder));
        m_roots = QSet<QString>(roots.begin(), roots.end());
        for (const QString& root : roots) walkRoot(root);
        if (m_environment.abandoned && m_environment.abandoned->load()) return std::move(m_report);
        if (!m_options.code) {
            dropProjectPictures();
            if (!m_options.includeDatasets) dropDatasets();
        }
        return std::move(m_report);
    }

private:
    FolderListing list(const QString& folder, bool followLink) {
        return m_environment.listFolder ? m_environment.listFolder(folder, followLink)
                                        : Crawler::listFolder(folder, followLink);
    }

    // An exclusion counts when it lies below the root as given or below the root's real path, and
    // it is passed on in both its own spelling and its real one. An exclusion equal to the root is
    // ignored, so a chosen folder is still walked.
    QStringList excludedBelow(const QString& root) const {
        const QString prefix = withSlash(root);
        const QString realPrefix = withSlash(FolderSelection::realPath(root));
        QStringList excluded;
        for (const QString& folder : m_options.excludedFolders) {
            if (folder == root) continue;
            if (folder.startsWith(prefix) || folder.startsWith(realPrefix)) {
                excluded.append(folder);
                excluded.append(FolderSelection::realPath(folder));
            }
        }
        return excluded;
    }

    // A folder whose listing is partly walked; `next` is where to go on once a subfolder is
    // finished. The frames replace recursion, so a deep tree doesn't use up the call stack.
    struct Frame {
        QString folder;
        std::vector<FolderEntry> entries;
        std::size_t next = 0;
    };

    // A folder is a project's root when its own listing shows a marker: the
    // listing the walk makes anyway, not a second one.
    void noteProjectRoot(const QString& folder, const FolderListing& listing) {
        const bool marked = std::any_of(listing.entries.begin(), listing.entries.end(),
                                        [](const FolderEntry& entry) { return Rules::isProjectMarker(entry.name); });
        if (!marked) return;
        m_projectRoots.insert(folder);
        // Written to the cache as well, because inProject asks it first and an earlier "false" for
        // this folder would win.
        m_inProject.insert(folder, true);
    }

    // Subfolders are pushed on top of their parent, so a folder's contents come before the
    // parent's remaining entries: with "b" (a folder) then "c.txt", the files of "b" are reported
    // first.
    void walkRoot(const QString& root) {
        if (m_options.code) m_git.enterRoot(root);
        m_excluded = excludedBelow(root);

        FolderListing listing = list(root, true);
        // Read after the listing, here and for each subfolder: the other way round, a file
        // exported between the two would be listed while its ledger entry was still unread.
        m_suppression.reloadLedger();
        if (!m_options.code) noteProjectRoot(root, listing);
        // Unlike a subfolder, a root that is gone also counts as unreadable. Entries read before
        // the error are still walked.
        if (listing.error != 0) m_report.unreadablePaths.insert(root);
        std::vector<Frame> stack;
        stack.push_back(Frame{root, std::move(listing.entries)});
        while (!stack.empty()) {
            // Relaxed order is enough, as the flag carries no other data between the threads. It
            // is tested before each entry.
            if (m_environment.abandoned && m_environment.abandoned->load(std::memory_order_relaxed)) return;
            // This reference points into the vector, and pushing a subfolder may move the frames.
            // Don't use `frame` after the push below.
            Frame& frame = stack.back();
            if (frame.next == frame.entries.size()) {
                stack.pop_back();
                continue;
            }
            const FolderEntry entry = std::move(frame.entries[frame.next++]);
            // Hidden entries are not part of the walk at all.
            if (Rules::isHiddenName(entry.name)) continue;
            const QString path = childPath(frame.folder, entry.name);
            if (FileNames::hasUndecodableBytes(entry.name)) {
                m_report.skipped[QStringLiteral("name is not valid UTF-8")] += 1;
                m_report.undecodableNames.append(path);
                continue;
            }
            std::optional<bool> isDirectory = entry.isDirectory;
            if (!isDirectory) {
                struct stat status {};
                // When lstat fails too, the type stays empty and the path goes to visitFile, which
                // decides whether it is gone or unreadable.
                if (lstat(QFile::encodeName(path).constData(), &status) == 0) isDirectory = S_ISDIR(status.st_mode);
            }
            if (isDirectory == true) {
                if (visitFolder(path)) {
                    FolderListing inner = list(path, false);
                    m_suppression.reloadLedger();
                    if (!m_options.code) noteProjectRoot(path, inner);
                    // A folder replaced by a link since its parent was listed fails to open with
                    // ELOOP or ENOTDIR, and so counts as gone.
                    if (inner.error != 0 && !isGone(inner.error)) m_report.unreadablePaths.insert(path);
                    if (!inner.entries.empty()) stack.push_back(Frame{path, std::move(inner.entries)});
                }
            } else {
                visitFile(path, isDirectory.has_value());
            }
        }
    }

    // True when the walk goes into the folder.
    bool visitFolder(const QString& path) {
        // Tallied with the files, not the skipped folders: a package counts as one item, and
        // nothing in it is walked.
        if (Rules::packageExtensions().contains(PathText::typeExtensionOf(path))) {
            m_report.skipped[QStringLiteral("app or bundle")] += 1;
            return false;
        }
        std::optional<QString> reason;
        if (m_options.code) {
            // The code rules are asked first, so their reason is the one tallied when both would
            // leave the folder out.
            reason = Rules::codeSkipReason(path);
            if (!reason) reason = Rules::skipReason(path, m_home, m_excluded);
        } else {
            reason = Rules::skipReason(path, m_home, m_excluded);
        }
        if (reason) {
            m_report.skippedFolders[*reason] += 1;
            return false;
        }
        // Reached only for folders the walk goes into.
        if (m_options.code) m_git.enter(path);
        return true;
    }

    // The tests run in order and the first that matches gives the file its one reason, so moving a
    // test changes the tallies.
    void visitFile(const QString& path, bool haveValues) {
        auto skip = [&](const QString& reason) { m_report.skipped[reason] += 1; };
        // The ledger was read again after this file's folder was listed.
        if (m_suppression.heldSuppressionDeadline(path)) return skip(QStringLiteral("recently exported"));
        const std::optional<FileInfo> info = FileSystem::info(path);
        if (!info) {
            // A file that vanished since the folder was listed is simply gone.
            if (!isGone(lstatError(path))) m_report.unreadablePaths.insert(path);
            return;
        }
        if (!info->isFile) return skip(QStringLiteral("link or special file"));
        std::optional<EntryProperties> values;
        if (haveValues) values = EntryProperties{false, false, std::nullopt, std::nullopt, std::nullopt};
        if (info->dataless || FileSystem::isInCloud(values)) return skip(QStringLiteral("in the cloud, not downloaded"));

        const QString extension = PathText::typeExtensionOf(path);
        Classification verdict = Classification::ignore();
        if (m_options.code) {
            verdict = Rules::classifyCode(path, m_options);
        } else {
            // Pictures pass here because screenshots are kept even inside a project, and the kind
            // is known only after classification. dropProjectPictures removes the others later.
            if (inProject(parentOf(path)) && !Rules::imageExtensions().contains(extension))
                return skip(QStringLiteral("inside a code project"));
            verdict = Rules::classify(path, m_options);
        }
        // After these two returns the verdict has a kind, which the candidate below reads without
        // a test.
        if (verdict.isSkip()) return skip(*verdict.reason());
        if (verdict.isIgnore()) return skip(QStringLiteral("other type"));
        if (m_options.code) {
            const qint64 limit = extension == QLatin1String("ipynb") ? m_options.maxNotebookBytes : m_options.maxCodeBytes;
            // A file of exactly the limit is kept.
            if (info->size > limit) return skip(QStringLiteral("too big to be written by hand"));
            if (m_git.ignores(path)) return skip(QStringLiteral("ignored by git"));
        }
        // Roots may overlap: with "/a" and "/a/b" both chosen, "/a/b/x" is met twice but recorded
        // once.
        if (m_seen.contains(path)) return;
        m_seen.insert(path);
        m_report.candidates.push_back(
            Candidate{path, *verdict.kind(), info->size, info->mtime, info->inode, info->device});
    }

    // Climbs until a cached answer, a project root or the top, then stores the answer for each
    // folder it passed. With "/p" marked, asking for "/p/src/lib" also settles "/p/src". It relies
    // on a folder being noted before its contents are visited.
    bool inProject(const QString& folder) {
        if (auto it = m_inProject.constFind(folder); it != m_inProject.constEnd()) return *it;
        bool answer = false;
        if (m_projectRoots.contains(folder)) {
            answer = true;
        } else {
            const QString parent = parentOf(folder);
            answer = isTop(folder, parent) ? false : inProject(parent);
        }
        m_inProject.insert(folder, answer);
        return answer;
    }

    // Compares kinds, not extensions, and keeps the walk order of what remains.
    void dropProjectPictures() {
        std::vector<Candidate> kept;
        kept.reserve(m_report.candidates.size());
        for (Candidate& candidate : m_report.candidates) {
            if (candidate.kind != FileKind::screenshot && inProject(parentOf(candidate.path))) {
                m_report.skipped[QStringLiteral("inside a code project")] += 1;
                continue;
            }
            kept.push_back(std::move(candidate));
        }
        m_report.candidates = std::move(kept);
    }

    void dropDatasets() {
        std::vector<Rules::DatasetEntry> entries;
        entries.reserve(m_report.candidates.size());
        for (const Candidate& candidate : m_report.candidates) {
            const QString name = PathText::lastComponent(candidate.path);
            const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
            // Only the last extension is cut: "scan.01.jpg" gives "scan.01". A name without a dot
            // stays whole.
            entries.push_back({parentOf(candidate.path), dot > 0 ? name.left(dot) : name, candidate.kind});
        }
        const QHash<QString, int> found = Rules::datasetFolders(entries, m_roots, 300);
        for (auto it = found.begin(); it != found.end(); ++it) m_report.datasets.insert(it.key(), it.value());
        if (found.isEmpty()) return;
        std::vector<Candidate> kept;
        kept.reserve(m_report.candidates.size());
        for (Candidate& candidate : m_report.candidates) {
            const bool media = candidate.kind == FileKind::image || candidate.kind == FileKind::audio
                || candidate.kind == FileKind::video;
            // Looks at the file's own folder only, so a subfolder of a dataset is judged by
            // itself. Documents and screenshots in a dataset folder stay.
            if (media && found.contains(parentOf(candidate.path))) {
                m_report.skipped[QStringLiteral("dataset")] += 1;
                continue;
            }
            kept.push_back(std::move(candidate));
        }
        m_report.candidates = std::move(kept);
    }

    const IndexOptions& m_options;
    const Crawler::Environment& m_environment;
    QString m_home;
    SafeSpecManager& m_suppression;
    CrawlReport m_report;
    QSet<QString> m_roots;
    QSet<QString> m_seen;
    QSet<QString> m_projectRoots;
    // Answers of inProject per folder, kept across the roots of one crawl.
    QHash<QString, bool> m_inProject;
    // Holds the current root's exclusions only; walkRoot replaces it.
    QStringList m_excluded;
    GitRepos m_git;
};

} // namespace

CrawlReport Crawler::crawl(const QStringList& folders, const IndexOptions& options) {
    // The temporary environment lives until the whole call returns, which the walk needs because
    // it holds a reference to it.
    return crawl(folders, options, Environment{});
}

CrawlReport Crawler::crawl(const QStringList& folders, const IndexOptions& options, const Environment& environment) {
    return Walk(options, environment).run(folders);
}

FolderListing Crawler::listFolder(const QString& folder, bool followLink) {
    FolderListing listing;
    // O_DIRECTORY makes the open fail on anything but a folder, and O_CLOEXEC keeps the descriptor
    // out of programs started meanwhile, such as git. O_NOFOLLOW refuses a link only as the last
    // part of the path.
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
    const int fd = open(QFile::encodeName(folder).constData(), flags);
    if (fd < 0) {
        listing.error = errno;
        return listing;
    }
    DIR* directory = fdopendir(fd);
    if (!directory) {
        // Saved before close, which may change errno. The descriptor is still ours here; once
        // fdopendir succeeds, closedir closes it.
        listing.error = errno;
        close(fd);
        return listing;
    }
    for (;;) {
        // readdir returns null both at the end and on an error, and leaves errno alone at the end,
        // so it must be zero before each call.
        errno = 0;
        const dirent* entry = readdir(directory);
        if (!entry) {
            // An error in the middle of a listing (EIO) leaves it incomplete.
            listing.error = errno;
            break;
        }
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
        // The name is copied, since the next readdir may overwrite the entry.
        FolderEntry item{FileNames::decode(QByteArray(entry->d_name)), std::nullopt};
        // A link has its own type, so it becomes "not a folder" even when it points to one.
        // DT_UNKNOWN leaves the value empty for the walk to settle.
        if (entry->d_type == DT_DIR) item.isDirectory = true;
        else if (entry->d_type != DT_UNKNOWN) item.isDirectory = false;
        listing.entries.push_back(std::move(item));
    }
    closedir(directory);
    return listing;
}
