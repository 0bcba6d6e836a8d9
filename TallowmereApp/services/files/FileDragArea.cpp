// The file drag overlay of widget cells.
#include "files/FileDragArea.h"

#include "files/FileContextMenu.h"
#include "components/FileDragSource.h"
#include "files/FileMenuActions.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

FileDragArea::FileDragArea(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
}

void FileDragArea::setMenuActions(FileMenuActions* actions) {
    m_actions = actions;
}

FileMenuActions& FileDragArea::menuActions() {
    if (!m_actions) {
        m_actions = new FileMenuActions(this);
        connect(m_actions, &FileMenuActions::openRequested, this, [this] {
            if (onOpen) onOpen();
        });
    }
    return *m_actions;
}

bool FileDragArea::passesThrough(const QPoint& point) const {
    return allowsHitTestingAt && !allowsHitTestingAt(point, size());
}

void FileDragArea::report(const FileDragGesture::Answer& answer) {
    switch (answer.reaction) {
    case FileDragGesture::Reaction::click:
        if (onClickWithModifiers) onClickWithModifiers(answer.modifiers);
        else if (onClick) onClick();
        break;
    case FileDragGesture::Reaction::open:
        if (onOpen) onOpen();
        break;
    case FileDragGesture::Reaction::drag: FileDragSource::start(this, answer.files); break;
    case FileDragGesture::Reaction::none: break;
    }
}

void FileDragArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || passesThrough(event->position().toPoint())) {
        event->ignore();
        return;
    }
    m_gesture.setFiles(url, selectedURLs);
    report(m_gesture.press(event->position().toPoint(), 1, event->modifiers()));
}

void FileDragArea::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || passesThrough(event->position().toPoint())) {
        event->ignore();
        return;
    }
    report(m_gesture.press(event->position().toPoint(), 2, event->modifiers()));
}

void FileDragArea::mouseReleaseEvent(QMouseEvent* event) {
    report(m_gesture.release(event->modifiers()));
}

void FileDragArea::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    report(m_gesture.move(event->position().toPoint()));
}

void FileDragArea::contextMenuEvent(QContextMenuEvent* event) {
    if (!suppliesMenu || url.isEmpty() || passesThrough(event->pos())) {
        event->ignore();
        return;
    }
    if (menuMaker) {
        QMenu* menu = menuMaker();
        if (!menu) return;
        if (menu->isEmpty()) {
            delete menu;
            return;
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
        return;
    }
    FileContextMenu::popup(url, openTitle, selectedURLs, onClick, menuActions(), this, event->globalPos());
}
