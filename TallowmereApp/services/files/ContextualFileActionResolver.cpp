// The acted-on set of a file action and the titles and tests that follow it.
#include "files/ContextualFileActionResolver.h"

#include "Platform/PathText.h"
#include "components/StringTable.h"
#include "organize/SmartRenameHelper.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

// A place inside the file worth naming: present, finite and past the start.
std::optional<double> place(const ResultRow& row) {
    if (!row.loc || !std::isfinite(*row.loc) || *row.loc <= 0) return std::nullopt;
    return row.loc;
}

// Text formats a code editor opens besides source code.
bool isEditorText(const QString& extension) {
    static const QSet<QString> extensions{"txt", "md", "json", "yaml", "yml", "xml", "csv"};
    return extensions.contains(extension);
}

} // namespace

ContextualFileActionResolver::ContextualFileActionResolver(const ResultRow& row, const std::vector<ResultRow>& selectedRows)
    : m_primary(row)
{
    const bool inSelection = std::any_of(selectedRows.begin(), selectedRows.end(),
                                         [&row](const ResultRow& selected) { return selected.id == row.id; });
    if (inSelection && selectedRows.size() >= 2) m_rows = selectedRows;
    else m_rows = {row};
    QSet<QString> seen;
    for (const ResultRow& acted : m_rows)
        if (!seen.contains(acted.url)) {
            seen.insert(acted.url);
            m_urls << acted.url;
        }
}

ContextualFileActionResolver ContextualFileActionResolver::forPaths(const ResultRow& row, const QStringList& selectedPaths)
{
    // Rows are told apart by id; here the path is the id.
    ResultRow clicked = row;
    clicked.id = row.url;
    std::vector<ResultRow> selected;
    selected.reserve(size_t(selectedPaths.size()));
    for (const QString& path : selectedPaths) {
        if (path == row.url) {
            selected.push_back(clicked);
            continue;
        }
        ResultRow other;
        other.id = path;
        other.url = path;
        other.name = PathText::lastComponent(path);
        selected.push_back(other);
    }
    return ContextualFileActionResolver(clicked, selected);
}

QString ContextualFileActionResolver::fileExtension() const
{
    const QString url = primaryURL();
    return url.isEmpty() ? QString() : PathText::extensionOf(PathText::lastComponent(url)).toLower();
}

bool ContextualFileActionResolver::isArchiveExtension(const QString& lowerExtension)
{
    static const QSet<QString> archives{"zip", "tar", "gz", "tgz", "bz2", "tbz2", "xz", "txz", "7z", "rar", "dmg", "pkg", "iso"};
    return archives.contains(lowerExtension);
}

QString ContextualFileActionResolver::singleOpenTitle() const
{
    if (m_primary.isApplication()) return say("Launch Application");
    if (isFolder()) return say("Open in Tallow");
    const std::optional<double> at = place(m_primary);
    if (at && (isVideo() || isAudio()))
        return StringTable::formatted(QStringLiteral("Open at %@"), {ResultRow::clock(*at)});
    // Pages and lines are whole numbers; a place inside the first one is its start.
    const qint64 whole = at ? qint64(std::trunc(*at)) : 0;
    if (whole >= 1 && isPDF()) return StringTable::formatted(QStringLiteral("Open at Page %lld"), {whole});
    if (whole >= 1 && isCode()) return StringTable::formatted(QStringLiteral("Open at Line %lld"), {whole});
    return say("Open");
}

QString ContextualFileActionResolver::openTitle() const
{
    return isSingle() ? singleOpenTitle() : says("Open %lld Items", {qint64(count())});
}

QString ContextualFileActionResolver::quickLookTitle() const
{
    return isSingle() ? say("Quick Look") : says("Quick Look %lld Items", {qint64(count())});
}

QString ContextualFileActionResolver::duplicateTitle() const
{
    return isSingle() ? say("Duplicate") : says("Duplicate %lld Items", {qint64(count())});
}

std::optional<QString> ContextualFileActionResolver::compressTitle() const
{
    if (!isSingle()) return says("Compress %lld Items", {qint64(count())});
    if (isArchiveExtension(fileExtension())) return std::nullopt;
    QString name = PathText::lastComponent(primaryURL());
    if (name.size() > 32) name = name.left(16) + QChar(0x2026) + name.right(15);
    return StringTable::formatted(QStringLiteral("Compress “%@”"), {name});
}

QString ContextualFileActionResolver::newFolderTitle() const
{
    return isSingle() ? say("New Folder with Item") : says("New Folder with Selection (%lld Items)", {qint64(count())});
}

QString ContextualFileActionResolver::copyTitle() const
{
    return isSingle() ? say("Copy") : says("Copy %lld Items", {qint64(count())});
}

QString ContextualFileActionResolver::trashTitle() const
{
    return isSingle() ? say("Move to Trash") : says("Move %lld Items to Trash", {qint64(count())});
}

bool ContextualFileActionResolver::canOpenInEditor() const
{
    return isCode() || isFolder() || isEditorText(fileExtension());
}

bool ContextualFileActionResolver::canFindVisuallySimilar() const
{
    return isSingle() && !isFolder() && (isImage() || isVideo() || isPDF());
}

bool ContextualFileActionResolver::canCropSearch() const { return canFindVisuallySimilar(); }

bool ContextualFileActionResolver::hasTextExcerptOrCitation() const
{
    return (m_primary.excerpt && !m_primary.excerpt->isEmpty()) || m_primary.segmentID > 0 || isCode();
}

bool ContextualFileActionResolver::canExtractTable() const { return isSingle() && !isFolder() && (isPDF() || isImage()); }

bool ContextualFileActionResolver::canSmartRename() const
{
    return isSingle() && !isFolder() && (isImage() || SmartRenameHelper::isScreenshotOrGenericName(primaryURL()));
}
