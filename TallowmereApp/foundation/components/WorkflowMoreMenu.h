// The ellipsis pull-down of the cleanup screens' bars: a 36 × 32 capsule
// with the "ellipsis" symbol that opens a menu the caller fills each time it
// opens (so its items reflect the screen's state then). No indicator, no
// focus; the help is the tooltip and the accessible name. GUI thread.
#pragma once

#include <QToolButton>
#include <functional>

class QMenu;

class WorkflowMoreMenu : public QToolButton {
    Q_OBJECT
public:
    using Builder = std::function<void(QMenu& menu)>;
    WorkflowMoreMenu(const QString& help, Builder content, QWidget* parent = nullptr);
    void setContent(Builder content) { m_content = std::move(content); }
    // Fills the menu as opening it would (tests, keyboard hosts).
    void rebuildMenu();
    QMenu* pullDown() const { return m_menu; }
    // Where a menu of `menu` size opens, in global coordinates.
    QPoint menuPosition(const QSize& menu) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Builder m_content;
    QMenu* m_menu;
};
