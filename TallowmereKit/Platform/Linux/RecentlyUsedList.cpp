/*
 * Reads the desktop's XBEL list of recently used files and answers when a file was last used, or
 * which files were used since a moment. The single-file lookup keeps a table of dates under a lock
 * and parses the list again only when its name, modification time or size changes. The query by
 * moment reads its file afresh and leaves that table alone. The two parsers differ in strictness:
 * the one behind the table keeps what it gathered before an XML error, while the other then
 * reports failure. Dates are seconds since 1970.
 */
#include "Platform/RecentlyUsedList.h"
#include "Platform/ReadableFile.h"
#include "Platform/AppPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <QXmlStreamReader>

#include <sys/stat.h>

namespace {

// Lists are a few hundred entries; a file far past that is not read whole.
constexpr qint64 maximumFileBytes = 64 << 20;
constexpr int maximumEntries = 100'000;

// An XBEL date ("2024-05-12T09:01:02.123456Z"); none when it is missing,
// malformed, or the placeholder writers put before 1970 for "never".
std::optional<double> date(QStringView text) {
    if (text.isEmpty()) return std::nullopt;
    QDateTime moment = QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
    if (!moment.isValid()) return std::nullopt;
    const double seconds = double(moment.toMSecsSinceEpoch()) / 1000.0;
    if (seconds <= 0) return std::nullopt;
    return seconds;
}

} // namespace

// Without a file, each lookup works out the default location anew.
RecentlyUsedList::RecentlyUsedList(std::optional<QString> file) : m_file(std::move(file)) {}

RecentlyUsedList& RecentlyUsedList::shared() {
    static RecentlyUsedList list;
    return list;
}

QString RecentlyUsedList::defaultFile() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored just like an unset one, as its meaning would depend on
    // the current folder.
    if (data.isEmpty() || !data.startsWith(QLatin1Char('/'))) data = AppPaths::home() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/recently-used.xbel");
}

QHash<QString, double> RecentlyUsedList::parse(const QByteArray& xbel) {
    QHash<QString, double> dates;
    QXmlStreamReader reader(xbel);
    // The reader also reports the end after an XML error, so a damaged list ends the loop and
    // keeps the dates before the damage.
    while (!reader.atEnd() && dates.size() < maximumEntries) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("bookmark"))
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        const QUrl address(attributes.value(QLatin1String("href")).toString(), QUrl::StrictMode);
        // Web addresses and other non-file bookmarks have no local path to look up.
        if (!address.isValid() || !address.isLocalFile()) continue;
        // lastOpened cleans its argument the same way; without this, "/a//b" and "/a/b" would miss
        // each other.
        const QString path = QDir::cleanPath(address.toLocalFile());
        if (!path.startsWith(QLatin1Char('/'))) continue;
        const auto visited = date(attributes.value(QLatin1String("visited")));
        const auto modified = date(attributes.value(QLatin1String("modified")));
        // The later of the two dates counts: visited at 100 and modified at 250 gives 250. With
        // neither, the bookmark is left out.
        std::optional<double> latest = visited;
        if (modified && (!latest || *modified > *latest)) latest = modified;
        if (!latest) continue;
        // A file listed twice keeps its latest date.
        auto it = dates.find(path);
        if (it == dates.end()) dates.insert(path, *latest);
        else if (*it < *latest) *it = *latest;
    }
    return dates;
}

// Keeps one entry per bookmark in list order, repeats included, with its three dates apart and the
// path as written. An entry may have no dates at all.
std::optional<std::vector<RecentlyUsedList::Entry>> RecentlyUsedList::entries(const QByteArray& xbel) {
    std::vector<Entry> found;
    QXmlStreamReader reader(xbel);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("bookmark"))
            continue;
        // Stopping here is not an error: the entries found so far are returned and the rest is not
        // examined.
        if (found.size() >= size_t(maximumEntries)) break;
        const QXmlStreamAttributes attributes = reader.attributes();
        const QUrl address(attributes.value(QLatin1String("href")).toString(), QUrl::StrictMode);
        if (!address.isValid() || !address.isLocalFile()) continue;
        const QString path = address.toLocalFile();
        if (!path.startsWith(QLatin1Char('/'))) continue;
        found.push_back({path, date(attributes.value(QLatin1String("visited"))),
                         date(attributes.value(QLatin1String("modified"))),
                         date(attributes.value(QLatin1String("added")))});
    }
    // Damaged XML gives nothing, so a partial list isn't mistaken for a complete one.
    if (reader.hasError()) return std::nullopt;
    return found;
}

// Nothing means the list could not be read or parsed; an empty vector means that no entry is
// recent enough.
std::optional<std::vector<RecentlyUsedList::Entry>> RecentlyUsedList::usedSince(double since, const QString& file) {
    ReadableFile source(file);
    const std::optional<QByteArray> bytes = source.readAll(maximumFileBytes);
    if (!bytes) return std::nullopt;
    auto listed = entries(*bytes);
    if (!listed) return std::nullopt;
    std::vector<Entry> used;
    for (Entry& entry : *listed) {
        // One date at or after the moment is enough, and a missing date never matches.
        const bool recent = (entry.visited && *entry.visited >= since) || (entry.modified && *entry.modified >= since) ||
                            (entry.added && *entry.added >= since);
        if (recent) used.push_back(std::move(entry));
    }
    return used;
}

std::optional<double> RecentlyUsedList::lastOpened(const QString& path) {
    const QString file = m_file.value_or(defaultFile());
    struct stat status {};
    const bool present = ::stat(QFile::encodeName(file).constData(), &status) == 0 && S_ISREG(status.st_mode);
    // Nanoseconds tell apart two saves within the same second, even when the size stays equal. An
    // absent file is stamped -1.
    const qint64 modified = present ? qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec : -1;
    const qint64 size = present ? qint64(status.st_size) : -1;

    std::lock_guard guard(m_lock);
    // The old dates are dropped before reading, so a list that vanished or grew too large leaves
    // an empty table rather than stale answers.
    if (file != m_readFile || modified != m_readModified || size != m_readSize) {
        m_dates.clear();
        if (present && size <= maximumFileBytes) {
            ReadableFile source(file);
            if (const auto bytes = source.readAll(maximumFileBytes)) m_dates = parse(*bytes);
        }
        // Stored even when the read failed, so the file isn't tried again until it changes. The
        // stamp was taken before reading, so a write in between shows up as a change on the next
        // call.
        m_readFile = file;
        m_readModified = modified;
        m_readSize = size;
    }
    const auto found = m_dates.constFind(QDir::cleanPath(path));
    if (found == m_dates.constEnd()) return std::nullopt;
    return *found;
}
