// One plain item of the tray popup, drawn like a menu item: the title on the
// left, the key equivalent dimmed on the right, the highlight colour under
// the pointer or the keyboard focus. A click runs the item's action through
// the button's clicked() signal. Main thread.
#pragma once

#include <QAbstractButton>
#include <QKeySequence>

class StatusMenuItemButton : public QAbstractButton {
    Q_OBJECT
public:
    StatusMenuItemButton(const QString& title, const QKeySequence& shortcut, QWidget* parent = nullptr);

    const QKeySequence& shortcutShown() const { return m_shortcut; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Return and Enter choose the item; the arrow keys move between items.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QKeySequence m_shortcut;
    bool m_hovered = false;
};
