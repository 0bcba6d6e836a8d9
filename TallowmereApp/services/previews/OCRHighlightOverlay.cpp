// The recognised-text overlay.
#include "previews/OCRHighlightOverlay.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/TactileButton.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

namespace {

// Room around a capsule for its shadow: 2 beside, 1 above, 3 below.
constexpr QMargins shadowRoom(2, 1, 2, 3);
// Horizontal room between a capsule's edge and its contents; capsuleSize and both painters use the
// same padding, so a change moves the measured size and the drawing together.
constexpr double capsulePaddingX = 7;
constexpr double capsulePaddingY = 3.5;

QFont switchTextFont() { return AppTypography::system(11, QFont::DemiBold, AppTypography::Design::monospaced); }
QFont pillTextFont() { return AppTypography::system(11, QFont::DemiBold); }

// Undoes the shadow margins that capsuleSize adds: a 53 by 25 button holds a 49 by 21 capsule,
// placed 2 from the left and 1 from the top.
QRectF capsuleArea(const QRectF& bounds) {
    return bounds.adjusted(shadowRoom.left(), shadowRoom.top(), -shadowRoom.right(), -shadowRoom.bottom());
}

// Measures a button, shadow room included. With the switch's 10.5 symbol and 4 spacing, a text
// 20.2 wide and 14 high gives 7 + 10.5 + 4 + 20.2 + 7 = 48.7, rounded up to 49 and widened to 53;
// the height is 14 + 7 = 21, then 25. Rounding up keeps fractional text widths from being cut.
QSize capsuleSize(double leading, double spacing, const QString& text, const QFont& font) {
    const double height = std::max(leading, QFontMetricsF(font).height()) + 2 * capsulePaddingY;
    const double width = capsulePaddingX + leading + spacing + ComponentPainter::textWidth(text, font) + capsulePaddingX;
    return QSize(int(std::ceil(width)) + shadowRoom.left() + shadowRoom.right(),
                 int(std::ceil(height)) + shadowRoom.top() + shadowRoom.bottom());
}

constexpr double switchSymbol = 10.5;
constexpr double switchSpacing = 4;
constexpr double pillLeading = 10;
constexpr double pillSpacing = 5;

} // namespace

// Builds the model and the child widgets, then lets the model's signals drive everything: a result
// rebuilds the pills, a switch change restyles the button, and both end in arrange. The two calls
// at the end give the switch its first look and hide the overlay while nothing has been
// recognised.
OCRHighlightOverlay::OCRHighlightOverlay(OCRHighlightModel::Services services,
                                         std::function<void(const QString&)> onSearchText, QWidget* parent)
    : QWidget(parent), m_model(new OCRHighlightModel(std::move(services), this)), m_onSearchText(std::move(onSearchText)) {
    setObjectName(QStringLiteral("ocrHighlightOverlay"));
    // Without tracking, move events would come only while a button is held, and hovering could not
    // highlight a line.
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);

    m_switch = new TactileButton(capsuleSize(switchSymbol, switchSpacing, QStringLiteral("OCR"), switchTextFont()), std::nullopt, {}, this);
    m_switch->setObjectName(QStringLiteral("ocrSwitch"));
    m_switch->setShape(TactileButton::Shape::capsule);
    m_switch->setCursor(Qt::PointingHandCursor);
    connect(m_switch, &QAbstractButton::clicked, m_model, &OCRHighlightModel::toggleHighlights);

    m_pillBar = new QScrollArea(this);
    m_pillBar->setObjectName(QStringLiteral("pillBar"));
    m_pillBar->setFrameShape(QFrame::NoFrame);
    m_pillBar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pillBar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row is sized by hand in arrange, which lets it grow wider than the bar and scroll.
    m_pillBar->setWidgetResizable(false);
    // Transparent all the way down: the area, its viewport and the row.
    m_pillBar->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget, QScrollArea > QWidget > QWidget{background:transparent;}"));
    m_pillBar->viewport()->setAutoFillBackground(false);
    m_pillRow = new QWidget;
    m_pillRow->setAutoFillBackground(false);
    m_pillLayout = new QHBoxLayout(m_pillRow);
    // Neighbouring buttons each bring 2 of shadow room to the gap, so a layout spacing of 2 leaves
    // 6 between the visible capsules.
    m_pillLayout->setSpacing(6 - shadowRoom.left() - shadowRoom.right());
    m_pillBar->setWidget(m_pillRow);
    // The scroll area gives its widget a filled background; the bar has none.
    m_pillRow->setAutoFillBackground(false);

    // The pills must be rebuilt before arrange, which measures their row and derives the mask from
    // it.
    connect(m_model, &OCRHighlightModel::resultChanged, this, [this] {
        rebuildPills();
        arrange();
        update();
    });
    // A hover changes only colours and line width inside an unchanged frame, so a repaint is
    // enough and the mask can stay.
    connect(m_model, &OCRHighlightModel::hoveredChanged, this, qOverload<>(&QWidget::update));
    // Switching the boxes on or off changes where the pointer is taken, so the mask has to be
    // worked out again, not just the picture.
    connect(m_model, &OCRHighlightModel::highlightsEnabledChanged, this, [this] {
        restyleSwitch();
        arrange();
        update();
    });
    restyleSwitch();
    arrange();
}

void OCRHighlightOverlay::setSource(const QString& imagePath, const QImage& image, int pageIndex) {
    m_model->setDisplaySize(size());
    m_model->setSource(imagePath, image, pageIndex);
}

void OCRHighlightOverlay::setBottomClearance(double points) {
    // The comparison is relative, so 0 matches only 0 itself; a near miss costs no more than
    // another arrange.
    if (qFuzzyCompare(points, m_bottomClearance)) return;
    m_bottomClearance = points;
    arrange();
}

QString OCRHighlightOverlay::copyItemTitle(const QString& text) {
    return StringTable::formatted(QStringLiteral("Copy \"%@\""), {text});
}

QString OCRHighlightOverlay::searchItemTitle(const QString& text) {
    return StringTable::formatted(QStringLiteral("Search for \"%@\""), {text});
}

QString OCRHighlightOverlay::boxToolTip(const QString& text) {
    return text + QLatin1Char('\n') + StringTable::localized(QStringLiteral("(Click to copy · Right-click to search)"));
}

// Gives the switch a painter for the present state. The painter captures its values, so it would
// go on showing the old state unless this ran after each change. Tooltip and accessible name tell
// what a click will do, not what is currently on.
void OCRHighlightOverlay::restyleSwitch() {
    const bool on = m_model->isHighlightsEnabled();
    const QString text = QStringLiteral("OCR");
    const QString symbol = on ? QStringLiteral("text.viewfinder") : QStringLiteral("text.badge.plus");
    m_switch->setPainter([on, text, symbol](QPainter& painter, const QRectF& rect, bool) {
        const QRectF area = capsuleArea(rect);
        const QPainterPath shape = ComponentPainter::capsule(area);
        const QColor ink = ComponentPainter::color(on ? SystemColors::accent() : SystemColors::secondary());
        ComponentPainter::fillAndStroke(painter, shape, ComponentPainter::color(Tokens::tokenCapsule()),
                                        on ? ComponentPainter::color(SystemColors::accent(), 0.45)
                                           : ComponentPainter::color(SystemColors::primary(), 0.12));
        const QRectF symbolRect(area.left() + capsulePaddingX, area.center().y() - switchSymbol / 2, switchSymbol, switchSymbol);
        ComponentPainter::symbol(painter, symbol, symbolRect, switchSymbol, ink);
        // The rectangle reaches past the capsule's right end; the text still fits because
        // capsuleSize reserved its width.
        ComponentPainter::text(painter, QRectF(symbolRect.right() + switchSpacing, area.top(), area.width(), area.height()), text,
                               switchTextFont(), ink);
    });
    const QString tip = StringTable::localized(on ? QStringLiteral("Hide OCR Text Highlights")
                                                  : QStringLiteral("Show Interactive OCR Text"));
    m_switch->setToolTip(tip);
    m_switch->setAccessibleName(tip);
    m_switch->setFixedSize(capsuleSize(switchSymbol, switchSpacing, text, switchTextFont()));
    m_switch->update();
}

void OCRHighlightOverlay::rebuildPills() {
    // Deleted buttons leave the layout by themselves; the loop below then clears what remains,
    // such as the stretch added by the previous call, which would otherwise pile up with each
    // result.
    qDeleteAll(m_pillButtons);
    m_pillButtons.clear();
    while (QLayoutItem* item = m_pillLayout->takeAt(0)) delete item;
    for (const ActionableDataPill& pill : m_model->pills()) {
        const QString title = pill.title;
        const QString icon = pill.icon;
        const std::optional<QColor> swatch = pill.color;
        // A colour swatch is 8 across, an icon 10. The same value goes into the size and the
        // painter, so the title starts right after either.
        const double leading = swatch ? 8 : pillLeading;
        // The painter holds copies of the pill's values because the model replaces its pill list
        // while buttons may still have to paint.
        auto* button = new TactileButton(capsuleSize(leading, pillSpacing, title, pillTextFont()), std::nullopt,
                                         [title, icon, swatch, leading](QPainter& painter, const QRectF& rect, bool) {
            const QRectF area = capsuleArea(rect);
            const QPainterPath shape = ComponentPainter::capsule(area);
            ComponentPainter::shadow(painter, shape, QColor::fromRgbF(0, 0, 0, 0.15f), 3, QPointF(0, 1));
            ComponentPainter::fillAndStroke(painter, shape, ComponentPainter::color(Tokens::tokenCapsule()),
                                            ComponentPainter::color(SystemColors::primary(), 0.15));
            const QColor ink = ComponentPainter::color(SystemColors::primary());
            const QRectF lead(area.left() + capsulePaddingX, area.center().y() - leading / 2, leading, leading);
            if (swatch) {
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setBrush(*swatch);
                painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.5f), 0.5));
                // The half-unit pen is centred on its path, so insetting the circle by 0.25 makes
                // the ring's outer edge meet the 8 wide swatch area exactly.
                painter.drawEllipse(lead.adjusted(0.25, 0.25, -0.25, -0.25));
                painter.restore();
            } else {
                ComponentPainter::symbol(painter, icon, lead, leading, ink);
            }
            ComponentPainter::text(painter, QRectF(lead.right() + pillSpacing, area.top(), area.width(), area.height()), title,
                                   pillTextFont(), ink);
        }, m_pillRow);
        button->setObjectName(QStringLiteral("dataPill"));
        button->setShape(TactileButton::Shape::capsule);
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(StringTable::localized(QStringLiteral("Click to act on detected data")));
        button->setAccessibleName(title);
        button->setProperty("pillTitle", title);
        // The action is copied too, so a click does not depend on the model's list; a pill without
        // an action ignores the click.
        connect(button, &QAbstractButton::clicked, this, [action = pill.action] {
            if (action) action();
        });
        m_pillLayout->addWidget(button);
        m_pillButtons << button;
    }
    // Takes up the spare width when arrange stretches the row to the whole bar, which keeps the
    // pills packed at the left.
    m_pillLayout->addStretch(1);
}

// Brings geometry, visibility and mask in line with the model. It has to run after every change of
// size, lines, pills, switch state or clearance, since a stale mask would cut off new drawing or
// keep taking the pointer where nothing is left.
void OCRHighlightOverlay::arrange() {
    m_model->setDisplaySize(size());
    const bool hasBlocks = !m_model->blocks().isEmpty();
    const bool hasPills = !m_model->pills().isEmpty();
    m_switch->setVisible(hasBlocks);
    // 8 in from the top and left edges, less the shadow's room.
    m_switch->move(8 - shadowRoom.left(), 8 - shadowRoom.top());

    m_pillBar->setVisible(hasPills);
    if (hasPills) {
        // The buttons' own shadow room counts towards the margins: the default clearance of 8
        // becomes 5, so the visible capsule still ends 8 above the edge. A clearance below 3 gives
        // 0 rather than a negative margin.
        m_pillLayout->setContentsMargins(10 - shadowRoom.left(), 0, 10 - shadowRoom.right(),
                                         std::max(0, int(std::lround(m_bottomClearance)) - shadowRoom.bottom()));
        // Applies the new margins and buttons now instead of in a later pass of the event loop,
        // because the row's size is read just below.
        m_pillLayout->activate();
        m_pillRow->adjustSize();
        const int barHeight = m_pillRow->sizeHint().height();
        m_pillBar->setGeometry(0, height() - barHeight, width(), barHeight);
        // In a bar 400 wide, a row needing 250 is stretched to 400, while one needing 620 keeps
        // 620 and can be scrolled.
        m_pillRow->resize(std::max(width(), m_pillRow->sizeHint().width()), barHeight);
        m_pillBar->raise();
    }

    // The pointer is taken only where something is drawn.
    QRegion taken;
    if (hasBlocks) taken += m_switch->geometry();
    if (hasPills) {
        // The pills packed from the left: the row's own width, above the
        // clearance.
        const QSize row = m_pillRow->sizeHint();
        const int bottom = m_pillLayout->contentsMargins().bottom();
        // Uses the row's preferred width, not its stretched one, so the empty space right of the
        // last pill lets the pointer through. With a height of 300, a row of 30 and a bottom
        // margin of 5, the strip runs from 270 to 295. A row wider than the overlay is cut to it.
        taken += QRect(0, height() - row.height(), row.width(), row.height() - bottom).intersected(rect());
    }
    // The mask clips painting as well as the pointer, so each frame is rounded outwards to whole
    // pixels to keep its border complete.
    if (m_model->isHighlightsEnabled())
        for (const RecognizedTextBlock& block : m_model->blocks()) taken += m_model->hitRect(block).toAlignedRect();
    // Qt treats an empty region as no mask at all, which would take the pointer everywhere, so the
    // overlay hides instead. This also means that arrange owns the visibility: a host's own hide
    // or show lasts only until the next call.
    setVisible(!taken.isEmpty());
    if (!taken.isEmpty()) setMask(taken);

}

void OCRHighlightOverlay::resizeEvent(QResizeEvent*) { arrange(); }

// Draws only the line boxes; the switch and the pills are child widgets with their own painters.
// Later lines cover earlier ones, matching the order in which blockAt looks for the frontmost.
void OCRHighlightOverlay::paintEvent(QPaintEvent*) {
    if (!m_model->isHighlightsEnabled() || m_model->blocks().isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::optional<QString>& hovered = m_model->hoveredBlockID();
    for (const RecognizedTextBlock& block : m_model->blocks()) {
        // An empty optional equals no id, so without a hovered line every box gets the quiet
        // style.
        const bool hot = hovered == block.id;
        const double border = hot ? 1.25 : 0.75;
        const QRectF frame = m_model->hitRect(block);
        const QPainterPath shape = ComponentPainter::rounded(frame, 3);
        painter.fillPath(shape, ComponentPainter::color(SystemColors::accent(), hot ? 0.22 : 0.08));
        // Stroked inside the edge.
        painter.setPen(QPen(ComponentPainter::color(SystemColors::accent(), hot ? 0.85 : 0.32), border));
        painter.setBrush(Qt::NoBrush);
        // A hovered border of 1.25 is inset by 0.625 and its corner radius drops to 2.375, which
        // keeps the stroke within the filled frame and parallel to its corners.
        painter.drawPath(ComponentPainter::rounded(frame.adjusted(border / 2, border / 2, -border / 2, -border / 2),
                                                   std::max(0.0, 3 - border / 2)));
    }
}

void OCRHighlightOverlay::mouseMoveEvent(QMouseEvent* event) {
    if (!m_model->isHighlightsEnabled()) return;
    const auto block = m_model->blockAt(event->position());
    // A point between boxes clears the hover as well; the id is stored rather than the line, so
    // painting compares ids.
    m_model->setHovered(block ? std::optional<QString>(block->id) : std::nullopt);
    setCursor(block ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// No move event follows once the pointer has left the mask, so without this the last box would
// stay highlighted.
void OCRHighlightOverlay::leaveEvent(QEvent*) { m_model->setHovered(std::nullopt); }

// Copies on the press, without waiting for the release. Other buttons and points outside the boxes
// are ignored, which makes Qt offer the event to the parent widget.
void OCRHighlightOverlay::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_model->isHighlightsEnabled()) return event->ignore();
    const auto block = m_model->blockAt(event->position());
    if (!block) return event->ignore();
    m_model->copyText(block->text);
}

void OCRHighlightOverlay::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_model->isHighlightsEnabled()) return event->ignore();
    const auto block = m_model->blockAt(event->pos());
    if (!block) return event->ignore();
    // The menu runs its own event loop, in which a new result may replace the model's lines; the
    // actions work on this copy of the text.
    const QString text = block->text;
    QMenu menu(this);
    menu.addAction(copyItemTitle(text), this, [this, text] { m_model->copyText(text); });
    menu.addAction(searchItemTitle(text), this, [this, text] {
        if (m_onSearchText) m_onSearchText(text);
    });
    menu.exec(event->globalPos());
}

bool OCRHighlightOverlay::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && m_model->isHighlightsEnabled()) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const auto block = m_model->blockAt(help->pos())) {
            // Passing the line's frame makes Qt drop the tip once the pointer leaves it, so a
            // neighbouring line does not keep the wrong text.
            QToolTip::showText(help->globalPos(), boxToolTip(block->text), this, m_model->hitRect(*block).toAlignedRect());
            return true;
        }
        QToolTip::hideText();
        // Returning true ends the handling here, while the ignored state lets Qt offer the tooltip
        // request to the parent.
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}
