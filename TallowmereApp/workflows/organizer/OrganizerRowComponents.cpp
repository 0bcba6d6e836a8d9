// The organizer's row components: see OrganizerRowComponents.h.
#include "workflows/organizer/OrganizerRowComponents.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/ElidedLabel.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "panel/ThumbnailView.h"
#include "workflows/kit/WorkflowRowActionButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

using StringTable::localized;

namespace OrganizerRows {

// The single-row case is tested first because index 0 of 1 is both first and last. Of 3 rows,
// index 0 is first, 1 is middle and 2 is last.
OrganizerRowPosition position(int index, int count)
{
    if (count == 1) return OrganizerRowPosition::only;
    if (index == 0) return OrganizerRowPosition::first;
    if (index == count - 1) return OrganizerRowPosition::last;
    return OrganizerRowPosition::middle;
}

bool roundsTop(OrganizerRowPosition p) { return p == OrganizerRowPosition::only || p == OrganizerRowPosition::first; }
bool roundsBottom(OrganizerRowPosition p) { return p == OrganizerRowPosition::only || p == OrganizerRowPosition::last; }
// The line sits on a row's own top edge, so the first row has none and a group of 3 rows shows 2
// lines.
bool drawsSeparator(OrganizerRowPosition p) { return p == OrganizerRowPosition::middle || p == OrganizerRowPosition::last; }

QString sizeText(const OrganizerAction& action)
{
    return action.sourceFingerprint ? Formatters::byteCount(action.sourceFingerprint->fileSize) : QString();
}

} // namespace OrganizerRows

namespace {

// A rectangle with its top and bottom corners rounded separately.
QPainterPath roundedPath(const QRectF& r, double top, double bottom)
{
    // The outline runs clockwise from just right of the top left corner. Qt measures arc angles
    // counter-clockwise from three o'clock, so starting at 90 and sweeping -90 goes from twelve to
    // three o'clock. Each arc lies in a square twice its radius wide: a radius of 10 uses a 20 by
    // 20 box. A radius of 0 skips the arc, and the straight lines then meet in a square corner.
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

// Draws one symbol centred in a fixed-size widget. The pixmap is requested at paint time, so each
// repaint uses the colour and screen ratio of that moment.
class SymbolLabel : public QWidget {
public:
    SymbolLabel(QString name, double pixels, TokenColor color, int frame)
        : m_name(std::move(name)), m_pixels(pixels), m_color(std::move(color))
    {
        // A frame of 0 or less means the width follows the symbol: 11 pixels gives a widget 13
        // wide and 15 high. A frame of 24 makes it 24 wide and leaves the height at 15.
        const int side = frame > 0 ? frame : int(std::ceil(pixels)) + 2;
        setFixedSize(side, int(std::ceil(pixels)) + 4);
        // Mouse events fall through to the widget underneath, so a symbol placed on a clickable
        // row does not block the click.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QPixmap pixmap = SymbolIcons::pixmap(m_name, m_pixels, ComponentPainter::color(m_color), devicePixelRatioF());
        // Converts the pixmap's device pixels to widget units before centring. A pixmap 22 pixels
        // wide with a ratio of 2 takes 11 units, so in a widget 13 wide it starts at 1.
        const QSizeF size = QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
        painter.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), pixmap);
    }

private:
    QString m_name;
    double m_pixels;
    TokenColor m_color;
};

} // namespace

// The widget comes back without a parent, so the caller owns it until it is added to a layout or
// given a parent.
QWidget* organizerSymbol(const QString& name, double pixels, const TokenColor& color, int frameWidth)
{
    return new SymbolLabel(name, pixels, color, frameWidth);
}

// --- file row

OrganizerFileRow::OrganizerFileRow(Content content, QWidget* parent) : QWidget(parent), m_content(std::move(content))
{
    setAcceptDrops(true);
    setMinimumHeight(44);
    setAttribute(Qt::WA_Hover);
    // With tracking on, moves arrive without a button held, which is why mouseMoveEvent first
    // checks m_pressed.
    setMouseTracking(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(10);
    const OrganizerAction& action = m_content.action;
    m_check = new QCheckBox;
    // A focused checkbox would take the Space key for itself, the key that the Quick Look button's
    // tooltip names.
    m_check->setFocusPolicy(Qt::NoFocus);
    m_check->setChecked(action.isSelected);
    m_check->setToolTip(action.isSelected ? localized(QStringLiteral("Untick to keep this file where it is (X)"))
                                          : localized(QStringLiteral("Tick to sort this file (X)")));
    m_check->setAccessibleName(action.isSelected ? localized(QStringLiteral("Will move")) : localized(QStringLiteral("Stays")));
    // The box always shows the plan's tick; a click only asks the screen.
    connect(m_check, &QCheckBox::clicked, this, [this] {
        // Qt has already flipped the box when clicked arrives, so this puts the old tick back
        // before asking. setChecked emits toggled but not clicked, so the handler does not call
        // itself. The row never edits action.isSelected.
        m_check->setChecked(m_content.action.isSelected);
        if (m_content.onToggle) m_content.onToggle();
    });
    row->addWidget(m_check);
    auto* thumb = new ThumbnailView(action.sourceURL, 28, false, std::nullopt);
    thumb->setFixedSize(28, 28);
    // Presses on the thumbnail, the texts and the size label pass through to the row, so focusing
    // and dragging work from there too.
    thumb->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A file that stays where it is looks dimmed: its thumbnail is drawn at 0.6 opacity and its
    // name takes the secondary colour.
    if (!action.isSelected) {
        auto* effect = new QGraphicsOpacityEffect(thumb);
        effect->setOpacity(0.6);
        thumb->setGraphicsEffect(effect);
    }
    m_thumb = thumb;
    row->addWidget(thumb);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->setContentsMargins(0, 0, 0, 0);
    // Eliding in the middle keeps the start of a long name and its extension readable.
    auto* name = new ElidedLabel(QFileInfo(action.sourceURL).fileName(), AppTypography::system(12),
                                 action.isSelected ? SystemColors::primary() : SystemColors::secondary(), 1.0,
                                 Qt::ElideMiddle);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_name = name;
    texts->addWidget(name);
    // A missing note and an empty one are treated alike: no second line is added.
    if (m_content.note && !m_content.note->isEmpty()) {
        auto* note = new ElidedLabel(*m_content.note, AppTypography::system(11), SystemColors::secondary(), 1.0,
                                     Qt::ElideMiddle);
        note->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(note);
    }
    row->addLayout(texts, 1);
    row->addSpacing(8);
    m_hoverActions = new QWidget;
    auto* actions = new QHBoxLayout(m_hoverActions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(4);
    actions->addWidget(new WorkflowRowActionButton({std::nullopt, QStringLiteral("eye"),
                                                    localized(QStringLiteral("Quick Look (Space)")),
                                                    [this] { if (m_content.onQuickLook) m_content.onQuickLook(); }}));
    auto* move = new QToolButton;
    move->setText(localized(QStringLiteral("Move To")));
    move->setIcon(QIcon(SymbolIcons::pixmap(QStringLiteral("folder"), 11, ComponentPainter::color(SystemColors::primary()),
                                            devicePixelRatioF())));
    move->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    move->setFont(AppTypography::system(11, QFont::Medium));
    move->setAutoRaise(true);
    move->setPopupMode(QToolButton::InstantPopup);
    move->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    move->setToolTip(localized(QStringLiteral("Send this file to a different folder")));
    move->setFocusPolicy(Qt::NoFocus);
    auto* menu = new QMenu(move);
    // The entries are built anew each time the menu opens. Without the clear, every opening would
    // add another set below the last one.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        if (m_content.moveMenu) m_content.moveMenu(*menu);
    });
    move->setMenu(menu);
    actions->addWidget(move);
    row->addWidget(m_hoverActions);
    auto* size = new QLabel(OrganizerRows::sizeText(action));
    size->setFont(AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true));
    size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A fixed width lines up the sizes of rows stacked above each other, however long each text
    // is.
    size->setFixedWidth(64);
    QPalette palette = size->palette();
    palette.setColor(QPalette::WindowText, ComponentPainter::color(SystemColors::secondary()));
    size->setPalette(palette);
    size->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_size = size;
    row->addWidget(size);
    // Has to come after m_hoverActions is built, since updateLook changes its size policy and
    // visibility.
    updateLook();
}

// The cast holds because the constructor stores a QLabel in m_size and nothing else assigns it.
QString OrganizerFileRow::sizeLabelText() const { return static_cast<QLabel*>(m_size)->text(); }

bool OrganizerFileRow::showsHoverActions() const { return m_hovered || m_content.isFocused; }

// The two flags are the only parts of m_content that change after construction. Unchanged values
// return early, which spares a repaint when flags are sent to many rows at once.
void OrganizerFileRow::setFlags(bool isFocused, bool isDropTarget)
{
    if (m_content.isFocused == isFocused && m_content.isDropTarget == isDropTarget) return;
    m_content.isFocused = isFocused;
    m_content.isDropTarget = isDropTarget;
    updateLook();
}

void OrganizerFileRow::updateLook()
{
    // The actions keep their room while hidden, so the size column stays put.
    QSizePolicy policy = m_hoverActions->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_hoverActions->setSizePolicy(policy);
    m_hoverActions->setVisible(showsHoverActions());
    // The word announced here follows the focus flag, not the tick in the checkbox.
    setAccessibleDescription(m_content.isFocused ? localized(QStringLiteral("selected")) : QString());
    update();
}

QColor OrganizerFileRow::backgroundColor() const
{
    // The order sets the priority: drop target, then focus, then hover, then the resting tint. A
    // row that is both focused and hovered gets 0.10, not 0.06.
    if (m_content.isDropTarget) return ComponentPainter::color(SystemColors::accent(), 0.14);
    if (m_content.isFocused) return ComponentPainter::color(SystemColors::primary(), 0.10);
    if (m_hovered) return ComponentPainter::color(SystemColors::primary(), 0.06);
    return ComponentPainter::color(SystemColors::primary(), 0.03);
}

void OrganizerFileRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const OrganizerRowPosition p = m_content.position;
    painter.fillPath(roundedPath(QRectF(rect()), OrganizerRows::roundsTop(p) ? 10 : 0,
                                 OrganizerRows::roundsBottom(p) ? 10 : 0),
                     backgroundColor());
    if (OrganizerRows::drawsSeparator(p)) {
        // Smoothing is switched off after the rounded fill so that the one-unit line stays crisp.
        // In a row 300 wide it runs from 40 to the right edge, 260 long.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(QRectF(40, 0, width() - 40, 1), ComponentPainter::color(SystemColors::separator()));
    }
}

void OrganizerFileRow::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    updateLook();
}

void OrganizerFileRow::leaveEvent(QEvent*)
{
    m_hovered = false;
    updateLook();
}

void OrganizerFileRow::mousePressEvent(QMouseEvent* event)
{
    // Only a left press can become a click or a drag; other buttons get the default handling.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_pressPos = event->position().toPoint();
    m_pressed = true;
}

void OrganizerFileRow::mouseMoveEvent(QMouseEvent* event)
{
    // A small shake of the hand must not start a drag. With a drag distance of 10, moving 5 across
    // and 4 down adds up to 9 and is ignored, while 6 and 4 reach 10 and start it.
    if (!m_pressed || (event->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag begins, so that neither a later move starts a second drag nor a
    // later release counts as a click.
    m_pressed = false;
    // The row's payload: its action id, upper case, as plain text.
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setText(m_content.action.id.toString(QUuid::WithoutBraces).toUpper());
    drag->setMimeData(data);
    // The picture under the pointer is the row itself, scaled to the row's width or 320, whichever
    // is smaller; a row 500 wide is shrunk to 320.
    drag->setPixmap(grab().scaledToWidth(std::min(width(), 320)));
    // This blocks in its own event loop until the drag ends. The result is not used: the row that
    // receives the drop does the work through its onDrop callback.
    drag->exec(Qt::MoveAction);
}

void OrganizerFileRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Focus is given on release rather than press, so a press that turned into a drag leaves the
    // focus alone.
    if (m_pressed && event->button() == Qt::LeftButton && m_content.onFocus) m_content.onFocus();
    m_pressed = false;
}

void OrganizerFileRow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends press, release, double click, release. The first release has already called
    // onFocus, and the second finds m_pressed false, so a double click focuses once and opens
    // once.
    if (event->button() == Qt::LeftButton && m_content.onOpen) m_content.onOpen();
}

void OrganizerFileRow::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_content.contextMenu) return;
    QMenu menu(this);
    // The callback fills the menu before it is shown; the menu lives only until exec returns.
    m_content.contextMenu(menu);
    menu.exec(event->globalPos());
}

void OrganizerFileRow::dragEnterEvent(QDragEnterEvent* event)
{
    // Any plain text gets past this point, not just row ids, so onDrop has to judge the content.
    // An enter event that is not accepted brings no drop.
    if (!event->mimeData()->hasText()) return;
    event->acceptProposedAction();
    if (m_content.onDropHover) m_content.onDropHover(true);
}

void OrganizerFileRow::dragLeaveEvent(QDragLeaveEvent*)
{
    // After a drop Qt sends no leave event, so onDrop is the last callback of such a drag.
    if (m_content.onDropHover) m_content.onDropHover(false);
}

void OrganizerFileRow::dropEvent(QDropEvent* event)
{
    // One id per line, with blank lines dropped. A row dragged from here yields a list of one.
    const QStringList items = event->mimeData()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A missing callback and one that returns false both refuse the drop.
    if (m_content.onDrop && m_content.onDrop(items)) event->acceptProposedAction();
    else event->ignore();
}

// --- group box, divider, hover row

OrganizerGroupBox::OrganizerGroupBox(QWidget* parent) : QWidget(parent)
{
    m_rows = new QVBoxLayout(this);
    // Without margins or spacing the rows touch each other and the box's edge.
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
}

// Adding to the layout makes the box the row's parent, so the row is deleted along with it.
void OrganizerGroupBox::addRow(QWidget* row) { m_rows->addWidget(row); }

void OrganizerGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The inset is half the width of the 0.5 pen, which keeps the whole stroke inside the widget
    // instead of clipping its outer half.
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
    // Using clicked rather than a mouse handler means keyboard activation runs the action too. An
    // empty function is allowed and does nothing.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

QSize OrganizerHoverRow::sizeHint() const
{
    // The height comes from the layout with a floor of 52: content 30 high gives 52, content 70
    // high gives 70.
    const QSize inner = m_content->sizeHint();
    return {inner.width(), std::max(52, inner.height())};
}

void OrganizerHoverRow::paintEvent(QPaintEvent*)
{
    // Only the hover tint is painted here; the widgets in the layout draw themselves on top of it.
    if (!m_hovered) return;
    QPainter painter(this);
    painter.fillRect(rect(), ComponentPainter::color(SystemColors::primary(), 0.04));
}

void OrganizerHoverRow::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void OrganizerHoverRow::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}
