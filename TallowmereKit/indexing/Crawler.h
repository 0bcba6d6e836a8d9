// The walk over the folders of one index (the chosen folders for the main
// index, the code folders for the code index). It returns every file that
// belongs in the index with the identity facts the sync compares, and tallies
// of what was left out and why. It reads no file contents; its one outside
// effect is running git to learn which files of a repository are ignored.
// Runs on the caller's thread (the indexing helper's, or the estimate's).
#pragma once

#include "index/Model.h"
#include "index/Rules.h"
#include "indexing/Candidate.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

class SafeSpecManager;

// The result of one crawl.
struct CrawlReport {
    std::vector<Candidate> candidates;    // walk order, each path once
    QMap<QString, int> skipped;           // files left out, per reason
    QMap<QString, int> skippedFolders;    // whole subtrees left out, per reason
    QMap<QString, int> datasets;          // dataset folder -> its count
    QSet<QString> unreadablePaths;        // could not be listed or examined
    // Files and folders left out because their names are not valid UTF-8 (the
    // index keeps names as text); each path as FileNames decodes it.
    QStringList undecodableNames;

    bool operator==(const CrawlReport&) const = default;
};

// One entry of a folder listing, as readdir gives it.
struct FolderEntry {
    QString name;
    // True for a folder (a link to one is not a folder). None when the
    // listing did not say; the walk then asks lstat.
    std::optional<bool> isDirectory;
};

// A folder listing, or the errno value that stopped it.
struct FolderListing {
    std::vector<FolderEntry> entries;
    int error = 0;  // 0: complete listing
};

// The listing of the files of git repositories met during a code crawl: which
// repository holds a folder, and what git lists for each repository.
class GitRepos {
public:
    // Finds the repository that holds a root: the nearest folder, the root
    // itself or above it, with a ".git" entry.
    void enterRoot(const QString& root);
    // A folder met while walking: a ".git" folder in it starts a repository.
    void enter(const QString& folder);
    // True when the file lies in a listed repository and git does not list it.
    bool ignores(const QString& path);
    std::optional<QString> repo(const QString& folder);

    // Replaces git (tests use it to count runs and to make a run fail).
    using Lister = std::function<std::optional<QSet<QString>>(const QString& repo)>;
    void setLister(Lister lister) { m_lister = std::move(lister); }

private:
    std::optional<QSet<QString>> list(const QString& repo);

    QHash<QString, std::optional<QSet<QString>>> m_listed;
    QHash<QString, std::optional<QString>> m_repoOf;
    Lister m_lister;
};

// The path arithmetic of the upward walks (project and repository lookups).
namespace CrawlPaths {
// The folder part of a path ("/a/b" -> "/a", "/a" -> "").
QString parentOf(const QString& path);
// Whether the walk from `folder` up to `parent` has gone past the top.
bool isTop(const QString& folder, const QString& parent);
} // namespace CrawlPaths

namespace GitFiles {
// The tracked and not-ignored untracked files of a repository, relative to
// it, or none when git is missing, fails or runs past `timeoutSeconds`.
std::optional<QSet<QString>> list(const QString& repo, double timeoutSeconds = 60);
} // namespace GitFiles

class Crawler {
public:
    // What the walk needs from the outside world; tests replace parts of it.
    struct Environment {
        QString home;                             // empty: the user's home folder
        SafeSpecManager* suppression = nullptr;   // null: SafeSpecManager::shared()
        // Lists one folder; a link at its path is followed only for a root
        // (null: Crawler::listFolder, over readdir).
        std::function<FolderListing(const QString& folder, bool followLink)> listFolder;
        GitRepos::Lister gitLister;               // null: GitFiles::list
        // Set (by another thread): the walk ends before its next folder, and
        // its report, cut short, is thrown away by whoever asked for it.
        const std::atomic<bool>* abandoned = nullptr;
    };

    // Never fails: problems become entries of the report.
    static CrawlReport crawl(const QStringList& folders, const IndexOptions& options);
    static CrawlReport crawl(const QStringList& folders, const IndexOptions& options, const Environment& environment);

    // The readdir listing used by default. The root is opened following
    // links; every folder below it without (`followLink` false).
    static FolderListing listFolder(const QString& folder, bool followLink);
};
