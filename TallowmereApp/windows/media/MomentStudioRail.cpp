/*
 * Shows the staged clips as a row of cards that scrolls across, with an Add tile beside it. The
 * cards hold no clip data: they read it from the shared MomentStudioState by their index, and
 * clicks, moves, removals and hovering go back to that state. Its changed signal then reaches the
 * rail, which either repaints the cards or schedules a rebuild of the whole row. A card's index is
 * fixed when it is built, so a change to the staged clips must end in a rebuild. Rebuilds run from
 * the event loop, so between the change and the rebuild an old card may point past the end of the
 * list.
 */
#include "media/MomentStudioRail.h"

#include "Platform/StringTable.h"
#include "components/AppTypography.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"
#include "components/TactileButton.h"
#include "documents/FCPXMLExporter.h"
#include "media/MomentStudioLook.h"
#include "media/MomentStudioState.h"
#include "files/FileDragArea.h"
#include "files/FileMenuActions.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

using namespace MomentStudioLook;
using StringTable::localized;

namespace {

// The active name is heavier and so wider. nameWidth() measures with the active weight in both
// cases, which keeps a card's width the same when it is selected.
QFont nameFont(bool active) { return AppTypography::system(12, active ? QFont::DemiBold : QFont::Medium); }
QFont rangeFont() { return AppTypography::system(10, QFont::Normal, AppTypography::Design::standard, true); }

} // namespace

// The index must be valid here, because the clip is read without a bounds check. Name, file path
// and button states are taken once, and a later change to the stage reaches them only through a
// new card.
MomentStudioClipCard::MomentStudioClipCard(MomentStudioState& state, QUuid clipID, int index, QWidget* parent)
    : QWidget(parent), m_state(state), m_id(clipID), m_index(index), m_drag(new FileDragArea(this))
{
    setObjectName(QStringLiteral("momentStudioClipCard"));
    setFixedHeight(height);
    setAttribute(Qt::WA_Hover);
    const TimelineClip& clip = m_state.stagedClips()[index];
    m_drag->url = clip.fileURL.toLocalFile();
    m_drag->openTitle = localized(QStringLiteral("Reveal in Finder"));
    m_drag->suppliesMenu = true;
    m_drag->onClick = [this] { m_state.selectClip(m_index, true); };
    m_drag->onOpen = [this] { reveal(); };

    const QString name = clip.fileName;
    // The move buttons exist only for a stitched reel of two or more clips. Otherwise both
    // pointers stay unset, and resizeEvent() tests them before placing anything.
    if (showsMoveButtons()) {
        // Capturing the name by reference is fine because this lambda runs only inside the
        // constructor. The painter and click lambdas outlive it and capture just values and the
        // card.
        const auto moveButton = [this, &name](bool earlier) {
            auto* button = new TactileButton(QSize(24, 28), std::nullopt, {}, this);
            button->setShape(TactileButton::Shape::rectangle);
            // With three clips, card 0 can't move earlier and card 2 can't move later. The result
            // is stored in the painter too, and stays right because a changed clip list brings new
            // cards.
            const bool possible = earlier ? m_index > 0 : m_index < int(m_state.stagedClips().size()) - 1;
            button->setEnabled(possible);
            button->setToolTip(earlier ? QStringLiteral("Move clip earlier") : QStringLiteral("Move clip later"));
            button->setAccessibleName(QStringLiteral("Move %1 %2").arg(name, earlier ? "earlier" : "later"));
            // The look follows the hover and active state of the whole card, not of the button
            // itself. That is why the rail has to repaint the buttons along with their card.
            button->setPainter([this, earlier, possible](QPainter& painter, const QRectF& rect, bool) {
                const bool lit = isHovered() || isActive();
                if (lit && possible) roundedBox(painter, rect, 6, color(SystemColors::primary(), 0.06));
                painter.setOpacity(!possible ? 0.28 : lit ? 0.95 : 0.60);
                symbol(painter, earlier ? "chevron.left" : "chevron.right", rect, 10, color(SystemColors::secondary()));
            });
            connect(button, &QAbstractButton::clicked, this, [this, earlier] { m_state.moveClip(m_index, earlier ? -1 : 1); });
            return button;
        };
        m_earlier = moveButton(true);
        m_later = moveButton(false);
    }
    m_remove = new TactileButton(QSize(26, 26), std::nullopt, [this](QPainter& painter, const QRectF& rect, bool) {
        painter.setOpacity(isHovered() || isActive() ? 1.0 : 0.68);
        // The visible circle is 20 wide, centred in a button of 26, so the clickable area is
        // larger than the drawing.
        const QRectF circle(rect.center() - QPointF(10, 10), QSizeF(20, 20));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color(SystemColors::primary(), isHovered() ? 0.12 : 0.06));
        painter.drawEllipse(circle);
        symbol(painter, "xmark", circle, 10, color(SystemColors::secondary()));
    }, this);
    m_remove->setShape(TactileButton::Shape::circle);
    m_remove->setToolTip(QStringLiteral("Remove clip from stage"));
    m_remove->setAccessibleName(QStringLiteral("Remove %1").arg(name));
    connect(m_remove, &QAbstractButton::clicked, this, [this] { m_state.removeClip(m_index); });
    setAccessibleName(name);
}

// Active is decided by position but hover by the clip's id, so the hover mark stays with its clip
// when the order changes.
bool MomentStudioClipCard::isActive() const { return m_index == m_state.activeClipIndex(); }
bool MomentStudioClipCard::isHovered() const { return m_state.hoveredClipID() == m_id; }
bool MomentStudioClipCard::isAudio() const
{
    // value() with a stand-by clip whose URL is empty avoids reading past the end when the list
    // has shrunk and this card still waits to be replaced.
    return FCPXMLExporter::isAudioOnly(m_state.stagedClips().value(m_index, TimelineClip({}, {}, {}, 0, 1)).fileURL);
}
bool MomentStudioClipCard::showsBadge() const { return m_state.batchMode() == BatchAssemblyMode::stitchedReel; }
bool MomentStudioClipCard::showsMoveButtons() const
{
    return showsBadge() && m_state.stagedClips().size() >= 2;
}

QString MomentStudioClipCard::rangeText() const
{
    // The card may outlive its clip for one turn of the event loop; it then has no range to show.
    if (m_index >= m_state.stagedClips().size()) return {};
    const TimelineClip& clip = m_state.stagedClips()[m_index];
    return MomentStudioMath::formatTimecode(clip.startTime) + QStringLiteral(" \u2013 ") +
           MomentStudioMath::formatTimecode(clip.endTime);
}

int MomentStudioClipCard::nameWidth() const
{
    if (m_index >= m_state.stagedClips().size()) return 0;
    // Both lines are rounded up with one pixel to spare, so rounding can't clip the text. The
    // wider line sets the width up to nameWidthLimit, and a longer name is elided when painted.
    const int name = int(std::ceil(QFontMetricsF(nameFont(true)).horizontalAdvance(m_state.stagedClips()[m_index].fileName))) + 1;
    const int range = int(std::ceil(QFontMetricsF(rangeFont()).horizontalAdvance(rangeText()))) + 1;
    return std::min(std::max(name, range), nameWidthLimit);
}

QSize MomentStudioClipCard::sizeHint() const
{
    // Must add up to the positions set in resizeEvent(). With a text width of 100 the card is 158
    // + 34 = 192 wide, or 248 with the move buttons, which add 56.
    int width = 8 + 36 + 8 + nameWidth() + 6;
    if (showsMoveButtons()) width += 24 + 2 + 24 + 6;
    width += 26 + 8;
    return {width, height};
}

// Tile and text without the buttons: this is the area the drag area covers for clicking and
// dragging.
QRectF MomentStudioClipCard::mediaRect() const { return QRectF(8, 0, 36 + 8 + nameWidth(), height); }

void MomentStudioClipCard::resizeEvent(QResizeEvent*)
{
    const QRectF media = mediaRect();
    m_drag->setGeometry(media.toRect());
    // For a text width of 100 the media area ends at 152, so the move buttons stand at 158 and 184
    // and the remove button at 214. Its 26 plus the margin of 8 reach the 248 of sizeHint().
    int x = int(media.right()) + 6;
    if (m_earlier && m_later) {
        m_earlier->move(x, (height - 28) / 2);
        m_later->move(x + 26, (height - 28) / 2);
        x += 50 + 6;
    }
    m_remove->move(x, (height - 26) / 2);
}

// The card repaints for hover only when the state reports hoveredClipID as changed and the rail
// updates the cards.
void MomentStudioClipCard::enterEvent(QEnterEvent*) { m_state.hoverEntered(m_id); }
void MomentStudioClipCard::leaveEvent(QEvent*) { m_state.hoverLeft(m_id); }

void MomentStudioClipCard::paintEvent(QPaintEvent*)
{
    // A paint can arrive after the clip was removed and before the rebuild; there is nothing left
    // to draw then.
    if (m_index >= m_state.stagedClips().size()) return;
    const TimelineClip& clip = m_state.stagedClips()[m_index];
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool active = isActive();
    const bool hovered = isHovered();
    const QRectF card = QRectF(rect());
    if (active) roundedBox(painter, card, 8, color(SystemColors::primary(), 0.06), color(SystemColors::accent()), 1.5);
    else
        roundedBox(painter, card, 8, color(SystemColors::controlBackground(), 0.55),
                   color(SystemColors::primary(), hovered ? 0.14 : 0.08), 0.5);

    const QRectF tile(8, (height - 36) / 2.0, 36, 36);
    // Sound is tested first, so an audio clip shows the waveform whether or not it has a
    // thumbnail. The film symbol stands in until a picture for this clip id is found.
    if (isAudio()) {
        roundedBox(painter, tile, 6, color(SystemColors::accent(), active ? 0.16 : 0.10));
        symbol(painter, "waveform", tile, 15, color(SystemColors::accent()));
    } else if (const auto found = m_state.clipThumbnails().constFind(m_id); found != m_state.clipThumbnails().constEnd()) {
        // The rounded clip must be undone by restore(), or the badge, which sticks out of the
        // tile, and the text beside it would be cut away.
        painter.save();
        QPainterPath shape;
        shape.addRoundedRect(tile, 6, 6);
        painter.setClipPath(shape);
        const QImage& picture = *found;
        // The picture fills the tile and its excess is cut evenly. One of 1920 × 1080 scales to 64
        // × 36 for the 36 × 36 tile and loses 14 on the left and on the right.
        const QSizeF scaled = QSizeF(picture.size()).scaled(tile.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(tile.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), picture);
        painter.restore();
    } else {
        roundedBox(painter, tile, 6, color(SystemColors::primary(), 0.08));
        symbol(painter, "film", tile, 13, color(SystemColors::secondary()));
    }
    // The badge gives the clip's place in the reel counted from 1, so index 0 shows "1". It starts
    // 3 outside the tile's top left corner and grows with the digits.
    if (showsBadge()) {
        const QFont badgeFont = AppTypography::system(10, QFont::Bold, AppTypography::Design::standard, true);
        const QString number = QString::number(m_index + 1);
        const QFontMetricsF metrics(badgeFont);
        const QSizeF size(metrics.horizontalAdvance(number) + 8, metrics.height() + 2);
        const QRectF badge(QPointF(tile.left() - 3, tile.top() - 3), size);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color(SystemColors::accent()));
        painter.drawRoundedRect(badge, size.height() / 2, size.height() / 2);
        painter.setPen(Qt::white);
        painter.setFont(badgeFont);
        painter.drawText(badge, Qt::AlignCenter, number);
    }
    const double textX = tile.right() + 8;
    const int width = nameWidth();
    const QFont name = nameFont(active);
    const QFontMetricsF nameMetrics(name);
    const QFontMetricsF rangeMetrics(rangeFont());
    // The two lines and the gap of 2 between them are centred in the card as one block.
    const double blockHeight = nameMetrics.height() + 2 + rangeMetrics.height();
    const double top = (height - blockHeight) / 2;
    painter.setFont(name);
    painter.setPen(color(SystemColors::primary()));
    // Eliding in the middle keeps the start of the name and its extension readable.
    painter.drawText(QRectF(textX, top, width, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(clip.fileName, Qt::ElideMiddle, width));
    painter.setFont(rangeFont());
    painter.setPen(color(SystemColors::secondary()));
    // The range isn't elided, so its box is 20 wider than the measured text.
    painter.drawText(QRectF(textX, top + nameMetrics.height() + 2, width + 20, rangeMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, rangeText());
}

void MomentStudioClipCard::reveal() const
{
    if (m_index >= m_state.stagedClips().size()) return;
    FileMenuActions actions;
    actions.reveal({m_state.stagedClips()[m_index].fileURL.toLocalFile()});
}

// The actions capture the state, the index and the path by value and never the card itself. The
// state must outlive the menu.
QMenu* MomentStudioClipCard::makeContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const int index = m_index;
    MomentStudioState* state = &m_state;
    menu->addAction(SymbolIcons::pixmap("checkmark.circle", 14, color(SystemColors::primary())),
                    QStringLiteral("Select Clip"), menu, [state, index] { state->selectClip(index, true); });
    const int count = int(m_state.stagedClips().size());
    // Moving is offered in either batch mode here, while the buttons on the card appear only for a
    // stitched reel. With two clips, the first can only move later and the second only earlier.
    if (count >= 2) {
        menu->addSeparator();
        QAction* earlier = menu->addAction(SymbolIcons::pixmap("arrow.left", 14, color(SystemColors::primary())),
                                           QStringLiteral("Move Earlier"), menu, [state, index] { state->moveClip(index, -1); });
        earlier->setEnabled(index > 0);
        QAction* later = menu->addAction(SymbolIcons::pixmap("arrow.right", 14, color(SystemColors::primary())),
                                         QStringLiteral("Move Later"), menu, [state, index] { state->moveClip(index, 1); });
        later->setEnabled(index < count - 1);
    }
    menu->addSeparator();
    const QString path = m_state.stagedClips()[index].fileURL.toLocalFile();
    menu->addAction(SymbolIcons::pixmap("folder", 14, color(SystemColors::primary())),
                    localized(QStringLiteral("Reveal in Finder")), menu, [path] {
                        FileMenuActions actions;
                        actions.reveal({path});
                    });
    menu->addAction(SymbolIcons::pixmap("trash", 14, color(SystemColors::red())), QStringLiteral("Remove Clip"), menu,
                    [state, index] { state->removeClip(index); });
    return menu;
}

void MomentStudioClipCard::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeContextMenu(this);
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// The cards' host is created without a parent; setWidget() below hands it to the scroll area,
// which then owns it.
MomentStudioRail::MomentStudioRail(MomentStudioState& state, std::function<void()> openMediaPicker, QWidget* parent)
    : QWidget(parent), m_state(state), m_openMediaPicker(std::move(openMediaPicker)), m_strip(new QScrollArea(this)),
      m_cardsHost(new QWidget), m_row(new QHBoxLayout(m_cardsHost))
{
    setObjectName(QStringLiteral("momentStudioRail"));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    // As wide as its cards while the page has room, narrower (scrolling)
    // when it has not, so the Add tile beside it is never pushed out.
    m_strip->setObjectName(QStringLiteral("momentStudioClipStrip"));
    m_strip->setFrameShape(QFrame::NoFrame);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The host fills the viewport but isn't made narrower than its fixed-width cards need. That
    // surplus is what gives the hidden horizontal bar a range to scroll.
    m_strip->setWidgetResizable(true);
    m_strip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_strip->viewport()->setAutoFillBackground(false);
    m_strip->setStyleSheet(QStringLiteral(
        "QScrollArea#momentStudioClipStrip, QScrollArea#momentStudioClipStrip > QWidget#qt_scrollarea_viewport,"
        " QWidget#momentStudioClipCards { background: transparent; }"));
    // For the layout check: the strip has no bar, its wheel scrolls it across.
    m_strip->setProperty("wheelScrollsAcross", true);
    // Wheel events over the cards arrive at the viewport, so the filter sits there and not on the
    // scroll area.
    m_strip->viewport()->installEventFilter(this);
    m_cardsHost->setObjectName(QStringLiteral("momentStudioClipCards"));
    m_cardsHost->setAutoFillBackground(false);
    m_row->setContentsMargins(0, 2, 0, 2);
    m_row->setSpacing(8);
    m_strip->setWidget(m_cardsHost);
    line->addWidget(m_strip, 1);
    m_add = new TactileButton(QSize(52, 52), std::nullopt, [](QPainter& painter, const QRectF& rect, bool) {
        roundedBox(painter, rect, 8, color(SystemColors::primary(), 0.04), color(SystemColors::primary(), 0.08), 0.5);
        const QColor ink = color(SystemColors::secondary());
        const QFont word = AppTypography::system(10, QFont::Medium);
        const double wordHeight = QFontMetricsF(word).height();
        // Symbol, gap and word are centred as one block of 13 + 4 + the word's height, and so the
        // word starts 17 below the block's top.
        const double top = rect.center().y() - (13 + 4 + wordHeight) / 2;
        symbol(painter, "plus", QRectF(rect.left(), top, rect.width(), 13), 13, ink);
        painter.setFont(word);
        painter.setPen(ink);
        painter.drawText(QRectF(rect.left(), top + 17, rect.width(), wordHeight), Qt::AlignCenter, QStringLiteral("Add"));
    }, this);
    m_add->setShape(TactileButton::Shape::rectangle);
    m_add->setToolTip(localized(QStringLiteral("Stage another video or audio file (⌘O)")));
    m_add->setAccessibleName(QStringLiteral("Add"));
    connect(m_add, &QAbstractButton::clicked, this, [this] {
        if (m_openMediaPicker) m_openMediaPicker();
    });
    line->addWidget(m_add, 0, Qt::AlignVCenter);
    line->addStretch(0);
    // Staged clips and batch mode decide which cards, badges and buttons exist and how wide they
    // are, so they need a rebuild. The active clip, hover and thumbnails change only the drawing.
    connect(&m_state, &MomentStudioState::changed, this, [this](MomentStudioState::Field field) {
        using F = MomentStudioState::Field;
        if (field == F::stagedClips || field == F::batchMode) scheduleRebuild();
        else if (field == F::activeClipIndex || field == F::hoveredClipID || field == F::clipThumbnails) {
            if (field == F::activeClipIndex) showActiveCard();
            // The buttons are updated explicitly because their painters read the card's hover and
            // active state.
            for (const auto& card : m_cards)
                if (card) {
                    card->update();
                    for (auto* child : card->findChildren<TactileButton*>()) child->update();
                }
        }
    });
    // An appearance change rebuilds the cards too, and goes through the same deferred path as a
    // change of the stage.
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] { scheduleRebuild(); });
    rebuild();
}

void MomentStudioRail::scheduleRebuild()
{
    // Several changes in one turn of the event loop, such as clips and batch mode together, lead
    // to a single rebuild.
    if (m_rebuildPending) return;
    m_rebuildPending = true;
    // Never under the card whose click changed the stage.
    QTimer::singleShot(0, this, [this] { rebuild(); });
}

void MomentStudioRail::rebuild()
{
    // Cleared first, so a change reported while the cards are being built schedules another
    // rebuild instead of being lost.
    m_rebuildPending = false;
    // Where each clip's card stood: after a reorder the cards ease from there
    // to their new places.
    QHash<QUuid, QPoint> placed;
    QList<QUuid> before;
    for (const auto& card : m_cards)
        if (card) {
            // This is where the card stands now, even in the middle of a slide, so a second quick
            // reorder continues from the visible place.
            placed.insert(card->clipID(), card->pos());
            before << card->clipID();
            // deleteLater() removes the card only later. Until then it must be out of the layout
            // and hidden, or it would still count in the row's width and show beside its
            // successor.
            m_row->removeWidget(card);
            card->hide();
            card->deleteLater();
        }
    m_cards.clear();
    QList<QUuid> after;
    // Cards are added in the order of the staged clips, so a position in m_cards equals the clip's
    // index. showActiveCard() depends on that.
    for (int i = 0; i < m_state.stagedClips().size(); ++i) {
        auto* card = new MomentStudioClipCard(m_state, m_state.stagedClips()[i].id, i, m_cardsHost);
        card->setFixedWidth(card->sizeHint().width());
        m_row->insertWidget(i, card, 0, Qt::AlignVCenter);
        card->show();  // now, so the strip's width below counts it
        m_cards.push_back(card);
        after << card->clipID();
    }
    m_strip->setVisible(!m_cards.empty());
    // Never wider than the cards: the room beyond them goes after the tile.
    m_strip->setMaximumWidth(m_cardsHost->sizeHint().width());
    updateGeometry();
    showActiveCard();
    // Only the same clips in another order count: A B C to B A C slides, while adding or removing
    // a clip doesn't. A change of batch mode alone leaves the order equal and doesn't slide
    // either.
    const bool reordered = before != after && before.size() == after.size() &&
                           QSet<QUuid>(before.begin(), before.end()) == QSet<QUuid>(after.begin(), after.end());
    if (!reordered || !isVisible()) return;
    // An ease-out of 0.12 s, 0.05 s under reduce motion.
    const MotionSpec motion = StudioAnimation::easeOutFor(0.12, 0.05, PlatformFlags::shared().reduceMotion());
    // Lays the new cards out at once. Without it pos() below would not yet give their final
    // places.
    m_row->activate();
    for (const auto& card : m_cards) {
        const QPoint from = placed.value(card->clipID());
        const QPoint to = card->pos();
        if (from == to) continue;
        card->move(from);
        // The animation is a child of its card, so a rebuild that deletes the card in mid-slide
        // ends the animation with it.
        auto* slide = new QVariantAnimation(card);
        slide->setObjectName(QStringLiteral("cardMove"));
        slide->setStartValue(QPointF(from));
        slide->setEndValue(QPointF(to));
        slide->setDuration(std::max(1, motion.milliseconds()));
        slide->setEasingCurve(motion.curve);
        MomentStudioClipCard* moving = card;
        connect(slide, &QVariantAnimation::valueChanged, moving,
                [moving](const QVariant& value) { moving->move(value.toPointF().toPoint()); });
        // The layout may have moved its items meanwhile: the card ends where it puts it.
        connect(slide, &QVariantAnimation::finished, this, [this] { m_row->invalidate(); });
        slide->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

// The active card is scrolled into view once the strip has laid it out.
void MomentStudioRail::showActiveCard()
{
    const int active = m_state.activeClipIndex();
    // The active index may be -1, or may already refer to a changed list while the old cards still
    // stand. In both cases nothing scrolls, and rebuild() calls this again once the new cards
    // exist.
    if (active < 0 || active >= int(m_cards.size()) || !m_cards[std::size_t(active)]) return;
    // A guarded pointer, because a rebuild may delete the card before the timer fires.
    QPointer<MomentStudioClipCard> card = m_cards[std::size_t(active)];
    QTimer::singleShot(0, this, [this, card] {
        if (card) m_strip->ensureWidgetVisible(card, 0, 0);
    });
}

// A plain wheel turns up and down: over a strip that scrolls only across,
// it scrolls the cards across.
bool MomentStudioRail::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_strip->viewport() && event->type() == QEvent::Wheel) {
        QScrollBar* across = m_strip->horizontalScrollBar();
        const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
        // A turn of (0, -120) goes to the horizontal bar if there is something to scroll. A mainly
        // sideways or exactly diagonal turn keeps its normal handling, as does any turn when all
        // cards fit.
        if (across->maximum() > 0 && std::abs(delta.y()) > std::abs(delta.x())) {
            QCoreApplication::sendEvent(across, event);
            // Stops the viewport from handling the same wheel event a second time.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
