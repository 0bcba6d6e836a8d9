// ClipboardHistoryItem: the derived texts and the content comparison.
#include "files/ClipboardHistoryItem.h"

#include "components/StringTable.h"
#include "Platform/PathText.h"

#include <QFileInfo>

namespace {

using PathText::lastComponent;

} // namespace

// Files are tested before the picture, and text is the fallback, so an entry with no payload at
// all also reads "TEXT". iconName() follows the same order, which keeps badge and symbol in
// agreement.
QString ClipboardHistoryItem::kindBadge() const {
    if (!fileURLs.isEmpty()) return QStringLiteral("FILE");
    return imageData ? QStringLiteral("IMG") : QStringLiteral("TEXT");
}

QString ClipboardHistoryItem::iconName() const {
    if (!fileURLs.isEmpty()) return QStringLiteral("doc");
    return imageData ? QStringLiteral("photo") : QStringLiteral("text.alignleft");
}

QString ClipboardHistoryItem::previewTitle() const {
    if (fileURLs.size() == 1) return lastComponent(fileURLs.first());
    if (fileURLs.size() > 1)
        return StringTable::formatted(QStringLiteral("%lld files · %@"),
                                      {qint64(fileURLs.size()), lastComponent(fileURLs.first())});
    if (text) return text->trimmed();
    return StringTable::localized(QStringLiteral("Copied Image"));
}

// Text is measured in UTF-8 and not in QChars: "é" is one QChar but counts 2 bytes.
qint64 ClipboardHistoryItem::size() const {
    if (imageData) return imageData->size();
    if (text) return text->toUtf8().size();
    return 0;
}

bool ClipboardHistoryItem::hasSameContent(const ClipboardHistoryItem& other) const {
    // These are optionals, so a missing text differs from an empty one.
    return text == other.text && fileURLs == other.fileURLs && imageData == other.imageData;
}
