/*
 * Draws one tag as a clickable row that also takes dropped files. The owner supplies the
 * callbacks: a click runs the action, and a drop passes on its local files. Hover, selection and
 * drop state are kept as flags, and each change asks for a repaint.
 */
#include "sidebar/SidebarTagItemRow.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

// Outline: the painting, menu and accessibility are completed with the sidebar.

SidebarTagItemRow::SidebarTagItemRow(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Without this Qt sends the row none of the drag events handled below.
    setAcceptDrops(true);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action) m_action();
    });
}

void SidebarTagItemRow::setTitle(const QString& title)
{
    m_title = title;
    setText(title);
    update();
}

void SidebarTagItemRow::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void SidebarTagItemRow::setHasColor(bool hasColor)
{
    m_hasColor = hasColor;
    update();
}

void SidebarTagItemRow::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void SidebarTagItemRow::setAction(std::function<void()> action)
{
    m_action = std::move(action);
}

void SidebarTagItemRow::setOnDropURLs(std::function<void(const QList<QUrl>&)> onDrop)
{
    m_onDrop = std::move(onDrop);
}

void SidebarTagItemRow::setOnHideSection(std::function<void()> onHide)
{
    m_onHide = std::move(onHide);
}

void SidebarTagItemRow::fillContextMenu(QMenu&) {}

QSize SidebarTagItemRow::sizeHint() const
{
    return {200, 32};
}

void SidebarTagItemRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawText(rect().adjusted(42, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft, m_title);
}

void SidebarTagItemRow::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void SidebarTagItemRow::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

void SidebarTagItemRow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu;
    fillContextMenu(menu);
    // The menu is filled anew for each request and not opened while it has no entries. exec()
    // returns only once the menu has closed, so a local object is enough.
    if (!menu.isEmpty()) menu.exec(event->globalPos());
}

void SidebarTagItemRow::dragEnterEvent(QDragEnterEvent* event)
{
    // An enter event left unaccepted makes Qt offer the drag to the parent widgets, and this row
    // gets no drop from it.
    if (!event->mimeData()->hasUrls()) return;
    m_dropTarget = true;
    update();
    event->acceptProposedAction();
}

void SidebarTagItemRow::dragLeaveEvent(QDragLeaveEvent*)
{
    m_dropTarget = false;
    update();
}

void SidebarTagItemRow::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the flag must be cleared here as well as in
    // dragLeaveEvent().
    m_dropTarget = false;
    update();
    // Links that are not local files are left out: a web address dropped with one file passes on
    // just the file.
    QList<QUrl> files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) files.append(url);
    event->acceptProposedAction();
    if (m_onDrop && !files.isEmpty()) m_onDrop(files);
}
