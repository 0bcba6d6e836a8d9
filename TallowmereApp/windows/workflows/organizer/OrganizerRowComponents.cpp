// The organizer's row components: see OrganizerRowComponents.h.
#include "workflows/organizer/OrganizerRowComponents.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/ElidedLabel.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "components/ThumbnailView.h"
#include "workflows/kit/WorkflowRowActionButton.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using StringTable::localized;

namespace OrganizerRows {

OrganizerRowPosition position(int index, int count)
{
    // Must be tested first, since the single row of a group is both first and last. The index is
    // expected to lie between 0 and count - 1; in a group of three, 0, 1 and 2 give first, middle
    // and last.
    if (count == 1) return OrganizerRowPosition::only;
    if (index == 0) return OrganizerRowPosition::first;
    if (index == count - 1) return OrganizerRowPosition::last;
    return OrganizerRowPosition::middle;
}

bool roundsTop(OrganizerRowPosition p) { return p == OrganizerRowPosition::only || p == OrganizerRowPosition::first; }
bool roundsBottom(OrganizerRowPosition p) { return p == OrganizerRowPosition::only || p == OrganizerRowPosition::last; }
// The line belongs to the top of a row, so the first row has none: a group of three shows two
// lines, a single row shows none.
bool drawsSeparator(OrganizerRowPosition p) { return p == OrganizerRowPosition::middle || p == OrganizerRowPosition::last; }

QString sizeText(const OrganizerAction& action)
{
    // An empty text stands for an unknown size, and paint() then leaves the size column blank,
    // which keeps it apart from a file of 0 bytes.
    return action.sourceFingerprint ? Formatters::byteCount(action.sourceFingerprint->fileSize) : QString();
}

} // namespace OrganizerRows

namespace {

// A rectangle with its top and bottom corners rounded separately.
QPainterPath roundedPath(const QRectF& r, double top, double bottom)
{
    // Walks clockwise from the top left. Qt measures angles counter-clockwise from three o'clock,
    // so each corner sweeps by -90; the top right one runs from 90 to 0. An arc's box is twice the
    // radius wide. With radius 0 the arc is skipped and the straight lines meet in a square
    // corner.
    QPainterPath path;
    path.moveTo(r.left() + top, r.top());
    path.lineTo(r.right() - top, r.top());
    if (top > 0) path.arcTo(QRectF(r.right() - 2 * top, r.top(), 2 * top, 2 * top), 90, -90);
    path.lineTo(r.right(), r.bottom() - bottom);
    if (bottom > 0) path.arcTo(QRectF(r.right() - 2 * bottom, r.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 0, -90);
    path.lineTo(r.left() + bottom, r.bottom());
    if (bottom > 0) path.arcTo(QRectF(r.left(), r.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 270, -90);
    path.lineTo(r.left(), r.top() + top);
    if (top > 0) path.arcTo(QRectF(r.left(), r.top(), 2 * top, 2 * top), 180, -90);
    path.closeSubpath();
    return path;
}

class SymbolLabel : public QWidget {
public:
    SymbolLabel(QString name, double pixels, TokenColor color, int frame)
        : m_name(std::move(name)), m_pixels(pixels), m_color(std::move(color))
    {
        // A given frame fixes the width, so symbols of different widths can share a column.
        // Without one the width follows the symbol: 11 pixels give a widget 13 wide and 15 high.
        const int side = frame > 0 ? frame : int(std::ceil(pixels)) + 2;
        setFixedSize(side, int(std::ceil(pixels)) + 4);
        // Clicks and hovers pass through to the widget beneath, so a symbol inside a clickable row
        // does not block it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QPixmap pixmap = SymbolIcons::pixmap(m_name, m_pixels, ComponentPainter::color(m_color), devicePixelRatioF());
        // The pixmap is in device pixels while the widget is in logical ones. At a ratio of 2, a
        // picture of 22 pixels counts as 11, and the centring below depends on that.
        const QSizeF size = QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
        painter.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), pixmap);
    }

private:
    QString m_name;
    double m_pixels;
    TokenColor m_color;
};

} // namespace

QWidget* organizerSymbol(const QString& name, double pixels, const TokenColor& color, int frameWidth)
{
    return new SymbolLabel(name, pixels, color, frameWidth);
}

// --- file row

namespace OrganizerFileRow {

namespace {

// These fonts are used both to measure in height() and layout() and to draw in paint(). Setting a
// font in one of those places alone would cut off or misplace the text.
QFont nameFont() { return AppTypography::system(12); }
QFont noteFont() { return AppTypography::system(11); }
QFont sizeFont() { return AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true); }

QColor blend(const QColor& from, const QColor& to, double t)
{
    // Clamped because a blend outside 0 to 1 could leave the valid colour range. Opacity is
    // blended as well: halfway from 0.03 to 0.06 gives 0.045.
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

QSize indicatorSize(const QWidget* styleSource)
{
    // Without a widget the application's style is used. paint() picks its style in the same way,
    // so the box is drawn at the size measured here.
    const QStyle* style = styleSource ? styleSource->style() : QApplication::style();
    return {style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, styleSource),
            style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, styleSource)};
}

} // namespace

int height()
{
    // The thumbnail with 6 above and below, or the two lines of text.
    const int lines = QFontMetrics(nameFont()).height() + 2 + QFontMetrics(noteFont()).height();
    return std::max(44, 12 + lines);
}

Geometry layout(const QRect& row, const Content& content, QSize actionsSize, const QWidget* styleSource)
{
    // The box and thumbnail are placed from the left, the size and actions from the right, and the
    // text gets what remains. For a row 712 wide at 0, a box 13 wide and actions 110 wide, the
    // text starts at 73, the size at 636 and the actions at 516; the text ends at 488 and is 415
    // wide.
    Geometry g;
    const int middle = row.center().y();
    const QSize box = indicatorSize(styleSource);
    int x = row.left() + 12;
    g.checkbox = QRect(x, middle - box.height() / 2, box.width(), box.height());
    x += box.width() + 10;
    g.thumbnail = QRect(x, middle - 14, 28, 28);
    x += 28 + 10;
    // QRect::right() is one less than left plus width, so 1 is added back before the margin is
    // taken off.
    int right = row.right() + 1 - 12;
    g.size = QRect(right - 64, row.top(), 64, row.height());
    right = g.size.left() - 10;
    // The room for the actions is reserved even while they are hidden, so the name does not get
    // shorter when the pointer enters the row.
    g.actions = QRect(right - actionsSize.width(), middle - actionsSize.height() / 2, actionsSize.width(),
                      actionsSize.height());
    right = g.actions.left() - 10 - 8 - 10;
    const int nameHeight = QFontMetrics(nameFont()).height();
    const bool hasNote = content.note && !content.note->isEmpty();
    const int noteHeight = hasNote ? QFontMetrics(noteFont()).height() : 0;
    // Name and note are centred as one block, and a name without a note is centred alone.
    const int total = nameHeight + (hasNote ? 2 + noteHeight : 0);
    const int top = middle - total / 2;
    // In a very narrow row the right part can reach past the text's start; the width then stops at
    // 0 instead of turning negative.
    g.name = QRect(x, top, std::max(0, right - x), nameHeight);
    // Without a note this rectangle stays null, which paint() checks before it draws.
    if (hasNote) g.note = QRect(x, top + nameHeight + 2, std::max(0, right - x), noteHeight);
    return g;
}

QColor backgroundColor(const Content& content, double hover, double drop)
{
    const QColor plain = ComponentPainter::color(SystemColors::primary(), 0.03);
    // Focus outranks hover, so a focused row does not change under the pointer. The drop tint is
    // blended over either one, and at 1 it replaces the colour beneath completely.
    const QColor base = content.isFocused ? ComponentPainter::color(SystemColors::primary(), 0.10)
                                          : blend(plain, ComponentPainter::color(SystemColors::primary(), 0.06), hover);
    return blend(base, ComponentPainter::color(SystemColors::accent(), 0.14), drop);
}

bool showsHoverActions(const Content& content, bool hovered) { return hovered || content.isFocused; }

void paint(QPainter& painter, const QRect& row, const Content& content, const Look& look, const Geometry& g,
           const QWidget* styleSource)
{
    painter.save();
    const OrganizerRowPosition p = content.position;
    const QColor fill = backgroundColor(content, look.hover, look.drop);
    // A middle row is a plain band; only the ends of a group are rounded.
    if (p == OrganizerRowPosition::middle) {
        painter.fillRect(row, fill);
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(roundedPath(QRectF(row), OrganizerRows::roundsTop(p) ? 10 : 0, OrganizerRows::roundsBottom(p) ? 10 : 0),
                         fill);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    if (OrganizerRows::drawsSeparator(p)) {
        // Smoothing is off for the line, so it fills whole pixels and stays crisp on fractional
        // scales; it is turned on again for what follows.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(QRect(row.left() + 40, row.top(), row.width() - 40, 1),
                         ComponentPainter::color(SystemColors::separator()));
        painter.setRenderHint(QPainter::Antialiasing);
    }
    const OrganizerAction& action = content.action;
    // The box always shows the plan's tick.
    QStyleOptionButton box;
    // Takes the palette, font and direction from the widget. Its rectangle and state are replaced
    // just below, so focus or hover of the whole list does not show up on the box of a single row.
    if (styleSource) box.initFrom(styleSource);
    box.rect = g.checkbox;
    box.state = QStyle::State_Enabled | (action.isSelected ? QStyle::State_On : QStyle::State_Off);
    box.state &= ~QStyle::State_HasFocus;
    if (look.checkboxHovered) box.state |= QStyle::State_MouseOver;
    if (look.checkboxPressed) box.state |= QStyle::State_Sunken;
    const QStyle* style = styleSource ? styleSource->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, styleSource);
    const double opacity = painter.opacity();
    // Multiplied with the opacity the caller set, so a row that is fading in keeps fading: at 0.5,
    // the thumbnail of a file that stays is drawn at 0.3. The caller's value is put back before
    // the texts, which show the state by colour instead.
    painter.setOpacity(opacity * (action.isSelected ? 1.0 : 0.6));
    ThumbnailView::paint(painter, QRectF(g.thumbnail), action.sourceURL, false, look.thumbnail);
    painter.setOpacity(opacity);
    // Cut in the middle, so both the start of a long name and its extension remain readable.
    ComponentPainter::text(painter, QRectF(g.name), QFileInfo(action.sourceURL).fileName(), nameFont(),
                           ComponentPainter::color(action.isSelected ? SystemColors::primary() : SystemColors::secondary()),
                           Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideMiddle);
    if (!g.note.isNull() && content.note)
        ComponentPainter::text(painter, QRectF(g.note), *content.note, noteFont(),
                               ComponentPainter::color(SystemColors::secondary()), Qt::AlignVCenter | Qt::AlignLeft,
                               Qt::ElideMiddle);
    const QString size = OrganizerRows::sizeText(action);
    if (!size.isEmpty())
        ComponentPainter::text(painter, QRectF(g.size), size, sizeFont(), ComponentPainter::color(SystemColors::secondary()),
                               Qt::AlignVCenter | Qt::AlignRight);
    painter.restore();
}

QString checkboxName(bool isSelected)
{
    return isSelected ? localized(QStringLiteral("Will move")) : localized(QStringLiteral("Stays"));
}

QString checkboxToolTip(bool isSelected)
{
    return isSelected ? localized(QStringLiteral("Untick to keep this file where it is (X)"))
                      : localized(QStringLiteral("Tick to sort this file (X)"));
}

} // namespace OrganizerFileRow

OrganizerRowActions::OrganizerRowActions(QWidget* parent) : QWidget(parent)
{
    auto* actions = new QHBoxLayout(this);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(4);
    // The lambda looks up the handler at the moment of the click, so setHandlers() can exchange it
    // at any time without a new connection.
    auto* eye = new WorkflowRowActionButton({std::nullopt, QStringLiteral("eye"), localized(QStringLiteral("Quick Look (Space)")),
                                             [this] {
                                                 if (m_onQuickLook) m_onQuickLook();
                                             }});
    m_quickLook = eye;
    actions->addWidget(eye);
    auto* move = new QToolButton;
    move->setText(localized(QStringLiteral("Move To")));
    move->setIcon(QIcon(SymbolIcons::pixmap(QStringLiteral("folder"), 11, ComponentPainter::color(SystemColors::primary()),
                                            devicePixelRatioF())));
    move->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    move->setFont(AppTypography::system(11, QFont::Medium));
    move->setAutoRaise(true);
    move->setPopupMode(QToolButton::InstantPopup);
    // Hides the small menu arrow of the style and the space it would take.
    move->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    move->setToolTip(localized(QStringLiteral("Send this file to a different folder")));
    // A click on the button leaves the keyboard focus where it was, so the page's keys go on
    // working.
    move->setFocusPolicy(Qt::NoFocus);
    // setMenu() does not take ownership, so the button is made the menu's parent and deletes it.
    m_menu = new QMenu(move);
    // Filled each time it is about to open, so the entries fit the action set last, even though
    // the widget moves from row to row.
    connect(m_menu, &QMenu::aboutToShow, this, [this] { moveMenu(); });
    move->setMenu(m_menu);
    m_move = move;
    actions->addWidget(move);
}

void OrganizerRowActions::setHandlers(std::function<void()> quickLook, std::function<void(QMenu&)> moveMenu)
{
    // Replaces both handlers together, so the two buttons cannot act on different rows.
    m_onQuickLook = std::move(quickLook);
    m_fillMove = std::move(moveMenu);
}

QMenu* OrganizerRowActions::moveMenu()
{
    // Emptied first, or the entries would pile up with each opening. Without a filler the menu
    // stays empty, and the pointer returned is still valid and owned by the button.
    m_menu->clear();
    if (m_fillMove) m_fillMove(*m_menu);
    return m_menu;
}

// --- group box, divider, hover row

OrganizerGroupBox::OrganizerGroupBox(QWidget* parent) : QWidget(parent)
{
    m_rows = new QVBoxLayout(this);
    // No margins or gaps: the rows touch the box's edges and each other, so any spacing has to
    // come from the rows themselves.
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
}

void OrganizerGroupBox::addRow(QWidget* row) { m_rows->addWidget(row); }

void OrganizerGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The inset of 0.25 is half the pen's width of 0.5, so the whole outline lies inside the
    // widget and is not clipped at its edges.
    path.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 10, 10);
    painter.fillPath(path, ComponentPainter::color(SystemColors::primary(), 0.03));
    painter.setPen(QPen(ComponentPainter::color(SystemColors::primary(), 0.08), 0.5));
    painter.drawPath(path);
}

OrganizerRowDivider::OrganizerRowDivider(int indent, QWidget* parent) : QWidget(parent), m_indent(indent)
{
    setFixedHeight(1);
}

void OrganizerRowDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(m_indent, 0, width() - m_indent, 1), ComponentPainter::color(SystemColors::separator()));
}

OrganizerHoverRow::OrganizerHoverRow(std::function<void()> action, QWidget* parent) : QAbstractButton(parent)
{
    setAttribute(Qt::WA_Hover);
    setMinimumHeight(52);
    setCursor(Qt::PointingHandCursor);
    m_content = new QHBoxLayout(this);
    m_content->setContentsMargins(12, 0, 12, 0);
    m_content->setSpacing(8);
    // The callback is moved into the connection, which lives as long as the button. It is tested
    // before the call because calling an empty std::function throws.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

QSize OrganizerHoverRow::sizeHint() const
{
    // A plain QAbstractButton does not measure a layout for its size, so the hint is taken from
    // the content, with the same lower limit of 52 as the minimum height.
    const QSize inner = m_content->sizeHint();
    return {inner.width(), std::max(52, inner.height())};
}

void OrganizerHoverRow::paintEvent(QPaintEvent*)
{
    // Without hover nothing is painted and the background behind shows through; the content
    // consists of child widgets that draw themselves on top.
    if (!m_hovered) return;
    QPainter painter(this);
    painter.fillRect(rect(), ComponentPainter::color(SystemColors::primary(), 0.04));
}

void OrganizerHoverRow::enterEvent(QEnterEvent*)
{
    // The flag is kept here and update() asks for a repaint; the leave handler must mirror both
    // steps, or the tint would stay.
    m_hovered = true;
    update();
}

void OrganizerHoverRow::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}
