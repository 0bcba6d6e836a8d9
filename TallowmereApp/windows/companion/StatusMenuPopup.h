// The window a left click on the tray item opens: frameless, closing when
// the user clicks another window of the application or presses Escape in
// any of them, 350 wide and never taller than the screen (the rows
// scroll), with the companion panel on top and the menu's plain items below
// it as menu-style rows. It is made anew for every opening and deletes
// itself when closed (once a drag over it has ended). Files dropped on it
// (local files only) go to onDropUrls after the drop event has returned,
// with a highlight while a drag of URLs hovers over it. Main thread.
#pragma once

#include "companion/StatusMenuItem.h"

#include <QList>
#include <QUrl>
#include <QWidget>
#include <functional>

class QScrollArea;
class StatusMenuItemButton;

class StatusMenuPopup : public QWidget {
    Q_OBJECT
public:
    static constexpr int popupWidth = 350;

    // `panel` (may be null) is taken over; the panel entry of `items` marks
    // its place, separators become hairlines and the rest rows.
    StatusMenuPopup(QWidget* panel, const QList<StatusMenuItem>& items, QWidget* parent = nullptr);
    ~StatusMenuPopup() override;

    // Where the popup's top-left corner goes: centred under `anchor` (the
    // tray item's place, or a point), above it when there is no room below,
    // and kept inside `available`.
    static QPoint placement(const QRect& anchor, const QSize& size, const QRect& available);
    // Places the popup by `anchor` on the screen that holds it and shows it.
    void popUp(const QRect& anchor);

    QWidget* panel() const { return m_panel; }
    const QList<StatusMenuItemButton*>& rows() const { return m_rows; }
    bool isDragOver() const { return m_dragOver; }

    std::function<void(const QList<QUrl>& urls)> onDropUrls;

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setDragOver(bool value);
    // The content's height, at most `available`'s (none: the content's).
    void fitHeight(const QRect& available);

    QWidget* m_panel = nullptr;
    QList<StatusMenuItemButton*> m_rows;
    bool m_dragOver = false;
    // Closed while a drag was over it: deleted once the drag ends.
    bool m_deleteAfterDrag = false;
    QScrollArea* m_scroll;
};
