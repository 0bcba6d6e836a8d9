// StagedChipRules: see StagedChipRules.h.
#include "shelf/StagedChipRules.h"

#include "components/StringTable.h"
#include "prefs/PrivacyMasker.h"

namespace StagedChipRules {

bool masksTitle(const Shield& shield) { return shield.chipFlag && shield.maskTitles; }

QString shownName(const QString& name, const Shield& shield)
{
    return masksTitle(shield) ? PrivacyMasker::mask(name) : name;
}

QString formattedTitle(const QString& name, FileKind kind, bool isScreenshotFile, const Shield& shield)
{
    const QString text = shownName(name, shield);
    if (kind != FileKind::screenshot && !isScreenshotFile) return text;
    const QString at = QStringLiteral(" at ");
    const qsizetype found = text.indexOf(at);
    if (found < 0) return text;
    QString time = text.mid(found + at.size());
    for (const char* extension : {".png", ".jpg", ".jpeg"}) time.remove(QLatin1String(extension), Qt::CaseSensitive);
    time.replace(QLatin1Char('.'), QLatin1Char(':'));
    return QStringLiteral("Shot ") + time;
}

double blurRadius(const Shield& shield, bool hovered)
{
    const bool active = shield.chipFlag || shield.storeActive;
    if (!active || !shield.blurThumbnails) return 0;
    if (hovered && !shield.strictThumbnailCloaking) return 0;
    return 6;
}

QString kindSymbol(FileKind kind)
{
    switch (kind) {
    case FileKind::screenshot:
    case FileKind::image: return QStringLiteral("photo");
    case FileKind::pdf: return QStringLiteral("doc.richtext");
    case FileKind::doc: return QStringLiteral("doc");
    case FileKind::audio: return QStringLiteral("waveform");
    case FileKind::video: return QStringLiteral("film");
    case FileKind::code: return QStringLiteral("curlybraces");
    }
    return QStringLiteral("doc");
}

QString tooltip(const QString& shownName)
{
    return StringTable::formatted(QStringLiteral("%@ — Click to inspect, double-click to open, drag to apps"),
                                  {shownName});
}

QList<MenuEntry> menuEntries(bool hasRecognizedText, bool canShare)
{
    using StringTable::localized;
    QList<MenuEntry> entries;
    auto add = [&entries](MenuAction action, const char* title, const char* symbol) {
        entries.append({action, localized(QString::fromUtf8(title)), QString::fromLatin1(symbol)});
    };
    add(MenuAction::copyFile, "Copy File", "doc.on.clipboard");
    if (hasRecognizedText) add(MenuAction::copyRecognizedText, "Copy Recognized Text", "text.viewfinder");
    add(MenuAction::searchSimilar, "Search Similar Items", "magnifyingglass");
    add(MenuAction::pin, "Pin Picture-in-Picture", "pin.fill");
    entries.append(MenuEntry{});
    add(MenuAction::open, "Open in Preview / Default App", "arrow.up.forward.square");
    add(MenuAction::reveal, "Show in Finder", "folder");
    add(MenuAction::share, "Share / AirDrop…", "square.and.arrow.up");
    entries.last().enabled = canShare;
    entries.append(MenuEntry{});
    add(MenuAction::remove, "Remove from Shelf", "xmark.circle");
    entries.last().destructive = true;
    return entries;
}

} // namespace StagedChipRules
