// The acted-on set of a file action and the titles that follow its size.
#include "files/ContextualFileActionResolver.h"

#include "components/StringTable.h"
#include "quickactions/QuickActionFacts.h"

#include <QSet>
#include <algorithm>

namespace {

QString say(const char* key) { return StringTable::localized(QString::fromUtf8(key)); }

// The count is widened to qint64 to fit the %lld in the keys.
QString says(const char* key, qsizetype n) { return StringTable::formatted(QString::fromUtf8(key), {qint64(n)}); }

} // namespace

ContextualFileActionResolver::ContextualFileActionResolver(const ResultRow& row, const std::vector<ResultRow>& selectedRows)
    : m_primary(row)
{
    // Rows are matched by ID rather than by file, since several results can point to one file.
    const bool inSelection = std::any_of(selectedRows.begin(), selectedRows.end(),
                                         [&row](const ResultRow& selected) { return selected.id == row.id; });
    // With A and B selected, starting from A acts on both, while starting from C acts on C alone
    // and ignores the selection.
    if (inSelection && selectedRows.size() >= 2) m_rows = selectedRows;
    else m_rows = {row};
    // The set makes the duplicate test cheap while the list keeps the display order. Rows are not
    // thinned out, so two results in one file give two rows but a count of 1, and the single-item
    // titles apply.
    QSet<QString> seen;
    for (const ResultRow& acted : m_rows)
        if (!seen.contains(acted.url)) {
            seen.insert(acted.url);
            m_urls << acted.url;
        }

    // The facts are read once, from the clicked row only, and stored, so the getters never have to
    // gather them again. With a larger set the flags still describe just that row.
    const QuickActionFacts facts(row);
    m_isFolder = facts.isFolder();
    m_isImage = facts.isImage();
    m_canOpenInEditor = facts.canOpenInEditor();
    m_visual = facts.canFindVisuallySimilar();
    m_table = facts.canExtractTable();
    m_smartRename = facts.canSmartRename();
    m_hasTextExcerpt = facts.hasTextExcerptOrCitation();
    m_singleCompressTitle = facts.compressTitle();
    // The application test comes first, so a row that also counts as a folder still gets the
    // launch title.
    if (row.isApplication()) m_singleOpenTitle = say("Launch Application");
    else if (m_isFolder) m_singleOpenTitle = say("Open in Tallow");
    else m_singleOpenTitle = facts.openTitle();
}

QString ContextualFileActionResolver::openTitle() const
{
    // The count is of distinct files, so three of them give "Open 3 Items".
    return isSingle() ? m_singleOpenTitle : says("Open %lld Items", count());
}

QString ContextualFileActionResolver::quickLookTitle() const
{
    return isSingle() ? say("Quick Look") : says("Quick Look %lld Items", count());
}

QString ContextualFileActionResolver::duplicateTitle() const
{
    return isSingle() ? say("Duplicate") : says("Duplicate %lld Items", count());
}

std::optional<QString> ContextualFileActionResolver::compressTitle() const
{
    // A set of several files gets a title even when the clicked row alone would have none.
    if (!isSingle()) return says("Compress %lld Items", count());
    return m_singleCompressTitle;
}

QString ContextualFileActionResolver::newFolderTitle() const
{
    return isSingle() ? say("New Folder with Item") : says("New Folder with Selection (%lld Items)", count());
}

QString ContextualFileActionResolver::copyTitle() const
{
    return isSingle() ? say("Copy") : says("Copy %lld Items", count());
}

QString ContextualFileActionResolver::trashTitle() const
{
    return isSingle() ? say("Move to Trash") : says("Move %lld Items to Trash", count());
}

// The stored fact covers only the clicked row, so it is not offered for a larger set.
bool ContextualFileActionResolver::canFindVisuallySimilar() const { return isSingle() && m_visual; }

bool ContextualFileActionResolver::canCropSearch() const { return isSingle() && m_visual; }

bool ContextualFileActionResolver::canExtractTable() const { return isSingle() && m_table; }

bool ContextualFileActionResolver::canSmartRename() const { return isSingle() && m_smartRename; }
