/*
 * Draws one recent file as a card, with a thumbnail tile, name and age, and turns mouse input on
 * it into opening, dragging or one of the hover buttons. Hover state decides which buttons exist,
 * and painting, hit testing and tooltips share the same list and rectangles, so they stay in step.
 * A press is remembered and settled later, as a drag by the move handler or as a click by the
 * release handler. The privacy shield affects the shown name, the picture and the copying, and its
 * changes trigger a repaint. Text recognition is detached from the card and may finish after it is
 * gone.
 */
#include "companion/MenuBarCard.h"

#include "Platform/PathText.h"
#include "companion/MenuBarCardAccessible.h"
#include "components/AppTypography.h"
#include "components/OffGuiThread.h"
#include "components/StringTable.h"
#include "components/Surfaces.h"
#include "components/SymbolIcons.h"
#include "components/Thumbnails.h"
#include "components/ToastManager.h"
#include "extract/OCR.h"
#include "fileinfo/FileIdentityCard.h"
#include "components/FileDragSource.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolTip>
#include <QUrl>

namespace {

// These fonts serve both sizeHint() and the painting, so the measured rows and the drawn ones have
// the same heights.
QFont nameFont() { return AppTypography::system(10.5, QFont::Medium); }
QFont ageFont() { return AppTypography::system(10, QFont::Normal, AppTypography::Design::standard, true); }
QFont badgeFont() { return AppTypography::system(9.5, QFont::DemiBold); }

constexpr double rowGap = 4;
constexpr double buttonGap = 4;
constexpr double buttonInset = 3;

} // namespace

MenuBarCard::MenuBarCard(const QString& path, const QString& name, const QDateTime& modified, double cardWidth,
                         Face face, std::function<void()> onOpen, std::function<void()> onReveal, Services services,
                         QWidget* parent)
    : QWidget(parent), m_path(path), m_name(name), m_modified(modified), m_cardWidth(cardWidth),
      m_face(std::move(face)), m_onOpen(std::move(onOpen)), m_onReveal(std::move(onReveal)),
      m_services(std::move(services))
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // The size is fixed once here, from the card width and the font heights at this moment.
    setFixedSize(sizeHint());
    setToolTip(StringTable::localized(
        QStringLiteral("Click to open, use the folder button to reveal in Finder, or drag to export")));
    // The four signals have the same signature, so one loop can connect them all to the same slot.
    const PrivacyShieldStore* store = &shield();
    for (auto signal : {&PrivacyShieldStore::isActiveChanged, &PrivacyShieldStore::blurThumbnailsChanged,
                        &PrivacyShieldStore::hideVisualSearchPreviewsChanged, &PrivacyShieldStore::maskTitlesChanged})
        connect(store, signal, this, &MenuBarCard::shieldChanged);
    MenuBarCardAccessible::install();
    setAccessibleName(shownName());
    // A picture already in memory is drawn in the first frame.
    if (m_services.loadsThumbnails)
        setThumbnail(Thumbnails::shared().cached(m_path, thumbnailSide, qApp->devicePixelRatio()));
}

MenuBarCard::~MenuBarCard()
{
    // Stops a load that is still running, as nobody is left to show its picture.
    if (m_load) m_load->cancel();
}

// Whole units are rounded down: 3599 seconds give 59 minutes, 86399 give 23 hours and 90000 give 1
// day. A date in the future has negative seconds and counts as just now.
QString MenuBarCard::timeAgo(const QDateTime& date, const QDateTime& now)
{
    const qint64 seconds = date.secsTo(now);
    if (seconds <= 59) return StringTable::localized(QStringLiteral("Just now"));
    if (seconds <= 3599) return StringTable::formatted(QStringLiteral("%lldm ago"), {seconds / 60});
    if (seconds >= 86400) return StringTable::formatted(QStringLiteral("%lldd ago"), {seconds / 86400});
    return StringTable::formatted(QStringLiteral("%lldh ago"), {seconds / 3600});
}

// An extension of one to four characters is shown in capitals, so "photo.jpeg" gives JPEG. A
// longer or missing one, as in "notes.markdown", gives the fallback.
QString MenuBarCard::badge(const QString& path, const QString& fallback)
{
    const QString extension = PathText::extensionOf(PathText::lastComponent(path)).toUpper();
    return !extension.isEmpty() && extension.size() < 5 ? extension : fallback;
}

QString MenuBarCard::symbol(Button button)
{
    switch (button) {
    case Button::recognisedText: return QStringLiteral("text.viewfinder");
    case Button::copyFile: return QStringLiteral("doc.on.doc");
    case Button::reveal: return QStringLiteral("folder");
    }
    return {};
}

QString MenuBarCard::tooltip(Button button)
{
    switch (button) {
    case Button::recognisedText: return StringTable::localized(QStringLiteral("Copy recognized text (OCR) to clipboard"));
    case Button::copyFile: return StringTable::localized(QStringLiteral("Copy to Clipboard"));
    case Button::reveal: return StringTable::localized(QStringLiteral("Reveal in Finder"));
    }
    return {};
}

// A store passed in with the services takes the place of the shared one. Everything in the card
// asks through here, so name, blur and clipboard follow the same store.
PrivacyShieldStore& MenuBarCard::shield() const
{
    return m_services.shield ? *m_services.shield : PrivacyShieldStore::shared();
}

ToastManager& MenuBarCard::toasts() const
{
    return m_services.toasts ? *m_services.toasts : ToastManager::shared();
}

QString MenuBarCard::shownName() const
{
    return FileIdentityCard::shownName(m_name, shield().isActive(), shield().maskTitles());
}

// Either of the two picture settings is enough, but neither counts while the shield is inactive.
bool MenuBarCard::blursThumbnail() const
{
    const PrivacyShieldStore& store = shield();
    return store.isActive() && (store.blurThumbnails() || store.hideVisualSearchPreviews());
}

// Drops the blurred copy, which the next paint makes again if it is still wanted. The accessible
// name is set again because masking may have changed it.
void MenuBarCard::shieldChanged()
{
    m_blurred = QImage();
    setAccessibleName(shownName());
    update();
}

// Without hover there are no buttons to draw or to hit, so a click in their place opens the file.
QList<MenuBarCard::Button> MenuBarCard::visibleButtons() const
{
    return m_hovered ? m_face.buttons : QList<Button>{};
}

QRectF MenuBarCard::tileRect() const { return {padding, padding, m_cardWidth, tileHeight}; }

// Buttons run from left to right along the bottom edge of the tile. Each starts one diameter plus
// the gap after the one before it.
QRectF MenuBarCard::buttonRect(int index) const
{
    const QRectF tile = tileRect();
    return {tile.left() + buttonInset + index * (buttonDiameter + buttonGap),
            tile.bottom() - buttonInset - buttonDiameter, buttonDiameter, buttonDiameter};
}

std::optional<int> MenuBarCard::buttonAt(const QPointF& position) const
{
    const QList<Button> buttons = visibleButtons();
    for (int i = 0; i < buttons.size(); ++i)
        if (buttonRect(i).contains(position)) return i;
    return std::nullopt;
}

void MenuBarCard::setHovered(bool hovered)
{
    if (m_hovered == hovered) return;
    m_hovered = hovered;
    update();
}

void MenuBarCard::setThumbnail(const QImage& image)
{
    // A null image means nothing was cached or loaded; the placeholder, or the picture already
    // shown, stays.
    if (image.isNull()) return;
    m_thumbnail = image;
    // The blurred copy belongs to the old picture and would otherwise be drawn in place of the new
    // one.
    m_blurred = QImage();
    update();
}

// Adds up the same rows and gaps that paintEvent() lays out, so a change to one must be made in
// the other. Rounding up keeps fractional font heights from being cut off.
QSize MenuBarCard::sizeHint() const
{
    const double height = padding + tileHeight + rowGap + QFontMetricsF(nameFont()).height() + rowGap
                        + QFontMetricsF(ageFont()).height() + padding;
    return {int(std::ceil(m_cardWidth + 2 * padding)), int(std::ceil(height))};
}

void MenuBarCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Loading waits until the card is first shown. m_load stays set afterwards, so hiding and
    // showing the card again does not start a second load.
    if (!m_thumbnail.isNull() || m_load || !m_services.loadsThumbnails) return;
    // The callback may arrive after the card is deleted; the guarded pointer is then null and the
    // image is dropped.
    QPointer<MenuBarCard> guard(this);
    m_load = Thumbnails::shared().load(m_path, thumbnailSide, devicePixelRatioF(), [guard](const QImage& image) {
        if (guard) guard->setThumbnail(image);
    });
}

void MenuBarCard::paintTile(QPainter& painter, const QRectF& tile) const
{
    QPainterPath shape;
    shape.addRoundedRect(tile, 6, 6);
    // The clip to the rounded shape holds for picture, badge and buttons, and is lifted before the
    // outline is drawn.
    painter.save();
    painter.setClipPath(shape);
    if (!m_thumbnail.isNull()) {
        QImage picture = m_thumbnail;
        if (blursThumbnail()) {
            // The blur is computed on the first paint that needs it and then kept, so hovering
            // does not repeat it.
            if (m_blurred.isNull()) m_blurred = VisualEffectBlur::blurred(m_thumbnail, 12);
            picture = m_blurred;
        }
        // Fills the tile with the aspect ratio kept; the overflow is clipped.
        const QSizeF size = QSizeF(picture.size()).scaled(tile.size(), Qt::KeepAspectRatioByExpanding);
        // A 200 by 100 picture on a 100 by 80 tile is scaled to 160 by 80 and centred, which cuts
        // 30 from each side.
        painter.drawImage(QRectF(tile.center() - QPointF(size.width() / 2, size.height() / 2), size), picture);
    } else {
        painter.fillRect(tile, SystemColors::primary().withAlpha(0.04).current());
        const QPixmap icon = SymbolIcons::pixmap(m_face.placeholderSymbol, 16,
                                                 m_face.placeholderColour.withAlpha(0.75).current(), devicePixelRatioF());
        // Moving back by 8, half the icon's size of 16, centres it on the tile.
        painter.drawPixmap(QPointF(tile.center().x() - 8, tile.center().y() - 8), icon);
    }

    // The badge: a small capsule inset 3 points from the top-right corner.
    const QString text = badgeText();
    painter.setFont(badgeFont());
    const QFontMetricsF badgeMetrics(badgeFont());
    // The 9 added to the text width is the padding of both sides together. The left edge is
    // computed from the right, so a longer text grows inwards.
    const QRectF badge(tile.right() - 3 - (badgeMetrics.horizontalAdvance(text) + 9), tile.top() + 3,
                       badgeMetrics.horizontalAdvance(text) + 9, badgeMetrics.height() + 3);
    painter.setPen(QPen(SystemColors::primary().withAlpha(0.1).current(), 0.5));
    painter.setBrush(SystemColors::controlBackground().withAlpha(0.78).current());
    painter.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
    painter.setPen(SystemColors::primary().current());
    painter.drawText(badge, Qt::AlignCenter, text);

    const QList<Button> buttons = visibleButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        const QRectF circle = buttonRect(i);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, int(255 * 0.75)));
        painter.drawEllipse(circle);
        painter.drawPixmap(circle.topLeft() + QPointF(4, 4),
                           SymbolIcons::pixmap(symbol(buttons[i]), 9, Qt::white, devicePixelRatioF()));
    }
    painter.restore();

    painter.setBrush(Qt::NoBrush);
    if (m_hovered) {
        painter.setPen(QPen(SystemColors::accent().current(), 1.5));
        // The rectangle shrinks by half the pen's width, 0.75 for a pen of 1.5, so the whole
        // stroke lies inside the tile. The thin outline below does the same with 0.25.
        painter.drawRoundedRect(tile.adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
    } else {
        painter.setPen(QPen(SystemColors::primary().withAlpha(0.08).current(), 0.5));
        painter.drawRoundedRect(tile.adjusted(0.25, 0.25, -0.25, -0.25), 6, 6);
    }
}

void MenuBarCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(SystemColors::controlBackground().withAlpha(m_hovered ? 0.5 : 0.2).current());
    painter.drawRoundedRect(QRectF(rect()), 7, 7);

    const QRectF tile = tileRect();
    paintTile(painter, tile);

    const QFontMetricsF nameMetrics(nameFont());
    const QRectF nameRow(tile.left(), tile.bottom() + rowGap, m_cardWidth, nameMetrics.height());
    painter.setFont(nameFont());
    painter.setPen(SystemColors::primary().current());
    // Cutting in the middle keeps the end of a long name, and with it the extension, readable.
    painter.drawText(nameRow, Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(shownName(), Qt::ElideMiddle, m_cardWidth));

    const QRectF ageRow(tile.left(), nameRow.bottom() + rowGap, m_cardWidth, QFontMetricsF(ageFont()).height());
    painter.setFont(ageFont());
    painter.setPen(SystemColors::secondary().current());
    painter.drawText(ageRow, Qt::AlignLeft | Qt::AlignVCenter, timeAgo(m_modified));
}

void MenuBarCard::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void MenuBarCard::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void MenuBarCard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_pressedAt = event->position().toPoint();
    // The button is fixed at the press, so the release can check that it ends on the same one.
    m_pressedButton = buttonAt(event->position());
    m_dragged = false;
}

void MenuBarCard::mouseMoveEvent(QMouseEvent* event)
{
    // Catches up when the pointer moves over the card without an enter event having set the hover
    // state.
    if (!m_hovered && rect().contains(event->position().toPoint())) setHovered(true);
    // A press that began on a button never turns into a file drag, however far the pointer moves.
    if (!m_pressedAt || m_dragged || m_pressedButton) return;
    // The distance is the horizontal and vertical way added up: with a threshold of 10, moving 6
    // across and 4 down is still a click.
    if ((event->position().toPoint() - *m_pressedAt).manhattanLength() <= QApplication::startDragDistance()) return;
    m_dragged = true;
    // The press is forgotten before the drag starts, so a release that follows it cannot open the
    // file as well.
    m_pressedAt.reset();
    FileDragSource::start(this, {m_path});
}

void MenuBarCard::mouseReleaseEvent(QMouseEvent* event)
{
    // A release without a remembered press, for example after a drag, is left to the base class.
    if (event->button() != Qt::LeftButton || !m_pressedAt) return QWidget::mouseReleaseEvent(event);
    m_pressedAt.reset();
    // Takes the button and clears it in one step, so the early return below leaves no old press
    // behind.
    const std::optional<int> pressed = std::exchange(m_pressedButton, std::nullopt);
    if (m_dragged || !rect().contains(event->position().toPoint())) return;
    // A click on a button runs only that button.
    if (pressed) {
        // The release must hit the button that was pressed. Sliding off it cancels the click, and
        // the card does not open either.
        if (buttonAt(event->position()) == pressed) trigger(visibleButtons().at(*pressed));
        return;
    }
    open();
}

void MenuBarCard::open()
{
    if (m_onOpen) m_onOpen();
}

// A button under the pointer shows its own tooltip; elsewhere the base class shows the card's. The
// rectangle passed along makes the tip vanish once the pointer leaves that button.
bool MenuBarCard::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const auto index = buttonAt(help->pos())) {
            QToolTip::showText(help->globalPos(), tooltip(visibleButtons().at(*index)), this,
                               buttonRect(*index).toRect());
            return true;
        }
    }
    return QWidget::event(event);
}

void MenuBarCard::trigger(Button button)
{
    switch (button) {
    case Button::recognisedText: copyRecognisedText(); break;
    case Button::copyFile: copyFile(); break;
    case Button::reveal:
        // The reveal action may be empty; the button then does nothing.
        if (m_onReveal) m_onReveal();
        break;
    }
}

void MenuBarCard::copyFile()
{
    // Through the safe clipboard, so the shield's markers keep the file out
    // of clipboard managers while it asks for that.
    SafeClipboard::copy(QList<PasteboardObject>{QUrl::fromLocalFile(m_path)}, shield().isActive(),
                        m_services.pasteboard, &shield());
    // The message uses the shown name, so a title masked by the shield is not spelled out in the
    // toast.
    toasts().show(StringTable::formatted(QStringLiteral("Copied %@"), {shownName()}), QStringLiteral("doc.on.doc"));
}

void MenuBarCard::copyRecognisedText()
{
    // Everything the finish needs is captured by value: the extraction runs
    // to its end and reports even when the card and the panel are gone.
    std::function<QString(const QString&)> recognise =
        m_services.recognise ? m_services.recognise : [](const QString& path) { return OCR::textOfImageAt(path); };
    // The path is copied into a local so that the work does not touch the card through its member.
    const QString path = m_path;
    Pasteboard* pasteboard = m_services.pasteboard;
    // The store, the toasts and the pasteboard are captured as plain pointers. Services passed in
    // must therefore outlive the extraction, not just the card.
    PrivacyShieldStore* store = &shield();
    ToastManager* presenter = &toasts();
    // The toast presenter, not the card, is the context of the run, so closing the panel does not
    // take the result away.
    OffGuiThread::run<QString>(
        presenter, [recognise, path] { return recognise(path).trimmed(); },
        [pasteboard, store, presenter](const QString& text) {
            // The text was trimmed before, so a result of only spaces and line breaks counts as no
            // text and leaves the clipboard as it was.
            if (text.isEmpty()) {
                presenter->show(StringTable::localized(QStringLiteral("No text detected")), QStringLiteral("text.viewfinder"));
                return;
            }
            // The shield is asked now, not at the click, so switching it on during the extraction
            // still applies to this copy.
            SafeClipboard::copy(text, store->isActive(), pasteboard, store);
            presenter->show(StringTable::formatted(QStringLiteral("Extracted %lld characters"), {qint64(text.size())}),
                            QStringLiteral("doc.on.clipboard"));
        });
}
