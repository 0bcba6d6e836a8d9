/*
 * Walks a folder tree breadth-first and returns the entries whose names match a query. search()
 * resolves the paths, owns the queue and enforces the limits, while Walk holds the criteria and
 * collects the hits. Each visible entry is examined, given a Role and passed to Walk::test, which
 * either drops it or adds a SearchHit. A run ends with an empty queue, with a limit that marks the
 * result partial, or with SearchCancelled, which discards the hits.
 */
#include "search/LocalFolderSearch.h"

#include "Platform/DesktopEntry.h"
#include "index/NameSets.h"
#include "Platform/PathText.h"
#include "search/ApplicationCatalog.h"
#include "search/QueryText.h"
#include "search/SearchText.h"
#include "Platform/AppPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <deque>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Role { application, file, folder };

// `modified` is in seconds since the epoch with a fraction, `size` in bytes. Folders keep size 0.
struct Entry {
    QString path;
    QString name;
    Role role = Role::file;
    double modified = 0;
    qint64 size = 0;
};

// Letter case and diacritics folded, for the token test.
QString folded(const QString& text) {
    // Decomposition splits "é" into "e" and a combining mark; dropping marks turns "Café" into
    // "cafe".
    QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString result;
    result.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (!c.isMark()) result += c;
    return result.toCaseFolded();
}

// Accepts the whole query as one piece, or else all its tokens in any order: "report 2023" finds
// "2023_Report.pdf" by the second way.
bool nameMatches(const QString& name, const QString& query, const QStringList& foldedTokens) {
    const QString normal = SearchText::normalized(name);
    if (normal.contains(query, Qt::CaseInsensitive)) return true;
    // all_of is true for an empty list, so without this a query of separators alone, such as "--",
    // would match every name.
    if (foldedTokens.isEmpty()) return false;
    const QString foldedName = folded(normal);
    return std::all_of(foldedTokens.begin(), foldedTokens.end(),
                       [&](const QString& token) { return foldedName.contains(token); });
}

class Walk {
public:
    Walk(const QString& query, const QueryFilters& filters, QStringList excluded, const QSet<QString>& extensions,
         std::stop_token stop)
        : m_query(query), m_filters(filters), m_excluded(std::move(excluded)), m_extensions(extensions),
          m_stop(std::move(stop)), m_home(AppPaths::home()) {
        // Tokens are folded like the names, because the later `contains` is an exact comparison.
        for (const QString& token : LocalFolderSearch::queryTokens(query)) m_tokens << folded(token);
    }

    void checkCancelled() const {
        if (m_stop.stop_requested()) throw SearchCancelled();
    }

    bool skipsFolder(const QString& path) const {
        return QueryNeighbours::skipReason(path, m_home, m_excluded).has_value();
    }

    // The candidate test: secrets, excluded types, the name, the kind, the filters.
    void test(const Entry& entry) {
        // The extension is lowercased before the lookup, so the set must hold lower-case
        // extensions.
        if (QueryNeighbours::isSecret(entry.name) || m_extensions.contains(PathText::extensionOf(entry.name).toLower())) return;
        if (!nameMatches(entry.name, m_query, m_tokens)) return;
        FileKind kind = FileKind::doc;
        if (entry.role == Role::folder) {
            // A folder has no file kind or meaningful size, so a filter on either rules it out.
            if (m_filters.kinds || m_filters.minSize || m_filters.maxSize) return;
        } else if (entry.role == Role::file) {
            const auto classified = QueryNeighbours::classify(entry.path, m_extensions);
            if (!classified) return;
            kind = *classified;
        }
        if (!m_filters.matches(entry.path, kind, entry.modified, entry.size)) return;
        if (m_returned.contains(entry.path)) return;
        m_returned.insert(entry.path);
        SearchHit hit;
        hit.path = entry.path;
        hit.kind = kind;
        hit.score = 1.0;
        hit.keywordRank = 1;
        hit.segment = SegmentKind::name;
        hit.modified = entry.modified;
        hit.size = entry.size;
        if (entry.role == Role::application) {
            hit.info.insert(QStringLiteral("isApp"), QStringLiteral("true"));
            // Only a returned application's entry is opened, for its version.
            if (const auto keys = DesktopEntry::read(entry.path)) {
                const QString version = keys->value(QStringLiteral("X-AppVersion"));
                if (!version.isEmpty()) hit.info.insert(QStringLiteral("version"), version);
            }
        } else if (entry.role == Role::folder) {
            hit.info.insert(QStringLiteral("isFolder"), QStringLiteral("true"));
        }
        m_hits << hit;
    }

    // Moves the list out, so call it once, at the end of the walk.
    QList<SearchHit> takeHits() { return std::move(m_hits); }
    qsizetype hitCount() const { return m_hits.size(); }

private:
    QString m_query;
    QueryFilters m_filters;
    QStringList m_excluded;
    QSet<QString> m_extensions;
    std::stop_token m_stop;
    QString m_home;
    QStringList m_tokens;
    QSet<QString> m_returned;
    QList<SearchHit> m_hits;
};

// canonicalFilePath is empty for a path that does not exist; the given text is then kept.
QString realPath(const QString& path) {
    const QString real = QFileInfo(path).canonicalFilePath();
    return real.isEmpty() ? path : real;
}

} // namespace

namespace LocalFolderSearch {

// Runs of separators give no empty tokens: "my--report_v2.pdf" becomes "my", "report", "v2",
// "pdf".
QStringList queryTokens(const QString& text) {
    const QString normal = SearchText::normalized(text);
    QStringList tokens;
    QString current;
    for (QChar c : normal) {
        if (QueryText::isWhitespaceOrNewline(c) || c == u'-' || c == u'_' || c == u'.' || c == u'/') {
            if (!current.isEmpty()) tokens << current;
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty()) tokens << current;
    return tokens;
}

Output search(const QString& folder, const QString& query, const QueryFilters& filters,
              const QStringList& excludedFolders, const QSet<QString>& excludedExtensions, int maximumVisited,
              int maximumMatches, double timeLimit, std::stop_token stop) {
    // Throwing keeps a cancelled search distinct from one that found nothing.
    if (stop.stop_requested()) throw SearchCancelled();
    const QString trimmed = QueryText::trimmed(query);
    // The walk gathers no color to test, so a color filter ends the search at once.
    if (trimmed.isEmpty() || filters.color) return {};
    const QString root = QueryNeighbours::canonicalPath(folder);
    QStringList excluded;
    // Entry paths grow from the resolved root, so exclusions and the path prefix are resolved too;
    // one given through a link would otherwise not match.
    for (const QString& path : excludedFolders) excluded << realPath(path);
    QueryFilters resolved = filters;
    if (resolved.pathPrefix && !resolved.pathPrefix->isEmpty()) resolved.pathPrefix = realPath(*resolved.pathPrefix);

    Walk walk(trimmed, resolved, excluded, excludedExtensions, stop);
    if (walk.skipsFolder(root)) return {};

    QElapsedTimer clock;
    clock.start();
    int examined = 0;
    // First in, first out: entries near the root are examined before deeper ones, which matters
    // when a limit cuts the walk short.
    std::deque<QString> queue{root};
    while (!queue.empty()) {
        const QString current = queue.front();
        queue.pop_front();
        const QByteArray currentName = QFile::encodeName(current);
        const int folderFd = ::open(currentName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd < 0) continue;
        DIR* dir = ::fdopendir(folderFd);
        // fdopendir takes over the descriptor only on success, so a failure must close it here.
        if (!dir) {
            ::close(folderFd);
            continue;
        }
        // Closes the listing on every way out, including cancellation.
        std::unique_ptr<DIR, int (*)(DIR*)> listing(dir, ::closedir);
        while (dirent* item = ::readdir(dir)) {
            const QString name = QFile::decodeName(item->d_name);
            if (name.startsWith(QLatin1Char('.'))) continue;  // hidden, "." and ".."
            walk.checkCancelled();
            // Checked before an entry is counted: with a maximum of 1000 visited, exactly 1000
            // visible entries still end as complete, and the 1001st makes the result partial.
            const bool limitReached = examined >= maximumVisited || walk.hitCount() >= maximumMatches
                || double(clock.nsecsElapsed()) / 1e9 >= timeLimit;
            if (limitReached) {
                // No system name search to ask for more: the result is partial.
                return Output{walk.takeHits(), true};
            }
            ++examined;
            struct stat info {};
            // Describes a link itself, not its target. An entry that has vanished is skipped but
            // has already been counted.
            if (::fstatat(::dirfd(dir), item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
            Entry entry;
            entry.path = current == QLatin1String("/") ? QLatin1Char('/') + name : current + QLatin1Char('/') + name;
            entry.name = name;
            entry.modified = double(info.st_mtim.tv_sec) + double(info.st_mtim.tv_nsec) / 1e9;
            // Tested before links and folders, so an application is never queued for walking.
            if (ApplicationCatalog::isApplication(entry.path)) {
                entry.role = Role::application;
                entry.size = S_ISREG(info.st_mode) ? qint64(info.st_size) : 0;
            } else if (S_ISLNK(info.st_mode)) {
                // A link to a folder is a folder hit but never entered.
                struct stat target {};
                // Flags of 0 follow the link. A broken link fails here and counts as a file.
                const bool toFolder = ::fstatat(::dirfd(dir), item->d_name, &target, 0) == 0 && S_ISDIR(target.st_mode);
                entry.role = toFolder ? Role::folder : Role::file;
                entry.size = toFolder ? 0 : qint64(info.st_size);
            } else if (!S_ISDIR(info.st_mode)) {
                entry.role = Role::file;
                entry.size = qint64(info.st_size);
            } else {
                entry.role = Role::folder;
                const bool package = Rules::packageExtensions().contains(PathText::extensionOf(name).toLower());
                if (!package) {
                    // Leaves out the folder itself as well as its contents.
                    if (walk.skipsFolder(entry.path)) continue;
                    queue.push_back(entry.path);
                }
            }
            // A folder is queued whether or not its own name matches.
            walk.test(entry);
        }
    }
    return Output{walk.takeHits(), false};
}

} // namespace LocalFolderSearch
