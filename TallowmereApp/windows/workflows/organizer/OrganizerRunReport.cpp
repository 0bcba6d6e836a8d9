/*
 * Sums up a finished run from its journal: one pass over the moved pairs counts the files by the
 * folder each now lies in, then the folders are listed in natural order.
 */
#include "workflows/organizer/OrganizerRunReport.h"

#include "tags/NaturalOrder.h"

#include <QDir>
#include <QMap>
#include <algorithm>

namespace {

constexpr double secondsFrom1970To2001 = 978307200.0;

QString standardized(const QString& path)
{
    QString clean = QDir::cleanPath(path);
    while (clean.size() > 1 && clean.endsWith(u'/')) clean.chop(1);
    return clean;
}

} // namespace

OrganizerRunReport::OrganizerRunReport(const OrganizerJournalEntry& journal)
    : id(journal.id), date(journal.timestamp + secondsFrom1970To2001), root(journal.rootDirectoryPath),
      fileCount(int(journal.movedPairs.size()))
{
    const QString rootPath = standardized(root);
    // The closing slash keeps root /a/b from matching /a/bc; the root "/" already has one.
    const QString prefix = rootPath == QLatin1String("/") ? rootPath : rootPath + u'/';
    QHash<QString, int> counts;
    QStringList order;
    for (const auto& pair : journal.movedPairs) {
        const QString current = standardized(pair.currentPath);
        const qsizetype slash = current.lastIndexOf(u'/');
        const QString parent = slash <= 0 ? QStringLiteral("/") : current.left(slash);
        // With root /a/b, /a/b/Docs/2024/x.pdf counts under "Docs/2024". A parent that is not
        // below the root goes by its last component alone.
        const QString name = parent.startsWith(prefix) ? parent.mid(prefix.size())
                                                       : parent.section(u'/', -1, -1, QString::SectionSkipEmpty);
        if (!counts.contains(name)) order << name;
        ++counts[name];
    }
    std::sort(order.begin(), order.end(), [](const QString& a, const QString& b) { return NaturalOrder::compare(a, b) < 0; });
    for (const QString& name : order) folders.append({name, counts.value(name)});
}
