/*
 * Tag names are compared here and a drop's counts are turned into words. The counts choose both
 * the wording and the style of the toast, while the current page and query choose between
 * reloading the feed and rerunning the search. Nothing is stored between calls.
 */
#include "studio/sidebar/SidebarTagsRules.h"

#include "components/StringTable.h"
#include "prefs/PrivacyMasker.h"
#include "searchstate/StudioNavSection.h"
#include "tags/FinderTag.h"

namespace SidebarTagsRules {

QList<FinderTagItem> otherTags(const QList<FinderTagItem>& sidebar, const QList<FinderTagItem>& all)
{
    QList<FinderTagItem> others;
    for (const FinderTagItem& tag : all) {
        // Both names are trimmed before the comparison, so " Work" in one list matches "Work" in
        // the other.
        const bool inSidebar = std::any_of(sidebar.begin(), sidebar.end(), [&](const FinderTagItem& shown) {
            return FinderTag::areTagsEqual(shown.name.trimmed(), tag.name.trimmed());
        });
        if (!inSidebar) others << tag;
    }
    return others;
}

bool isSelected(const QString& name, const StudioNavSection& section)
{
    const std::optional<QString> shown = section.tagName();
    // A page without a tag name selects no row. Names are not trimmed here, unlike in otherTags.
    return shown && shown->compare(name, Qt::CaseInsensitive) == 0;
}

SidebarTagToast toast(const SidebarTagDropResult& result, const QString& displayName, bool maskNames)
{
    // Only the file name is masked; the tag's name goes into the message as given.
    const QString fileName = maskNames ? PrivacyMasker::mask(result.singleName) : result.singleName;
    if (result.tagged == 0) {
        // Nothing was written (a file system without user attributes, a
        // read-only or vanished file): say so instead of claiming success.
        const QString message =
            result.attempted == 1
                ? StringTable::formatted(QStringLiteral("Couldn’t tag %@ with %@"), {fileName, displayName})
                : StringTable::formatted(QStringLiteral("Couldn’t tag %lld files with %@"),
                                         {qint64(result.attempted), displayName});
        return {message, QStringLiteral("exclamationmark.triangle.fill"), ToastStyle::error};
    }
    QString message = result.tagged == 1
                          ? StringTable::formatted(QStringLiteral("Tagged %@ with %@"), {fileName, displayName})
                          : StringTable::formatted(QStringLiteral("Tagged %lld files with %@"),
                                                   {qint64(result.tagged), displayName});
    // With 5 attempted and 3 tagged, failed is 2: the message counts 3 tagged files, adds that 2
    // couldn’t be tagged, and the style drops from success to warning.
    const int failed = result.attempted - result.tagged;
    if (failed > 0) {
        message += QStringLiteral(" · ") +
                   StringTable::formatted(QStringLiteral("%lld couldn’t be tagged"), {qint64(failed)});
        return {message, QStringLiteral("tag.fill"), ToastStyle::warning};
    }
    return {message, QStringLiteral("tag.fill"), ToastStyle::success};
}

SidebarTagRefresh refreshAfterTagging(const StudioNavSection& section, bool hasActiveQuery)
{
    // On a tag page this wins even while a query is active.
    if (section.kind() == StudioNavSection::Kind::tag) return SidebarTagRefresh::reloadFeed;
    return hasActiveQuery ? SidebarTagRefresh::rerunSearch : SidebarTagRefresh::reloadFeed;
}

} // namespace SidebarTagsRules
