// Fusion with indicator frames that read on dark backgrounds.
#include "components/ApplicationStyle.h"

#include <QPainter>
#include <QStyleOption>

ApplicationStyle::ApplicationStyle(QStyle* base) : QProxyStyle(base) {}

void ApplicationStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton)
        return;
    const QColor base = option->palette.color(QPalette::Base);
    if (base.lightness() >= 128)
        return;  // Fusion's own frame reads well on light backgrounds
    const bool enabled = option->state & State_Enabled;
    QColor frame = option->palette.color(QPalette::PlaceholderText);
    if (!enabled)
        frame.setAlpha(110);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(frame, 1.0));
    painter->setBrush(Qt::NoBrush);
    const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -1.5, -1.5);
    if (element == PE_IndicatorRadioButton)
        painter->drawEllipse(box);
    else
        painter->drawRoundedRect(box, 2.0, 2.0);
    painter->restore();
}
