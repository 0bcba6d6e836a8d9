// The facts of one row that decide the quick-action items.
#include "quickactions/QuickActionFacts.h"

#include "components/StringTable.h"
#include "index/NameSets.h"
#include "organize/SmartRenameHelper.h"
#include "previews/MoreActionsMenu.h"

#include <QFileInfo>
#include <QSet>

#include <cmath>

namespace {

// Text formats a code editor opens besides source code.
const QSet<QString>& editorExtensions() {
    static const QSet<QString> set{"txt",  "md",   "markdown", "json", "jsonl", "yaml", "yml", "toml", "ini",
                                   "cfg",  "conf", "xml",      "csv",  "tsv",   "log",  "html", "htm", "css",
                                   "scss", "sql",  "tex",      "rst",  "env",   "properties", "plist", "svg"};
    return set;
}

} // namespace

// The disk is asked only when the row does not already say folder and has a path. An application
// that is a directory on disk does not become a folder through that check. The answer is taken
// once, so later changes on disk do not show.
QuickActionFacts::QuickActionFacts(const ResultRow& row)
    : m_row(row), m_isFolder(row.isFolder || (!row.url.isEmpty() && QFileInfo(row.url).isDir() && !row.isApplication()))
{
}

// Only the part after the last dot, in lower case to match the sets: "Notes.MD" gives "md",
// "a.tar.gz" gives "gz" and ".env" gives "env".
QString QuickActionFacts::extension() const { return QFileInfo(m_row.url).suffix().toLower(); }

bool QuickActionFacts::isImage() const {
    // Kind or extension is enough, so a picture indexed under another kind still counts.
    return m_row.kind == FileKind::screenshot || m_row.kind == FileKind::image || Rules::imageExtensions().contains(extension());
}

bool QuickActionFacts::isCode() const {
    return m_row.kind == FileKind::code || Rules::codeExtensions().contains(extension());
}

bool QuickActionFacts::isPDF() const { return m_row.kind == FileKind::pdf || extension() == QLatin1String("pdf"); }

bool QuickActionFacts::isVideo() const {
    return m_row.kind == FileKind::video || Rules::videoExtensions().contains(extension());
}

bool QuickActionFacts::canOpenInEditor() const {
    return isCode() || isFolder() || editorExtensions().contains(extension());
}

// The folder test is needed because a folder named "scans.pdf" would pass by its extension.
bool QuickActionFacts::canFindVisuallySimilar() const { return !isFolder() && (isImage() || isVideo() || isPDF()); }

bool QuickActionFacts::canSmartRename() const {
    if (isFolder()) return false;
    // Goes by the row's kind, not isImage(): a file that is a picture only by extension must have
    // a generic or screenshot name.
    return m_row.kind == FileKind::screenshot || m_row.kind == FileKind::image
           || SmartRenameHelper::isScreenshotOrGenericName(m_row.url);
}

bool QuickActionFacts::canExtractTable() const { return !isFolder() && (isPDF() || isImage()); }

bool QuickActionFacts::hasTextExcerptOrCitation() const { return MoreActionsMenu::hasTextExcerptOrCitation(m_row); }

QString QuickActionFacts::openTitle() const {
    if (m_row.isApplication()) return StringTable::localized(QStringLiteral("Launch Application"));
    if (m_row.kind == FileKind::audio || m_row.kind == FileKind::video) {
        // A match at 0 keeps the plain title, as opening there is no different from opening the
        // file.
        if (const auto moment = m_row.moment(); moment && *moment > 0)
            return StringTable::formatted(QStringLiteral("Open at %@"), {ResultRow::clock(*moment)});
    }
    if (m_row.kind == FileKind::pdf) {
        if (const auto page = m_row.page(); page && *page >= 1)
            return StringTable::formatted(QStringLiteral("Open at Page %lld"), {qint64(*page)});
    }
    if (m_row.kind == FileKind::code && m_row.loc && std::isfinite(*m_row.loc) && *m_row.loc >= 1)
        return StringTable::formatted(QStringLiteral("Open at Line %lld"), {qint64(*m_row.loc)});
    return StringTable::localized(QStringLiteral("Open"));
}

std::optional<QString> QuickActionFacts::compressTitle() const {
    // Without a path there is nothing to compress, so no title is offered.
    if (m_row.url.isEmpty()) return std::nullopt;
    return MoreActionsMenu::compressTitle(m_row);
}
