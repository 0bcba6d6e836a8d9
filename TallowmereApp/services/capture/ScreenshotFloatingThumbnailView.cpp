// See ScreenshotFloatingThumbnailView.h.
#include "capture/ScreenshotFloatingThumbnailView.h"

#include "capture/ScreenshotCardActions.h"
#include "capture/ScreenshotFloatingThumbnailController.h"
#include "capture/ScreenshotFloatingThumbnailState.h"
#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/SymbolIcons.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QDrag>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QUrl>

namespace {

// Draws the card by hand and turns pointer events into card actions. One function computes the
// rectangles from the widget's size, the shared state and the actions' state; painting, hit tests
// and tooltips all call it afresh, so what is drawn and what can be clicked agree. A press records
// where it began, moves turn it into a file drag or a swipe, and the release runs whatever is left
// as a plain click. Signals from the state and the actions cause the repaints, apart from the
// blur, which follows the pointer directly.
constexpr double padding = 10;
constexpr double tileWidth = 304;
constexpr double tileHeight = 136;
constexpr double stackSpacing = 6;
constexpr double rowTopPadding = 4;
constexpr double buttonSpacing = 4.5;
constexpr double iconPoints = 10.5;

QFont titleFont() { return AppTypography::system(11, QFont::Medium); }
QFont openFont() { return AppTypography::system(11, QFont::DemiBold); }

// The 8 extra points leave 4 above and 4 below a line of text; the card's height is built on this
// too, so a larger font makes the whole card taller.
double buttonHeight() { return QFontMetricsF(titleFont()).height() + 8; }

// A soft copy of the picture for the privacy blur: shrunk to an eighth of
// the tile and scaled back, about as strong as a radius of 10 points at the
// size the card draws it.
QImage blurredCopy(const QImage& picture) {
    if (picture.isNull()) return {};
    // The small size fits into 38 x 17 pixels, so a 1600 x 900 picture shrinks to 30 x 17.
    const QSize tiny = picture.size().scaled(QSize(int(tileWidth / 8), int(tileHeight / 8)), Qt::KeepAspectRatio);
    // A very long, flat picture would round to a height of zero and give a null image: 4000 x 20
    // becomes 38 x 0, which is lifted to 38 x 1.
    const QImage small = picture.scaled(tiny.expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Width and height are capped separately at 608 and 272, so 1600 x 900 comes back as 608 x 272
    // with its proportions changed. Painting stretches it into the picture's rectangle, which
    // restores them.
    return small.scaled(picture.size().boundedTo(QSize(int(tileWidth * 2), int(tileHeight * 2))), Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation);
}

} // namespace

ScreenshotFloatingThumbnailView::ScreenshotFloatingThumbnailView(ScreenshotFloatingThumbnailController& controller,
                                                                 ScreenshotFloatingThumbnailState& state,
                                                                 ScreenshotCardActions& actions, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_state(state), m_actions(actions) {
    setObjectName(QStringLiteral("ScreenshotFloatingThumbnailView"));
    setAttribute(Qt::WA_Hover);
    // Without tracking, moves arrive only while a button is held, and the blur could not follow a
    // pointer that merely passes over the picture.
    setMouseTracking(true);
    setAccessibleName(tr("Screenshot"));
    auto repaint = [this] { update(); };
    // A new picture needs a new blurred copy before the repaint, so this signal does not go to the
    // plain repaint.
    connect(&m_state, &ScreenshotFloatingThumbnailState::imageChanged, this,
            &ScreenshotFloatingThumbnailView::picturesChanged);
    connect(&m_state, &ScreenshotFloatingThumbnailState::imageURLChanged, this, repaint);
    connect(&m_state, &ScreenshotFloatingThumbnailState::ocrTextChanged, this, repaint);
    connect(&m_state, &ScreenshotFloatingThumbnailState::isPermanentChanged, this, repaint);
    connect(&m_actions, &ScreenshotCardActions::changed, this, repaint);
    // The state may already hold a picture, for which no change signal will come.
    picturesChanged();
}

void ScreenshotFloatingThumbnailView::picturesChanged() {
    m_blurred = blurredCopy(m_state.image());
    update();
}

ScreenshotFloatingThumbnailView::Layout ScreenshotFloatingThumbnailView::layout() const {
    Layout layout;
    const double cardWidth = tileWidth + 2 * padding;
    const double cardHeight = padding + tileHeight + stackSpacing + rowTopPadding + buttonHeight() + padding;
    // The card is centred in the widget, so a larger window leaves an even margin around it: at a
    // width of 364 the 324 wide card starts at 20.
    layout.card = QRectF((width() - cardWidth) / 2, (height() - cardHeight) / 2, cardWidth, cardHeight);
    layout.tile = QRectF(layout.card.left() + padding, layout.card.top() + padding, tileWidth, tileHeight);
    // Small pictures are enlarged as well as large ones shrunk. 1600 x 900 becomes about 242 x
    // 136, centred with some 31 points of tile free on each side; without a picture the rectangle
    // is the whole tile.
    const QSizeF size = m_state.image().isNull() ? QSizeF(tileWidth, tileHeight)
                                                 : QSizeF(m_state.image().size()).scaled(QSizeF(tileWidth, tileHeight),
                                                                                         Qt::KeepAspectRatio);
    layout.picture = QRectF(layout.tile.center() - QPointF(size.width() / 2, size.height() / 2), size);
    // The clickable square is 27 wide while the painted disc is 15, since painting takes 6 off
    // each side.
    const double dismissSide = 15 + 12;
    layout.dismiss = QRectF(layout.tile.right() - dismissSide, layout.tile.top(), dismissSide, dismissSide);
    if (m_state.isPermanent()) {
        const double badgeWidth = iconPoints + 3 + QFontMetricsF(AppTypography::system(10.5, QFont::DemiBold)).horizontalAdvance(tr("Kept")) + 12;
        const double badgeHeight = QFontMetricsF(AppTypography::system(10.5, QFont::DemiBold)).height() + 4;
        layout.badge = QRectF(layout.tile.left() + 6, layout.tile.bottom() - 6 - badgeHeight, badgeWidth, badgeHeight);
    }
    layout.row = QRectF(layout.tile.left(), layout.tile.bottom() + stackSpacing, tileWidth,
                        rowTopPadding + buttonHeight());

    const bool staged = m_actions.isStaged();
    const bool kept = m_state.isPermanent();
    // The help texts are matched by position: the first four belong to the fixed buttons, a list
    // of exactly six has the recognised text's at index 4, and the last is the share button's. The
    // list must not be empty, because its last entry is read unconditionally.
    const QStringList helps = m_actions.buttonHelps();
    QList<ButtonBox> buttons{
        {Button::open, {}, QStringLiteral("arrow.up.forward.square"), tr("Open"), helps.value(0)},
        {Button::copy, {}, m_actions.hasCopied() ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"),
         m_actions.hasCopied() ? tr("Copied!") : tr("Copy"), helps.value(1)},
        {Button::stage, {}, staged ? QStringLiteral("tray.full.fill") : QStringLiteral("tray.and.arrow.down"),
         staged ? tr("Staged") : tr("Stage"), helps.value(2)},
        {Button::keep, {}, kept ? QStringLiteral("pin.fill") : QStringLiteral("pin"), kept ? tr("Kept") : tr("Keep"),
         helps.value(3)}};
    if (helps.size() == 6) buttons.append({Button::recognizedText, {}, QStringLiteral("text.viewfinder"), {}, helps.value(4)});
    buttons.append({Button::share, {}, QStringLiteral("square.and.arrow.up"), {}, helps.last()});
    double total = 0;
    for (ButtonBox& box : buttons) {
        const QFont font = box.button == Button::open ? openFont() : titleFont();
        // The extra 13 is 6.5 on either side of icon, gap and title, so a title 30 wide gives a
        // button of 56.5; an icon alone gets 4.5 on either side, 19.5 in all. Painting places the
        // icon with the same insets, so change both together.
        const double w = box.title.isEmpty() ? iconPoints + 9
                                             : iconPoints + 3 + QFontMetricsF(font).horizontalAdvance(box.title) + 13;
        const double h = box.title.isEmpty() ? iconPoints + 9 : buttonHeight();
        box.rect = QRectF(0, 0, w, h);
        total += w;
    }
    // Gaps lie between buttons, one fewer than there are buttons. The widths must be known before
    // anything is placed, hence the second loop: a total of 270 in the 304 wide row starts 17 from
    // its left edge.
    total += buttonSpacing * (buttons.size() - 1);
    double x = layout.row.center().x() - total / 2;
    const double centreY = layout.row.top() + rowTopPadding + buttonHeight() / 2;
    for (ButtonBox& box : buttons) {
        // Icon-only buttons are sized apart from titled ones, so each is centred on the same line
        // instead of aligned at the top.
        box.rect.moveTopLeft(QPointF(x, centreY - box.rect.height() / 2));
        x += box.rect.width() + buttonSpacing;
    }
    layout.buttons = buttons;
    return layout;
}

void ScreenshotFloatingThumbnailView::paintEvent(QPaintEvent*) {
    if (m_state.image().isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const Layout box = layout();
    const QColor primary = SystemColors::primary().current();
    // Fade and swipe shift affect the painting alone. The rectangles stay at rest, so hit tests
    // during a swipe use the unshifted card.
    painter.setOpacity(m_actions.cardOpacity());
    painter.translate(m_actions.cardShift(), 0);

    // The card: a translucent surface with a faint rim.
    QPainterPath card;
    card.addRoundedRect(box.card, 16, 16);
    painter.fillPath(card, Tokens::hudSurface().current());
    QColor rim = primary;
    rim.setAlphaF(0.12);
    painter.setPen(QPen(rim, 0.75));
    painter.drawPath(card);

    QPainterPath tile;
    tile.addRoundedRect(box.tile, 10, 10);
    QColor tileFill = primary;
    tileFill.setAlphaF(0.04);
    painter.fillPath(tile, tileFill);

    QPainterPath picture;
    picture.addRoundedRect(box.picture, 8, 8);
    // The rounded clip must end with the picture, or the parts painted later would be cut off
    // outside it.
    painter.save();
    painter.setClipPath(picture);
    // The radius serves as a yes or no here; the strength of the blur is fixed when the copy is
    // made.
    const bool blurred = m_actions.blurRadius(m_pointerOnPicture) > 0;
    painter.drawImage(box.picture, blurred ? m_blurred : m_state.image());
    painter.restore();
    painter.setPen(QPen(QColor(255, 255, 255, 38), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(picture);

    // Dismiss: a dark disc with a white cross.
    const QRectF disc = box.dismiss.adjusted(6, 6, -6, -6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 140));
    painter.drawEllipse(disc);
    // The cross sits 3.5 inside the 15 wide disc, which leaves 8 points, the same size its icon is
    // rendered at.
    painter.drawPixmap(disc.adjusted(3.5, 3.5, -3.5, -3.5).toRect(),
                       SymbolIcons::pixmap(QStringLiteral("xmark"), disc.width() - 7, QColor(255, 255, 255, 242),
                                           devicePixelRatioF()));

    // The layout leaves this rectangle empty for a file that is not kept, so the mark needs no
    // second check.
    if (!box.badge.isEmpty()) {
        QColor green = SystemColors::green().current();
        green.setAlphaF(0.85);
        painter.setBrush(green);
        painter.drawRoundedRect(box.badge, box.badge.height() / 2, box.badge.height() / 2);
        const QFont font = AppTypography::system(10.5, QFont::DemiBold);
        painter.drawPixmap(QRectF(box.badge.left() + 6, box.badge.center().y() - 4.75, 9.5, 9.5).toRect(),
                           SymbolIcons::pixmap(QStringLiteral("pin.fill"), 9.5, Qt::white, devicePixelRatioF()));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(box.badge.adjusted(6 + 9.5 + 3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, tr("Kept"));
    }

    const QColor accent = SystemColors::accent().current();
    const QColor green = SystemColors::green().current();
    for (const ButtonBox& button : box.buttons) {
        // Neutral colours are the starting point; the cases below override them for the open
        // button, for active states and for the quieter icon-only buttons.
        QColor ink = primary;
        QColor fill = primary;
        fill.setAlphaF(0.08);
        switch (button.button) {
        case Button::open:
            ink = accent;
            fill = accent;
            fill.setAlphaF(0.12);
            break;
        case Button::copy:
            if (m_actions.hasCopied()) ink = green;
            break;
        case Button::stage:
            if (m_actions.isStaged()) {
                ink = accent;
                fill = accent;
                fill.setAlphaF(0.14);
            }
            break;
        case Button::keep:
            if (m_state.isPermanent()) {
                ink = green;
                fill = green;
                fill.setAlphaF(0.12);
            }
            break;
        case Button::recognizedText:
        case Button::share:
            ink = SystemColors::secondary().current();
            break;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(button.rect, 6, 6);
        const double iconLeft = button.title.isEmpty() ? button.rect.left() + 4.5 : button.rect.left() + 6.5;
        const QRectF icon(iconLeft, button.rect.center().y() - iconPoints / 2, iconPoints, iconPoints);
        painter.drawPixmap(icon.toRect(), SymbolIcons::pixmap(button.icon, iconPoints, ink, devicePixelRatioF()));
        if (!button.title.isEmpty()) {
            painter.setFont(button.button == Button::open ? openFont() : titleFont());
            painter.setPen(ink);
            painter.drawText(QRectF(icon.right() + 3, button.rect.top(), button.rect.right() - icon.right() - 3,
                                    button.rect.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, button.title);
        }
    }
}

std::optional<ScreenshotFloatingThumbnailView::Button>
ScreenshotFloatingThumbnailView::buttonAt(const QPointF& point) const {
    // A point in a gap between buttons gives no button, although it still lies in the row.
    for (const ButtonBox& box : layout().buttons)
        if (box.rect.contains(point)) return box.button;
    return std::nullopt;
}

void ScreenshotFloatingThumbnailView::run(Button button) {
    switch (button) {
    case Button::open: m_actions.openInDefaultApp(); break;
    case Button::copy: m_actions.copyToClipboard(); break;
    case Button::stage: m_actions.toggleStage(); break;
    case Button::keep: m_actions.togglePermanent(); break;
    case Button::recognizedText:
        // Whether the button is shown depends on the number of help texts, not on this value, so
        // it is checked before being dereferenced.
        if (m_state.ocrText()) m_actions.copyOCRText(*m_state.ocrText());
        break;
    case Button::share: m_actions.shareScreenshot(this); break;
    }
}

void ScreenshotFloatingThumbnailView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    m_state.setIsHovered(true);
    // A resting pointer holds the card; leaving it starts a fresh countdown of 3.5 seconds.
    m_controller.cancelDismiss();
}

void ScreenshotFloatingThumbnailView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    m_state.setIsHovered(false);
    // No move event follows once the pointer is outside, so the flag has to be cleared here for
    // the blur to be judged again.
    m_pointerOnPicture = false;
    update();
    m_controller.scheduleDismiss(3.5);
}

void ScreenshotFloatingThumbnailView::mousePressEvent(QMouseEvent* event) {
    m_pressAt = event->position();
    // Leftovers of the previous gesture are cleared before the button check, so a press of another
    // mouse button also ends a swipe.
    m_pressedButton.reset();
    m_swiping = false;
    m_dragging = false;
    m_velocity = 0;
    m_lastMove = event->position();
    m_moveClock.start();
    if (event->button() != Qt::LeftButton) return;
    const Layout box = layout();
    // Tested first because a wide picture reaches under the dismiss square, where a press would
    // otherwise count as one on the picture. It acts on the press itself, without waiting for the
    // release.
    if (box.dismiss.contains(m_pressAt)) {
        m_actions.dismissWithSwipe();
        m_press = Press::none;
    } else if (box.picture.contains(m_pressAt)) {
        m_press = Press::picture;
    } else if (box.row.contains(m_pressAt)) {
        m_press = Press::row;
        // May be empty: a swipe can begin in a gap between buttons, and then the release runs
        // nothing.
        m_pressedButton = buttonAt(m_pressAt);
    } else {
        m_press = Press::none;
    }
}

void ScreenshotFloatingThumbnailView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    const Layout box = layout();
    const bool onPicture = box.picture.contains(at);
    // Repaints only when the pointer crosses the picture's edge, since nothing else painted
    // depends on its position.
    if (onPicture != m_pointerOnPicture) {
        m_pointerOnPicture = onPicture;
        update();
    }
    if (!(event->buttons() & Qt::LeftButton)) return;
    // Two moves within the same millisecond would divide by zero, so at least 1 ms is assumed. The
    // speed covers the last step alone: 12 points in 8 ms is 1500 points per second.
    const double elapsed = std::max<qint64>(1, m_moveClock.restart()) / 1000.0;
    m_velocity = (at.x() - m_lastMove.x()) / elapsed;
    m_lastMove = at;
    const QPointF travel = at - m_pressAt;
    // Travel is the horizontal plus the vertical distance, so 2 right and 2 down already starts
    // the drag; anything less remains a click. The flag stops one press from starting a second
    // drag.
    if (m_press == Press::picture && !m_dragging && travel.manhattanLength() >= 4) {
        m_dragging = true;
        auto* drag = new QDrag(this);
        drag->setMimeData(dragPayload(m_state.image(), m_state.imageURL()));
        drag->setPixmap(QPixmap::fromImage(m_state.image().scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        // Blocks until the drop or a cancel. Clearing the press afterwards keeps a late release
        // from also opening the file.
        drag->exec(Qt::CopyAction);
        m_press = Press::none;
        return;
    }
    // A swipe starts at 10 points in whatever direction, for example 6 across and 8 down, and then
    // stays on, so moving back towards the start still updates the shift.
    if (m_press == Press::row && (m_swiping || std::hypot(travel.x(), travel.y()) >= 10)) {
        m_swiping = true;
        m_actions.swipeChanged(travel.x());
    }
}

void ScreenshotFloatingThumbnailView::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF travel = event->position() - m_pressAt;
    // Checked first, so a swipe that ends on the button where it began does not press it. With a
    // travel of 40 and a speed of 600 points per second, the predicted end is 40 + 150 = 190.
    if (m_swiping) {
        // The predicted end: where the motion would carry on to in a quarter second.
        m_actions.swipeEnded(travel.x(), travel.x() + m_velocity * 0.25);
    } else if (m_press == Press::picture && layout().picture.contains(event->position())) {
        m_actions.openInDefaultApp();
    } else if (m_press == Press::row && m_pressedButton && buttonAt(event->position()) == m_pressedButton) {
        // The release must hit the same button as the press, compared by kind and not by
        // rectangle, since a changed title can move the buttons in between; sliding off a button
        // cancels the click.
        run(*m_pressedButton);
    }
    m_press = Press::none;
    m_swiping = false;
}

void ScreenshotFloatingThumbnailView::contextMenuEvent(QContextMenuEvent* event) {
    if (m_state.image().isNull()) return;
    QMenu menu(this);
    for (const ScreenshotCardActions::MenuEntry& entry : m_actions.contextMenu()) {
        if (entry.separator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(entry.title);
        if (SymbolIcons::has(entry.icon))
            action->setIcon(QIcon(SymbolIcons::pixmap(entry.icon, 14, SystemColors::primary().current(), devicePixelRatioF())));
        // The connection keeps its own copy of the callable, so it does not depend on the entry
        // outliving the loop.
        connect(action, &QAction::triggered, this, entry.run);
    }
    menu.exec(event->globalPos());
}

bool ScreenshotFloatingThumbnailView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const Layout box = layout();
        QString text;
        if (box.dismiss.contains(help->pos())) text = tr("Dismiss thumbnail");
        for (const ButtonBox& button : box.buttons)
            if (button.rect.contains(help->pos())) text = button.help;
        // A gap or the bare card hides a tooltip left over from a button. Returning true ends the
        // handling here, so the widget's own tooltip code does not run.
        if (text.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

QMimeData* ScreenshotFloatingThumbnailView::dragPayload(const QImage& picture, const QString& path) {
    // The caller owns the result; a drag takes it over. A missing path or picture, or a failed PNG
    // encoding, just leaves that format out.
    auto* data = new QMimeData;
    if (!path.isEmpty()) data->setUrls({QUrl::fromLocalFile(path)});
    if (!picture.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (picture.save(&buffer, "PNG")) data->setData(QStringLiteral("image/png"), png);
    }
    return data;
}
