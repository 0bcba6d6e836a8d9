// CanvasActionButton: see CanvasActionButton.h.
#include "studio/canvas/CanvasActionButton.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/SymbolIcons.h"
#include "components/TactileButtonStyle.h"

#include <QPainter>
#include <cmath>

namespace {

constexpr double symbolGap = 4;

double symbolPixels(const QFont& font)
{
    // Ties the symbol to the font, so both sizeHint and paintEvent get the same figure: a font 16
    // high gives 13.6, rounded to 14.
    return std::round(QFontMetricsF(font).height() * 0.85);
}

} // namespace

CanvasActionButton::CanvasActionButton(const QString& title, bool isProminent, QWidget* parent)
    : QAbstractButton(parent), m_prominent(isProminent)
{
    setText(title);
    setFont(AppTypography::system(13, QFont::Normal));
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CanvasActionButton::setSymbol(const QString& name)
{
    m_symbol = name;
    // The symbol takes part in the width, so the layout has to ask for the size hint again; an
    // empty name gives the space back.
    updateGeometry();
    update();
}

void CanvasActionButton::setControlSize(Size size)
{
    m_size = size;
    // The font must change along with the size, because sizeHint and the symbol's size are both
    // measured from it.
    setFont(AppTypography::system(size == Size::large ? 14 : 13, size == Size::large ? QFont::Medium : QFont::Normal));
    updateGeometry();
    update();
}

QSize CanvasActionButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const double margin = m_size == Size::large ? 16 : 12;
    const double height = m_size == Size::large ? 32 : 24;
    double width = metrics.horizontalAdvance(text()) + 2 * margin;
    if (!m_symbol.isEmpty()) width += symbolPixels(font()) + symbolGap;
    // The control height is a minimum. A font 18 high needs 26, which wins over the regular 24 but
    // not over the large 32.
    return QSizeF(std::ceil(width), std::max(height, std::ceil(metrics.height() + 8))).toSize();
}

void CanvasActionButton::paintEvent(QPaintEvent*)
{
    using namespace ComponentPainter;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const SmoothActionButtonStyle::Look look = SmoothActionButtonStyle{m_prominent}.look(m_hovered);
    // The half-unit inset puts the 1-wide border's centre line inside the widget, so its outer
    // edge is not cut off.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Set before anything is drawn, so the fill, border, symbol and title all fade together while
    // pressed.
    if (isDown()) painter.setOpacity(SmoothActionButtonStyle::pressedOpacity);
    fillAndStroke(painter, rounded(bounds, m_size == Size::large ? 8 : 6), color(look.fill), color(look.border), 1);

    const QFontMetricsF metrics(font());
    const double textWidth = metrics.horizontalAdvance(text());
    const double pixels = m_symbol.isEmpty() ? 0 : symbolPixels(font());
    const double total = textWidth + (m_symbol.isEmpty() ? 0 : pixels + symbolGap);
    // Symbol, gap and title are centred as one block. Around a centre of 50, a 40-wide title with
    // a 14-wide symbol totals 58, so the symbol starts at 21 and the title at 39.
    double x = bounds.center().x() - total / 2;
    const QColor foreground = color(look.foreground);
    if (!m_symbol.isEmpty()) {
        const double ratio = devicePixelRatioF();
        QPixmap pixmap = SymbolIcons::pixmap(m_symbol, pixels, foreground, ratio);
        // With the ratio set, drawPixmap lays the image out in logical units on a scaled screen.
        pixmap.setDevicePixelRatio(ratio);
        painter.drawPixmap(QPointF(x, bounds.center().y() - pixels / 2), pixmap);
        x += pixels + symbolGap;
    }
    ComponentPainter::text(painter, QRectF(x, bounds.top(), textWidth + 2, bounds.height()), text(), font(),
                           foreground, Qt::AlignLeft | Qt::AlignVCenter);
}

void CanvasActionButton::enterEvent(QEnterEvent* event)
{
    // The flag picks the look in paintEvent, so each change needs a repaint.
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CanvasActionButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
