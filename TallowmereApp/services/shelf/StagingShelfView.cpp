// StagingShelfView: see StagingShelfView.h.
#include "shelf/StagingShelfView.h"
#include "components/PageUndoHistory.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/StringTable.h"
#include "components/Surfaces.h"
#include "components/TactileButton.h"
#include "shelf/StagedFileChip.h"
#include "shelf/StagedFileChipModel.h"
#include "shelf/StagingDragAllHandle.h"
#include "shelf/StagingShelfModel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

using namespace ComponentPainter;
using StringTable::localized;

namespace {

// Lays out the bar's parts and paints its surface, header and dividers around child widgets. A
// change of the model's rows runs rebuild, which replaces the chips. fitToRoom then picks the
// compact level, and relayoutStrip bounds the strip's width and tells the hosts. The size hints
// are computed from the same width functions that fitToRoom tries the levels with, so a part added
// to the bar has to be counted there too. The header and dividers are empty widgets that only
// reserve space; paintEvent draws at their geometry.
constexpr int barSpacing = 12;
constexpr int barHorizontalPadding = 14;
constexpr int barVerticalPadding = 8;
constexpr int dividerHeight = 24;
constexpr int chipSpacing = 8;
constexpr int stripPadding = 2;
constexpr int headerLeadingPadding = 4;
constexpr int headerSymbol = 13;
constexpr int headerGap = 8;

// The fonts and texts of the header are functions because headerSize measures with them and
// paintHeader draws with them. Both have to use the same ones, since the header is drawn without
// eliding.
QFont titleFont() { return AppTypography::system(12, QFont::DemiBold); }
QFont countFont() { return AppTypography::system(12, QFont::Medium, AppTypography::Design::standard, true); }
QFont pillFont() { return AppTypography::system(11, QFont::Medium); }

QString stagedFiles() { return localized(QStringLiteral("Staged Files")); }
QString caption() { return localized(QStringLiteral("Drag out or ⌥D")); }

// A Copy All / Share All pill: symbol and title on a faint rounded fill.
TactileButton* pill(const QString& symbolName, const QString& title, const QString& tip, QWidget* parent)
{
    // Left padding, symbol, gap, title and right padding: a title measuring 48.3 gives 8 + 11 + 4
    // + 49 + 8 = 80. The title is rounded up because it is drawn without eliding.
    const int width = 8 + 11 + 4 + int(std::ceil(textWidth(title, pillFont()))) + 8;
    const int height = QFontMetrics(pillFont()).height() + 2 * 5;
    auto* button = new TactileButton(QSize(width, height), std::nullopt, {}, parent);
    // The full width is kept on the button because its size hint changes with setPillCompact. The
    // painter, setPillCompact and widthWithoutStrip read it back from here.
    button->setProperty("fullWidth", width);
    button->setPainter([button, symbolName, title](QPainter& painter, const QRectF& rect, bool) {
        painter.setOpacity(button->isEnabled() ? 1.0 : 0.4);
        painter.fillPath(rounded(rect, 6), color(SystemColors::primary(), 0.06));
        const QRectF inner = rect.adjusted(8, 5, -8, -5);
        const QColor ink = color(SystemColors::primary());
        symbol(painter, symbolName, QRectF(inner.left(), inner.top(), 11, inner.height()), 11, ink);
        // The title is drawn only at full width. At the compact 27 the symbol alone remains, and
        // its 8 on each side leave it centred.
        if (button->width() >= button->property("fullWidth").toInt())
            text(painter, inner.adjusted(11 + 4, 0, 0, 0), title, pillFont(), ink, Qt::AlignVCenter | Qt::AlignLeft,
                 Qt::ElideNone);
    });
    button->setShape(TactileButton::Shape::rectangle);
    button->setToolTip(tip);
    button->setAccessibleName(title);
    return button;
}

// A pill by its symbol alone.
constexpr int symbolPillWidth = 8 + 11 + 8;

// Resizes only on a real change, so fitToRoom can call it on each pass. The height is carried over
// from the current hint.
void setPillCompact(TactileButton* button, bool compact)
{
    const int width = compact ? symbolPillWidth : button->property("fullWidth").toInt();
    if (button->sizeHint().width() != width) button->setButtonSize(QSize(width, button->sizeHint().height()));
}

// Reserves a place in the layout for something paintEvent draws. Mouse events pass through it to
// the view below.
QWidget* placeholder(QSize size, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setFixedSize(size);
    return widget;
}

} // namespace

// The model is a child of the view and goes with it. It is created in the initializer list because
// the header size worked out in the body already reads its count text.
StagingShelfView::StagingShelfView(const StagingShelfServices& services, bool isPrivacyShieldActive,
                                   std::function<void(const ResultRow&)> onSelectRow, QWidget* parent)
    : QWidget(parent), m_model(new StagingShelfModel(services, isPrivacyShieldActive, std::move(onSelectRow), this))
{
    setObjectName(QStringLiteral("StagingShelfView"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);

    auto* bar = new QHBoxLayout(this);
    // Shadow room plus padding, 26 left and right, 15 above and 25 below, so the layout places the
    // parts inside barGeometry.
    const QMargins margins = shadowMargins + QMargins(barHorizontalPadding, barVerticalPadding, barHorizontalPadding,
                                                      barVerticalPadding);
    bar->setContentsMargins(margins);
    bar->setSpacing(barSpacing);

    m_header = placeholder(headerSize(), this);
    m_firstDivider = placeholder(QSize(1, dividerHeight), this);
    m_secondDivider = placeholder(QSize(1, dividerHeight), this);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps the size its own layout gives it and is scrolled, not squeezed into the
    // viewport. This goes with the SetFixedSize constraint on the strip's layout.
    m_scroll->setWidgetResizable(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);
    // Wheel events over the strip reach the viewport, not the scroll area's parent, so the filter
    // has to sit there.
    m_scroll->viewport()->installEventFilter(this);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Created without a parent: setWidget below hands it over to the scroll area, which then owns
    // it.
    m_stripContent = new QWidget;
    m_stripLayout = new QHBoxLayout(m_stripContent);
    m_stripLayout->setContentsMargins(stripPadding, stripPadding, stripPadding, stripPadding);
    m_stripLayout->setSpacing(chipSpacing);
    m_stripLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_scroll->setWidget(m_stripContent);
    // Set after setWidget, which turns it on: the bar's surface shows through.
    m_stripContent->setAutoFillBackground(false);
    m_scroll->setFixedHeight(StagedFileChip::thumbnailHeight + 2 * StagedFileChip::verticalPadding + 2 * stripPadding);

    m_copyAll = pill(QStringLiteral("doc.on.clipboard"), localized(QStringLiteral("Copy All")),
                     localized(QStringLiteral("Copy all shelf files to clipboard (ready to paste into Finder, Mail, Slack)")),
                     this);
    m_shareAll = pill(QStringLiteral("square.and.arrow.up"), localized(QStringLiteral("Share All")),
                      localized(QStringLiteral("Share or AirDrop all shelf files")), this);
    m_dragAll = new StagingDragAllHandle(this);
    m_clear = new TactileButton(QSize(16, 16), std::nullopt,
                                [](QPainter& painter, const QRectF& rect, bool) {
                                    symbol(painter, QStringLiteral("xmark.circle.fill"), rect, 14,
                                           color(SystemColors::secondary()));
                                },
                                this);
    m_clear->setShape(TactileButton::Shape::circle);
    m_clear->setToolTip(localized(QStringLiteral("Clear Staged Files (files remain safely on disk)")));
    m_clear->setAccessibleName(localized(QStringLiteral("Clear Staged Files")));
    // The signal connected below reports later changes, so the starting state is read once here.
    m_shareAll->setEnabled(m_model->canShare());

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addWidget(m_copyAll, 0, Qt::AlignVCenter);
    actions->addWidget(m_shareAll, 0, Qt::AlignVCenter);
    actions->addWidget(m_dragAll, 0, Qt::AlignVCenter);
    actions->addWidget(m_clear, 0, Qt::AlignVCenter);

    bar->addWidget(m_header, 0, Qt::AlignVCenter);
    bar->addWidget(m_firstDivider, 0, Qt::AlignVCenter);
    // The strip alone has a stretch factor, so it takes the spare width while the other parts keep
    // theirs.
    bar->addWidget(m_scroll, 1, Qt::AlignVCenter);
    bar->addWidget(m_secondDivider, 0, Qt::AlignVCenter);
    bar->addLayout(actions);

    connect(m_copyAll, &QAbstractButton::clicked, m_model, &StagingShelfModel::copyAll);
    connect(m_shareAll, &QAbstractButton::clicked, m_model, &StagingShelfModel::shareAll);
    // The clear is undone on the page the shelf is shown on.
    connect(m_clear, &QAbstractButton::clicked, m_model, [this] { m_model->clear(PageUndoHistory::of(this)); });
    connect(m_model, &StagingShelfModel::shareAvailabilityChanged, m_shareAll, &QWidget::setEnabled);
    connect(m_model, &StagingShelfModel::rowsChanged, this, &StagingShelfView::rebuild);
    // Has to come last: it shows, hides and measures the widgets created above.
    rebuild();
}

void StagingShelfView::setDropOutline(bool shown)
{
    // The outline is painted inside the existing bar, so a change needs a repaint but no new
    // layout.
    if (m_dropOutline == shown) return;
    m_dropOutline = shown;
    update();
}

void StagingShelfView::setPrivacyShieldActive(bool active) { m_model->setPrivacyShieldActive(active); }

bool StagingShelfView::isPrivacyShieldActive() const { return m_model->isPrivacyShieldActive(); }

QSize StagingShelfView::headerSize() const { return headerSize(m_compact); }

// Takes the level as an argument so widths can be compared before one is applied. From level 3 the
// title and caption drop out: with title 70, count 8 and caption 90 the width is 25 + max(82, 90)
// = 115, and 25 + 8 = 33 at level 3. The height counts both text lines at each level, so the bar
// does not change height as it narrows.
QSize StagingShelfView::headerSize(int level) const
{
    const QString count = m_model ? m_model->countText() : QString();
    const bool shortHeader = level >= 3;
    const double top = (shortHeader ? 0 : textWidth(stagedFiles(), titleFont()) + 4) + textWidth(count, countFont());
    const double width = headerLeadingPadding + headerSymbol + headerGap
                       + std::max(top, shortHeader ? 0.0 : textWidth(caption(), AppTypography::caption()));
    const int height = QFontMetrics(titleFont()).height() + 1 + QFontMetrics(AppTypography::caption()).height();
    return QSize(int(std::ceil(width)), height);
}

void StagingShelfView::rebuild()
{
    // The old chips go once the event that changed the shelf has been
    // handled: it may be one of their own buttons' clicks.
    for (StagedFileChip* chip : std::as_const(m_chips)) {
        // Taken out of the layout at once, although deletion waits, so the old chips no longer
        // count in the strip's width measured below.
        m_stripLayout->removeWidget(chip);
        chip->hide();
        chip->deleteLater();
    }
    m_chips.clear();
    for (StagedFileChipModel* model : m_model->chips()) {
        auto* chip = new StagedFileChip(model, m_stripContent);
        // A chip that changes by itself, without a change of the rows, goes straight to the
        // strip's width. The compact level is not chosen again for it.
        connect(model, &StagedFileChipModel::changed, this, &StagingShelfView::relayoutStrip);
        m_stripLayout->addWidget(chip, 0, Qt::AlignVCenter);
        // Shown now, not when the layout gets round to it: a hidden chip
        // counts for nothing in the strip's width measured just below, and
        // a strip measured empty stays empty (rows staged from outside the
        // window change nothing else that would measure it again).
        chip->show();
        m_chips << chip;
    }
    m_dragAll->setURLs(m_model->dragURLs());
    const bool empty = m_model->isEmpty();
    for (QWidget* part : {m_header, m_firstDivider, static_cast<QWidget*>(m_scroll), m_secondDivider,
                          static_cast<QWidget*>(m_copyAll), static_cast<QWidget*>(m_shareAll),
                          static_cast<QWidget*>(m_dragAll), static_cast<QWidget*>(m_clear)})
        part->setVisible(!empty);
    // Has to follow the loop above, which shows the header and first divider for any filled shelf;
    // fitToRoom hides them again at level 4.
    fitToRoom();
}

void StagingShelfView::setAvailableWidth(int width)
{
    // Ends the exchange when a host answers preferredSizeChanged by setting the same width again.
    if (width == m_room) return;
    m_room = width;
    fitToRoom();
}

// The least width the strip is given: the first chip plus the strip's padding, so a chip of 150
// needs 154. It never exceeds the whole content or the widest strip. Without chips it is the
// content's width, at most 60.
int StagingShelfView::oneChipStrip() const
{
    const int content = m_stripContent->sizeHint().width();
    if (m_chips.isEmpty()) return std::min(content, 60);
    return std::min({content, stripWidest, m_chips.first()->sizeHint().width() + 2 * stripPadding});
}

// Adds up the bar as it would be at the given level, without reading the widgets' present state,
// so fitToRoom can test a level before applying it. The shadow is not counted, as in
// setAvailableWidth.
int StagingShelfView::widthWithoutStrip(int level) const
{
    auto pillWidth = [](TactileButton* button, bool compact) {
        return compact ? symbolPillWidth : button->property("fullWidth").toInt();
    };
    int width = 2 * barHorizontalPadding;
    // Header and its divider, then the strip, its divider and the actions.
    if (level < 4) width += headerSize(level).width() + barSpacing + 1 + barSpacing;
    // The second divider with the layout's spacing on both sides. The header's share above is left
    // out at level 4, because a box layout gives hidden widgets neither width nor spacing.
    width += barSpacing + 1 + barSpacing;
    width += pillWidth(m_copyAll, level >= 1) + pillWidth(m_shareAll, level >= 1) + StagingDragAllHandle::widthFor(level >= 2)
           + m_clear->sizeHint().width() + 3 * 8;
    return width;
}

void StagingShelfView::fitToRoom()
{
    // Changing the titles below can make chips report a change, and hosts may react to that. A
    // call arriving meanwhile is dropped, so the steps do not nest.
    if (m_fitting) return;
    m_fitting = true;
    // Each fit starts from full-width titles. Otherwise titles cut for a narrow bar would stay cut
    // when the room grows again.
    for (StagedFileChip* chip : std::as_const(m_chips)) chip->setTitleRoom(StagedFileChip::titleWidest);
    m_stripLayout->activate();
    int level = 0;
    // Takes the lowest level at which one whole chip fits. With room 500, a chip strip of 160 and
    // fixed widths 430, 370 and 340, the totals are 590, 530 and 500, so it stops at level 2. A
    // negative room sets no limit and keeps level 0.
    if (m_room >= 0)
        while (level < 4 && widthWithoutStrip(level) + oneChipStrip() > m_room) ++level;
    m_compact = level;
    if (m_room >= 0 && !m_chips.isEmpty()) {
        // Still short: the titles give up width, cut in the middle.
        const int over = widthWithoutStrip(level) + oneChipStrip() - m_room;
        if (over > 0) {
            // What the first chip's title takes now, once the chip's fixed parts are subtracted.
            const int title = m_chips.first()->sizeHint().width() - (StagedFileChip::leadingPadding + StagedFileChip::thumbnailWidth
                                                                     + StagedFileChip::spacing + StagedFileChip::trailingPadding);
            // The missing width comes off the first chip's title, and that result is given to all
            // chips. A title of 120 that is 30 over gets 90; one of 40 stops at the floor of 24,
            // and the bar may then stay wider than the room.
            for (StagedFileChip* chip : std::as_const(m_chips)) chip->setTitleRoom(std::max(24, title - over));
            m_stripLayout->activate();
        }
    }
    setPillCompact(m_copyAll, level >= 1);
    setPillCompact(m_shareAll, level >= 1);
    m_dragAll->setCompact(level >= 2);
    m_header->setFixedSize(headerSize());
    const bool empty = m_model->isEmpty();
    m_header->setVisible(!empty && level < 4);
    m_firstDivider->setVisible(!empty && level < 4);
    // Forgets the width last passed on, so relayoutStrip does not return early. The pills or
    // header may have changed size while the strip's content did not.
    m_stripWidth = -1;
    m_fitting = false;
    relayoutStrip();
}

void StagingShelfView::relayoutStrip()
{
    // Most chip changes (a thumbnail, recognised text, the copied flash)
    // keep the chips' sizes: only a change of the strip's width is passed on.
    const int content = m_stripContent->sizeHint().width();
    if (content == m_stripWidth) return;
    m_stripWidth = content;
    m_stripLayout->activate();
    // Three chips of 150 make 3 * 150 + 2 * 8 + 2 * 2 = 470 and show whole where there is room.
    // Five make 786, so the strip stops at 580 and scrolls.
    const int width = std::min(stripWidest, content);
    m_scroll->setMaximumWidth(width);
    // At least the first chip whole: a strip narrower cuts it mid-word.
    m_scroll->setMinimumWidth(std::min(width, oneChipStrip()));
    updateGeometry();
    update();
    // Sent after the new bounds are set, so a host that asks for sizeHint in its slot gets the new
    // size.
    Q_EMIT preferredSizeChanged();
}

QSize StagingShelfView::sizeHint() const
{
    if (m_model->isEmpty()) return QSize(0, 0);
    // Worked out from the parts: the strip asks for its content's width, up
    // to the widest it may be.
    const QSize header = m_header->size();
    const int strip = std::min(stripWidest, m_stripContent->sizeHint().width());
    // The header's height counts even while it is hidden at level 4, which keeps the bar's height
    // steady.
    int tallest = std::max({header.height(), dividerHeight, m_scroll->height()});
    for (QWidget* action : {static_cast<QWidget*>(m_copyAll), static_cast<QWidget*>(m_shareAll),
                            static_cast<QWidget*>(m_dragAll), static_cast<QWidget*>(m_clear)})
        tallest = std::max(tallest, action->sizeHint().height());
    // The strip takes what the room leaves it, down to one whole chip.
    const int fixed = widthWithoutStrip(m_compact);
    // With fixed parts 400, strip 470 and one chip 154, a room of 700 shows 300 of the strip, and
    // a room of 500 shows 154 instead of 100. The inner min keeps the lower bound from passing the
    // upper one, which std::clamp requires.
    const int shown = m_room >= 0 ? std::clamp(m_room - fixed, std::min(strip, oneChipStrip()), strip) : strip;
    const int width = fixed + shown;
    const int height = tallest + 2 * barVerticalPadding;
    return QSize(width, height).grownBy(shadowMargins);
}

QSize StagingShelfView::minimumSizeHint() const
{
    if (m_model->isEmpty()) return QSize(0, 0);
    const QSize preferred = sizeHint();
    // The height comes from sizeHint and already includes the shadow, so only the left and right
    // margins are added.
    return QSize(widthWithoutStrip(m_compact) + oneChipStrip(), preferred.height()).grownBy(
        QMargins(shadowMargins.left(), 0, shadowMargins.right(), 0));
}

QRect StagingShelfView::barGeometry() const { return rect().marginsRemoved(shadowMargins); }

bool StagingShelfView::eventFilter(QObject* watched, QEvent* event)
{
    // The strip scrolls sideways under an upright wheel as well.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Touchpads may give pixels directly. A plain wheel gives eighths of a degree, so a usual
        // notch of 120 moves the strip by 30.
        const QPoint delta = wheel->pixelDelta().isNull() ? wheel->angleDelta() / 4 : wheel->pixelDelta();
        // The stronger axis wins, so a sideways swipe with a little vertical drift still scrolls
        // sideways.
        const int step = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
        QScrollBar* bar = m_scroll->horizontalScrollBar();
        bar->setValue(bar->value() - step);
        // Consumed here, so the scroll area does not handle the same wheel event a second time.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Repeats the offsets that headerSize counted: text starts at 4 + 13 + 8 = 25, and the count
// follows 4 after the title. A change to one needs the same change in the other.
void StagingShelfView::paintHeader(QPainter& painter, const QRect& area) const
{
    const QRectF box = QRectF(area).adjusted(headerLeadingPadding, 0, 0, 0);
    symbol(painter, QStringLiteral("tray.full.fill"), QRectF(box.left(), box.top(), headerSymbol, box.height()),
           headerSymbol, color(SystemColors::accent()));
    const double left = box.left() + headerSymbol + headerGap;
    const int titleHeight = QFontMetrics(titleFont()).height();
    if (m_compact >= 3) {
        // The count alone, beside the symbol.
        text(painter, QRectF(left, box.top(), box.right() - left, box.height()), m_model->countText(), countFont(),
             color(SystemColors::secondary()), Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
        return;
    }
    const QRectF first(left, box.top(), box.right() - left, titleHeight);
    text(painter, first, stagedFiles(), titleFont(), color(SystemColors::primary()), Qt::AlignVCenter | Qt::AlignLeft,
         Qt::ElideNone);
    const double countLeft = left + textWidth(stagedFiles(), titleFont()) + 4;
    text(painter, QRectF(countLeft, box.top(), box.right() - countLeft, titleHeight), m_model->countText(), countFont(),
         color(SystemColors::secondary()), Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
    text(painter, QRectF(left, box.top() + titleHeight + 1, box.right() - left, box.bottom() - box.top() - titleHeight - 1),
         caption(), AppTypography::caption(), color(SystemColors::secondary()), Qt::AlignVCenter | Qt::AlignLeft,
         Qt::ElideNone);
}

void StagingShelfView::paintEvent(QPaintEvent*)
{
    // An empty shelf draws nothing at all: no bar, no shadow.
    if (m_model->isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar = QRectF(barGeometry());
    const QPainterPath shape = rounded(bar, cornerRadius);

    // The shadow only around the bar, so the translucent surface does not
    // darken over it.
    painter.save();
    QPainterPath outside;
    outside.addRect(QRectF(rect()));
    painter.setClipPath(outside.subtracted(shape));
    shadow(painter, shape, QColor(0, 0, 0, int(255 * 0.22)), 12, QPointF(0, 5));
    // Drops the clip to the outside, which would otherwise hide the surface painted next.
    painter.restore();

    VisualEffectBlur::paintFrosted(painter, this, shape, SurfaceMaterial::hudWindow, SurfaceBlending::withinWindow);
    fillAndStroke(painter, shape, Qt::transparent, color(SystemColors::primary(), 0.1), 0.5);

    if (m_dropOutline)
        fillAndStroke(painter, shape, Qt::transparent, color(SystemColors::accent()), 2);

    // Asks isHidden, not isVisible: it tells whether this part itself was hidden, whatever the
    // state of its parents.
    if (!m_header->isHidden()) paintHeader(painter, m_header->geometry());
    for (QWidget* divider : {m_firstDivider, m_secondDivider})
        if (!divider->isHidden()) painter.fillRect(divider->geometry(), color(SystemColors::separator()));
}
