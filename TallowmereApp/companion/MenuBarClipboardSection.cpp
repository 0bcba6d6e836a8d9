/*
 * Takes over the restore and clear callbacks by move, so the section keeps its own copies for as
 * long as it lives.
 */
#include "companion/MenuBarClipboardSection.h"

MenuBarClipboardSection::MenuBarClipboardSection(std::function<void(const ClipboardHistoryItem&)> onRestore,
                                                 std::function<void()> onClear, QWidget* parent)
    : QWidget(parent), m_onRestore(std::move(onRestore)), m_onClear(std::move(onClear)) {}

void MenuBarClipboardSection::setItems(const QList<ClipboardHistoryItem>&) {}

void MenuBarClipboardSection::setFeedback(const std::optional<QString>&) {}
