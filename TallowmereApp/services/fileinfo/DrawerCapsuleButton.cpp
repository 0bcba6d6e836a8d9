// The drawer's small plain buttons (see the header).
#include "fileinfo/DrawerCapsuleButton.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"

#include <QFontMetricsF>
#include <cmath>

namespace {

double symbolSide(const DrawerCapsuleButton::Look& look)
{
    return QFontMetricsF(AppTypography::system(look.symbolPixels, look.symbolWeight)).height() * 0.8;
}

} // namespace

DrawerCapsuleButton::DrawerCapsuleButton(const QString& symbol, const QString& title, const Look& look, QWidget* parent)
    : TactileButton(QSize(1, 1), TactileButtonStyle{}, {}, parent), m_symbol(symbol), m_look(look)
{
    setTitle(title);
}

void DrawerCapsuleButton::setTitle(const QString& title)
{
    m_title = title;
    setAccessibleName(title.isEmpty() ? toolTip() : title);
    setFixedSize(naturalSize());
    repaintLabel();
    updateGeometry();
}

QSize DrawerCapsuleButton::naturalSize() const
{
    const QFont font = AppTypography::system(m_look.titlePixels, m_look.titleWeight);
    const double symbol = symbolSide(m_look);
    double width = m_look.horizontalInset * 2 + symbol;
    if (!m_title.isEmpty()) width += m_look.gap + ComponentPainter::textWidth(m_title, font);
    const double line = m_title.isEmpty() ? symbol : std::max(symbol, QFontMetricsF(font).height());
    return QSize(int(std::ceil(width)), int(std::ceil(line + m_look.verticalInset * 2)));
}

void DrawerCapsuleButton::repaintLabel()
{
    const QString symbol = m_symbol;
    const QString title = m_title;
    const Look look = m_look;
    setPainter([this, symbol, title, look](QPainter& painter, const QRectF& rect, bool hovered) {
        using namespace ComponentPainter;
        // A button that cannot act (no mail composer to share with) is drawn faded.
        if (!isEnabled()) painter.setOpacity(painter.opacity() * 0.4);
        if (look.capsule)
            fillAndStroke(painter, capsule(rect), color(Tokens::tokenCapsule(), hovered ? 0.8 : 1.0),
                          look.borderOpacity > 0 ? color(SystemColors::primary(), look.borderOpacity) : QColor(Qt::transparent),
                          0.5);
        const QColor ink = color(look.ink ? *look.ink : Tokens::tokenText(), hovered && !look.capsule ? 0.7 : 1.0);
        const double side = symbolSide(look);
        ComponentPainter::symbol(painter, symbol, QRectF(rect.left() + look.horizontalInset, rect.top(), side, rect.height()),
                                 side, ink);
        if (title.isEmpty()) return;
        const double left = rect.left() + look.horizontalInset + side + look.gap;
        ComponentPainter::text(painter, QRectF(left, rect.top(), rect.right() - look.horizontalInset - left + 1, rect.height()),
                               title, AppTypography::system(look.titlePixels, look.titleWeight), ink);
    });
    update();
}
