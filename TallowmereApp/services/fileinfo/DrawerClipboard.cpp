// The drawer's copies (see the header).
#include "fileinfo/DrawerClipboard.h"

#include "prefs/clipboard/SafeClipboard.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"

namespace DrawerClipboard {

bool copy(const QString& text, bool isPrivacyShieldActive, const QString& message, const QString& icon)
{
    SystemPasteboard& board = SystemPasteboard::general();
    SafeClipboard::copy(text, isPrivacyShieldActive, &board);
    // Worded from what the clipboard got: the shield alone marks nothing
    // while its transient-clipboard switch is off.
    const bool marked = SafeClipboard::containsSensitiveMarkers(board);
    ToastManager::shared().show(StringTable::localized(marked ? message + QStringLiteral(" (transient)") : message), icon);
    return marked;
}

} // namespace DrawerClipboard
