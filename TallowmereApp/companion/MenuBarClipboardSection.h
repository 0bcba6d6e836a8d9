// The clipboard tab of the companion panel: the newest clipboard entries
// with a restore click each, a feedback line and a clear button. Draws what
// the panel hands it; the panel restores and clears through the store.
// Main thread.
#pragma once

#include "panel/ClipboardHistoryItem.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class MenuBarClipboardSection : public QWidget {
    Q_OBJECT
public:
    MenuBarClipboardSection(std::function<void(const ClipboardHistoryItem&)> onRestore, std::function<void()> onClear,
                            QWidget* parent = nullptr);

    void setItems(const QList<ClipboardHistoryItem>& items);
    void setFeedback(const std::optional<QString>& feedback);

private:
    std::function<void(const ClipboardHistoryItem&)> m_onRestore;
    std::function<void()> m_onClear;
};
