// Kind labels, folder text, blur and texts of the panel's rows and cards.
#include "components/PanelRowRules.h"

#include "components/Formatters.h"
#include "components/StringTable.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "search/FileNameFormatter.h"

#include <QFileInfo>

using StringTable::formatted;
using StringTable::localized;

// Decides what a row or card shows and says under the privacy shield. ShieldState::current copies
// the store's switches once and the rules read only that copy, so a cell drawn from one state
// follows one set of switches. `active` comes from the caller, not from the store, and the masks
// and blurs below apply only while it is set. title and detail give the visible lines; the
// tooltips and accessible labels take the name from maskedName.
ShieldState ShieldState::current(bool active) {
    const PrivacyShieldStore& store = PrivacyShieldStore::shared();
    ShieldState state;
    state.active = active;
    state.maskTitles = store.maskTitles();
    state.maskPaths = store.maskPaths();
    state.redactSensitiveText = store.redactSensitiveText();
    state.blurThumbnails = store.blurThumbnails();
    state.strictThumbnailCloaking = store.strictThumbnailCloaking();
    state.hideVisualSearchPreviews = store.hideVisualSearchPreviews();
    return state;
}

namespace PanelRowRules {

namespace {

QString maskedName(const ResultRow& row, const ShieldState& shield) {
    return shield.active && shield.maskTitles ? PrivacyMasker::mask(row.name) : row.name;
}

// Strips « and » wherever they stand, so the excerpt reads as plain text.
QString withoutMarks(QString text) {
    text.remove(QChar(0x00AB));
    text.remove(QChar(0x00BB));
    return text;
}

} // namespace

QString kindLabel(const ResultRow& row) {
    // Tested before isFolder, so a row that is both reads "Application".
    if (row.isApplication())
        return localized(QStringLiteral("Application"));
    if (row.isFolder)
        return localized(QStringLiteral("Folder"));
    return ResultRow::kindLabel(row.kind);
}

QString displayFolder(const ResultRow& row, const ShieldState& shield) {
    if (shield.active && shield.maskPaths) {
        // Built from the full path, not from row.folder: /home/ann/Work/a.pdf gives "Work", and so
        // "~/…/Work".
        const QString parent = QFileInfo(QFileInfo(row.url).path()).fileName();
        return QStringLiteral("~/") + QChar(0x2026) + QStringLiteral("/") + parent;
    }
    return row.folder;
}

bool shouldBlurThumbnail(const ResultRow& row, const ShieldState& shield, bool hovered, bool selected) {
    if (!shield.active)
        return false;
    // Comes before the blurThumbnails test, so images and screenshots stay blurred with that
    // switch off, and neither hovering nor selecting reveals them.
    if (shield.hideVisualSearchPreviews && (row.kind == FileKind::screenshot || row.kind == FileKind::image))
        return true;
    if (!shield.blurThumbnails)
        return false;
    if (shield.strictThumbnailCloaking)
        return true;
    if (hovered)
        return false;
    return !selected;
}

QString title(const ResultRow& row, const ShieldState& shield, std::optional<int> compactTo) {
    QString name = row.name;
    if (row.isApplication()) {
        const int dot = name.lastIndexOf(u'.');
        // A dot at the very start is not taken for an extension: "Notes.app" becomes "Notes", but
        // ".app" stays whole.
        if (dot > 0)
            name.truncate(dot);
    }
    if (compactTo)
        name = FileNameFormatter::compactFinderFileName(name, *compactTo);
    // The mark is added after compaction, so it doesn't count towards the compacted length.
    const QString text = QString(QChar(0x200E)) + name;
    return shield.active && shield.maskTitles ? PrivacyMasker::mask(text) : text;
}

DetailParts detail(const ResultRow& row, const ShieldState& shield) {
    DetailParts parts;
    parts.kind = kindLabel(row);
    // A size of 0 or less, like a folder's, leaves the part out instead of showing "0".
    if (row.size >= 1 && !row.isFolder)
        parts.size = Formatters::byteCount(row.size);
    // An excerpt takes the folder's place only when matchedWords is set and the file isn't code;
    // otherwise the folder is shown.
    if (row.excerpt && row.matchedWords && row.kind != FileKind::code) {
        const QString plain = withoutMarks(*row.excerpt);
        parts.excerpt = shield.active && shield.redactSensitiveText ? PrivacyMasker::mask(plain) : plain;
    } else {
        parts.folder = displayFolder(row, shield);
    }
    return parts;
}

QString rowTooltip(const ResultRow& row, const ShieldState& shield) {
    if (shield.active && shield.maskPaths)
        return maskedName(row, shield);
    return maskedName(row, shield) + u'\n' + row.url;
}

QString cardTooltip(const ResultRow& row, const ShieldState& shield) {
    if (shield.active && shield.maskPaths)
        return maskedName(row, shield);
    return row.url;
}

QString rowAccessibleLabel(const ResultRow& row, const ShieldState& shield) {
    return formatted(QStringLiteral("%@, %@, %@"),
                     {ResultRow::kindLabel(row.kind), maskedName(row, shield), row.reason()});
}

QString cardAccessibleLabel(const ResultRow& row, const ShieldState& shield) {
    return formatted(QStringLiteral("%@, %@"), {ResultRow::kindLabel(row.kind), maskedName(row, shield)});
}

} // namespace PanelRowRules
