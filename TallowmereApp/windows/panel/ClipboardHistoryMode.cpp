// ClipboardHistoryMode: the mode's state changes, filtering, restoring,
// searching from an entry and the clipboard hints.
#include "panel/ClipboardHistoryMode.h"

#include "components/StringTable.h"
#include "extract/ColorPalette.h"
#include "extract/TextUnits.h"
#include "index/Rules.h"
#include "prefs/PrivacyShieldStore.h"

#include <QFileInfo>
#include <QMimeData>

namespace {

// The name without its last extension; a hidden name like ".profile" keeps its dot part.
QString nameWithoutExtension(const QString& path) {
    // QFileInfo::fileName() is empty for a path ending in a slash, so "/a/Photos/" is cut to
    // "/a/Photos" first. A lone "/" is kept.
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/'))) trimmed.chop(1);
    const QString name = QFileInfo(trimmed).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "report.final.pdf" has its last dot at 12 and gives "report.final"; a name without a dot
    // gives -1 and is returned whole.
    return dot > 0 ? name.left(dot) : name;
}

std::optional<QImage> imageOn(const QMimeData& data) {
    if (data.hasImage()) {
        const QImage image = qvariant_cast<QImage>(data.imageData());
        if (!image.isNull()) return image;
    }
    // Reached too when the clipboard claims an image that converts to null; the encoded bytes are
    // then tried, PNG before TIFF.
    for (const QString& type : {QStringLiteral("image/png"), QStringLiteral("image/tiff")})
        if (data.hasFormat(type)) {
            const QImage image = QImage::fromData(data.data(type));
            if (!image.isNull()) return image;
        }
    return std::nullopt;
}

} // namespace

ClipboardHistoryMode::ClipboardHistoryMode(ClipboardHistoryHost& host, ClipboardHistoryStore& store,
                                           PrivacyShieldStore* shield, QObject* parent)
    : QObject(parent), m_host(host), m_store(store), m_shield(shield ? shield : &PrivacyShieldStore::shared()) {}

void ClipboardHistoryMode::setMode(bool on) {
    if (m_mode == on) return;
    m_mode = on;
    Q_EMIT isClipboardHistoryModeChanged();
}

void ClipboardHistoryMode::setSelectedClipboardIndex(int index) {
    if (m_selectedIndex == index) return;
    m_selectedIndex = index;
    Q_EMIT selectedClipboardIndexChanged();
}

void ClipboardHistoryMode::setImage(std::optional<QImage> image) {
    // Pictures compare as objects: a newly read picture is always a change.
    if (!image && !m_image) return;
    m_image = std::move(image);
    Q_EMIT clipboardImageAvailableChanged();
}

void ClipboardHistoryMode::setHexColor(std::optional<ClipboardColorHint> hint) {
    // Colours compare by value, unlike pictures, so finding the same colour again emits nothing.
    if (hint == m_hexColor) return;
    m_hexColor = std::move(hint);
    Q_EMIT clipboardHexColorChanged();
}

QList<ClipboardHistoryItem> ClipboardHistoryMode::filteredClipboardItems() const {
    // The selection, its movement and its clamping all go through this list, so an active shield
    // or a switched-off history leaves nothing to select either.
    if (m_shield->isActive() || !m_store.isEnabled()) return {};
    const QString filter = TextUnits::trimmed(m_host.query()).toLower();
    if (filter.isEmpty()) return m_store.items();
    QList<ClipboardHistoryItem> listed;
    for (const ClipboardHistoryItem& item : m_store.items()) {
        if (item.previewTitle().toLower().contains(filter) || (item.text && item.text->toLower().contains(filter))
            || item.kindBadge().toLower().contains(filter))
            listed.append(item);
    }
    return listed;
}

std::optional<ClipboardHistoryItem> ClipboardHistoryMode::selectedClipboardItem() const {
    const QList<ClipboardHistoryItem> items = filteredClipboardItems();
    if (items.isEmpty()) return std::nullopt;
    // The stored index may lie past the end once the list has shrunk: index 7 with 3 entries picks
    // entry 2. The empty case must return first, as std::clamp needs an upper bound not below the
    // lower one.
    return items[std::clamp<qsizetype>(m_selectedIndex, 0, items.size() - 1)];
}

void ClipboardHistoryMode::moveSelection(int delta) {
    const qsizetype count = filteredClipboardItems().size();
    if (count == 0) return;
    // With 5 entries, index 3 and a delta of 4, the result is 4; the selection stops at the ends
    // and doesn't wrap.
    setSelectedClipboardIndex(int(std::clamp<qsizetype>(m_selectedIndex + delta, 0, count - 1)));
}

void ClipboardHistoryMode::enterClipboardHistoryMode(const QString& filter) {
    // The mode goes on before the query is set, so the query pipeline that setQuery starts already
    // finds it on.
    setMode(true);
    setSelectedClipboardIndex(0);
    m_host.setShowsZeroQueryDrawer(false);
    m_host.clearSearchState();
    // setQuery runs the pipeline only for a changed text. With an equal text nothing would resize
    // the window, so it is asked for directly.
    if (m_host.query() == filter)
        m_host.resizeWindow(true);
    else
        m_host.setQuery(filter);
    m_host.focusSearchField();
}

void ClipboardHistoryMode::queryChangedInMode() {
    m_host.clearSearchState();
    const qsizetype count = filteredClipboardItems().size();
    // Keeps the index while it still fits the newly filtered list: 4 stays 4 among 10 entries, but
    // becomes 1 among 2 and 0 among none.
    setSelectedClipboardIndex(count > 0 ? int(std::min<qsizetype>(m_selectedIndex, count - 1)) : 0);
    m_host.resizeWindow(true);
}

void ClipboardHistoryMode::exitClipboardHistoryMode() {
    // Off before the query is cleared, so the pipeline run for the empty query is no longer the
    // mode's own.
    setMode(false);
    setSelectedClipboardIndex(0);
    if (m_host.query().isEmpty())
        m_host.resizeWindow(true);
    else
        m_host.setQuery(QString());
}

void ClipboardHistoryMode::reset() {
    // The change signals still fire here; what is left out is any call to the host, so query and
    // window stay as they are.
    setMode(false);
    setSelectedClipboardIndex(0);
}

void ClipboardHistoryMode::restoreClipboardItem(const ClipboardHistoryItem& item) {
    m_store.restore(item);
    m_host.hidePanel();
}

void ClipboardHistoryMode::searchFromClipboardItem(const ClipboardHistoryItem& item) {
    // Ends the mode first, so a query set below starts a search and doesn't filter the history.
    // What follows is tried in order: picture, supported file, text, file name.
    reset();
    if (item.imageData) {
        const QImage image = QImage::fromData(*item.imageData);
        if (!image.isNull()) {
            m_host.setQuery(QString());
            m_host.searchByImage(image, StringTable::localized(QStringLiteral("Copied Image")));
            return;
        }
    }
    // Just the first file of a copy of several is considered.
    if (!item.fileURLs.isEmpty() && Rules::isSupportedSearchDrop(item.fileURLs.first())) {
        m_host.setQuery(QString());
        m_host.searchByFile(item.fileURLs.first());
        return;
    }
    if (item.text) {
        const QString trimmed = TextUnits::trimmed(*item.text);
        if (!trimmed.isEmpty()) {
            // Long copies are cut to their first 160 units after trimming, so leading blanks don't
            // use up the limit.
            m_host.setQuery(TextUnits::left(trimmed, 160));
            return;
        }
    }
    // Last resort for a file that can't be searched by content and has no usable text:
    // "/a/plan.v2.zip" searches for "plan.v2".
    if (!item.fileURLs.isEmpty()) m_host.setQuery(nameWithoutExtension(item.fileURLs.first()));
}

void ClipboardHistoryMode::checkClipboardImage() {
    const QMimeData* data = m_store.pasteboard().contents();
    // Clearing, not just returning, matters here: hints from an earlier opening would otherwise
    // stay on offer.
    if (m_shield->isActive() || !data || ClipboardHistoryStore::containsSensitiveMarkers(data)) {
        clearClipboardHints();
        return;
    }
    // A picture wins over text on the same clipboard, and each path sets one hint and drops the
    // other, so both are never offered together.
    if (auto image = imageOn(*data)) {
        setImage(std::move(image));
        setHexColor(std::nullopt);
        return;
    }
    setImage(std::nullopt);
    if (data->hasText()) {
        const QString text = data->text();
        // The limit applies to the untrimmed text; anything above 16 characters is not tried as a
        // colour.
        if (text.size() <= 16) {
            if (const auto parsed = ColorPaletteExtractor::parseHex(text, true)) {
                setHexColor(ClipboardColorHint{parsed->hex, parsed->color});
                return;
            }
        }
    }
    setHexColor(std::nullopt);
}

void ClipboardHistoryMode::clearClipboardHints() {
    setImage(std::nullopt);
    setHexColor(std::nullopt);
}

void ClipboardHistoryMode::searchClipboardImage() {
    if (!m_image) return;
    // Copied out before the hint is dropped, because setImage empties the member that holds it.
    const QImage image = *m_image;
    setImage(std::nullopt);
    m_host.searchByImage(image, StringTable::localized(QStringLiteral("Copied Image")));
}

std::optional<ClipboardColorHint> ClipboardHistoryMode::takeClipboardHexColor() {
    std::optional<ClipboardColorHint> hint = m_hexColor;
    setHexColor(std::nullopt);
    return hint;
}
