// One entry of the companion panel's clipboard list: the entry's symbol, its
// one-line title, its kind badge and a copy glyph that shows while the
// pointer is over the row. The whole row is a button; a click hands the
// entry back to the section, and the row itself never touches the clipboard.
// The title is shown as the section decides (masked while the privacy
// shield asks for it). Main thread.
#pragma once

#include "files/ClipboardHistoryItem.h"

#include <QAbstractButton>
#include <functional>

class MenuBarClipboardRow : public QAbstractButton {
    Q_OBJECT
public:
    MenuBarClipboardRow(ClipboardHistoryItem item, std::function<void()> onRestore, QWidget* parent = nullptr);

    const ClipboardHistoryItem& item() const { return m_item; }
    void setShownTitle(const QString& title);
    QString shownTitle() const { return m_title; }
    bool isHovered() const { return m_hovered; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    ClipboardHistoryItem m_item;
    std::function<void()> m_onRestore;
    QString m_title;
    bool m_hovered = false;
};
