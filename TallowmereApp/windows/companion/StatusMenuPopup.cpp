// StatusMenuPopup: the layout, the placement and the drop zone.
#include "companion/StatusMenuPopup.h"

#include "companion/StatusMenuItemButton.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int gap = 4;

QFrame* hairline(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(9);
    line->setContentsMargins(10, 4, 10, 4);
    QPalette colours = line->palette();
    QColor mid = colours.color(QPalette::WindowText);
    mid.setAlphaF(0.15);
    colours.setColor(QPalette::WindowText, mid);
    line->setPalette(colours);
    return line;
}

} // namespace

StatusMenuPopup::StatusMenuPopup(QWidget* panel, const QList<StatusMenuItem>& items, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), m_panel(panel) {
    setObjectName(QStringLiteral("statusMenuPopup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    setFixedWidth(popupWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(0);
    for (const StatusMenuItem& item : items) {
        switch (item.kind) {
        case StatusMenuItem::Kind::panel:
            if (m_panel) {
                m_panel->setParent(this);
                layout->addWidget(m_panel);
            }
            break;
        case StatusMenuItem::Kind::separator: layout->addWidget(hairline(this)); break;
        case StatusMenuItem::Kind::action: {
            auto* row = new StatusMenuItemButton(item.title, item.shortcut, this);
            row->setEnabled(item.enabled);
            // The popup closes first, so whatever the item opens is not
            // covered by it (nor closed with it).
            connect(row, &QAbstractButton::clicked, this, [this, action = item.action] {
                close();
                if (action) QTimer::singleShot(0, qApp, action);
            });
            layout->addWidget(row);
            m_rows << row;
            break;
        }
        }
    }
    adjustSize();
}

QPoint StatusMenuPopup::placement(const QRect& anchor, const QSize& size, const QRect& available) {
    int x = anchor.center().x() - size.width() / 2;
    int y = anchor.bottom() + 1 + gap;
    if (y + size.height() > available.bottom() + 1 && anchor.top() - gap - size.height() >= available.top())
        y = anchor.top() - gap - size.height();
    x = std::clamp(x, available.left(), std::max(available.left(), available.right() + 1 - size.width()));
    y = std::clamp(y, available.top(), std::max(available.top(), available.bottom() + 1 - size.height()));
    return {x, y};
}

void StatusMenuPopup::popUp(const QRect& anchor) {
    adjustSize();
    QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), size());
    move(placement(anchor, size(), available));
    show();
    raise();
    activateWindow();
}

void StatusMenuPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Window));
    QColor edge = colours.color(QPalette::WindowText);
    edge.setAlphaF(0.18);
    painter.setPen(QPen(edge, 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    if (m_dragOver) {
        // The accent at a quarter over the whole popup, outlined in full.
        QColor accent = colours.color(QPalette::Highlight);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 4, 4);
        QColor fill = accent;
        fill.setAlphaF(0.25);
        painter.fillPath(shape, fill);
        painter.setPen(QPen(accent, 1.5));
        painter.drawPath(shape);
    }
}

void StatusMenuPopup::setDragOver(bool value) {
    if (m_dragOver == value) return;
    m_dragOver = value;
    update();
}

void StatusMenuPopup::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData() || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    setDragOver(true);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void StatusMenuPopup::dragMoveEvent(QDragMoveEvent* event) {
    if (!m_dragOver) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void StatusMenuPopup::dragLeaveEvent(QDragLeaveEvent* event) {
    setDragOver(false);
    QWidget::dragLeaveEvent(event);
}

void StatusMenuPopup::dropEvent(QDropEvent* event) {
    setDragOver(false);
    if (!event->mimeData() || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QList<QUrl> files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) files << url;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (files.isEmpty()) return;
    const auto deliver = onDropUrls;
    close();
    if (deliver) deliver(files);
}
