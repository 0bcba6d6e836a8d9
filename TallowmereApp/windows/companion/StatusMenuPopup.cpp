// StatusMenuPopup: the layout, the placement and the drop zone.
#include "companion/StatusMenuPopup.h"

#include "companion/StatusMenuItemButton.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QScrollArea>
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

// Not a Qt::Popup: a popup grabs the pointer and closes on the first press
// anywhere, so a file dragged from the file manager could never reach it.
// It closes instead on Escape in any window of the application and on a
// press in another of them (the application's event filter below).
StatusMenuPopup::StatusMenuPopup(QWidget* panel, const QList<StatusMenuItem>& items, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_panel(panel),
      m_scroll(new QScrollArea(this)) {
    setObjectName(QStringLiteral("statusMenuPopup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    setFixedWidth(popupWidth);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Taller than the screen, the rows scroll instead of being cut at its edge.
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->viewport()->setAcceptDrops(false);
    auto* content = new QWidget(m_scroll);
    content->setAutoFillBackground(false);
    m_scroll->setWidget(content);
    outer->addWidget(m_scroll);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(0);
    for (const StatusMenuItem& item : items) {
        switch (item.kind) {
        case StatusMenuItem::Kind::panel:
            if (m_panel) {
                m_panel->setParent(content);
                layout->addWidget(m_panel);
            }
            break;
        case StatusMenuItem::Kind::separator: layout->addWidget(hairline(content)); break;
        case StatusMenuItem::Kind::action: {
            auto* row = new StatusMenuItemButton(item.title, item.shortcut, content);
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
    qApp->installEventFilter(this);
    fitHeight(QRect());
}

StatusMenuPopup::~StatusMenuPopup() {
    if (qApp) qApp->removeEventFilter(this);
}

void StatusMenuPopup::fitHeight(const QRect& available) {
    QWidget* content = m_scroll->widget();
    content->adjustSize();
    const int wanted = content->sizeHint().height();
    setFixedHeight(available.isEmpty() ? wanted : std::min(wanted, available.height()));
}

bool StatusMenuPopup::eventFilter(QObject* watched, QEvent* event) {
    if (!isVisible()) return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
        && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        close();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // The tray's own icon (docked, unmanaged) toggles the popup itself.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() != this
            && !widget->window()->windowFlags().testFlag(Qt::BypassWindowManagerHint))
            close();
    }
    return false;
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
    QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    fitHeight(available);
    move(placement(anchor, size(), available.isEmpty() ? QRect(QPoint(0, 0), size()) : available));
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
    if (!m_dragOver && m_deleteAfterDrag) deleteLater();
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
    // Qt's drag-and-drop code goes on with this window after the event
    // returns (it answers the source, ends the drag): the popup closes and
    // the files go (opening windows, perhaps a dialog's loop) only after.
    QTimer::singleShot(0, qApp, [popup = QPointer<StatusMenuPopup>(this), deliver = onDropUrls, files] {
        if (popup) popup->close();
        if (deliver) deliver(files);
    });
}

void StatusMenuPopup::closeEvent(QCloseEvent* event) {
    // A drag over the popup still refers to its window: closed now (by
    // Escape, a press elsewhere, the tray icon), it hides and is deleted
    // once the drag has left or dropped.
    if (m_dragOver && testAttribute(Qt::WA_DeleteOnClose)) {
        setAttribute(Qt::WA_DeleteOnClose, false);
        m_deleteAfterDrag = true;
    }
    QWidget::closeEvent(event);
}
