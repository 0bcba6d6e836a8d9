// The transparent overlay that makes a widget cell a file drag source: it
// takes the cell's mouse, reports clicks (deferred to the release on one of
// several marked files), double clicks and drags of the cell's file (or of
// every marked file), and on a right click shows the file context menu when
// it supplies one. It draws nothing. Painted list and grid views use
// FileDragGesture, FileDragSource and FileContextMenu directly. GUI thread.
#pragma once

#include "components/FileDragGesture.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class FileMenuActions;
class QMenu;

class FileDragArea : public QWidget {
    Q_OBJECT
public:
    explicit FileDragArea(QWidget* parent = nullptr);

    QString url;
    QString openTitle = QStringLiteral("Open");
    bool suppliesMenu = true;
    QStringList selectedURLs;
    std::function<void()> onClick;
    std::function<void(Qt::KeyboardModifiers)> onClickWithModifiers;
    std::function<void()> onOpen;
    // The menu a right click shows instead of the shared file menu (a
    // window's own result menu); it may give none. Null: the shared menu.
    std::function<QMenu*()> menuMaker;
    // Where it answers false the press goes to the parent instead.
    std::function<bool(const QPoint&, const QSize&)> allowsHitTestingAt;

    // The actions the menu's items run; null: an object of this overlay's own.
    void setMenuActions(FileMenuActions* actions);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool passesThrough(const QPoint& point) const;
    void report(const FileDragGesture::Answer& answer);
    FileMenuActions& menuActions();

    FileDragGesture m_gesture;
    FileMenuActions* m_actions = nullptr;
};
