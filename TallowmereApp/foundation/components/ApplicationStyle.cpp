// Fusion with indicator frames that read on dark backgrounds.
#include "components/ApplicationStyle.h"

#include "components/DeferredIcon.h"
#include "components/DesignTokens.h"

#include <QComboBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyleOption>

ApplicationStyle::ApplicationStyle(QStyle* base) : QProxyStyle(base) {}

void ApplicationStyle::markProminent(QPushButton* button)
{
    button->setProperty("prominent", true);
    button->update();
}

bool ApplicationStyle::takesWheel(const QWidget* widget)
{
    return widget && widget->hasFocus();
}

int ApplicationStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                QStyleHintReturn* returnData) const
{
    if (hint == SH_ComboBox_AllowWheelScrolling) return takesWheel(widget) ? 1 : 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QIcon ApplicationStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // Made from the base style as it is then: the option and the widget
    // asked with may be gone by the time the button is drawn, and neither
    // changes these icons.
    const QPointer<QStyle> base = baseStyle();
    return DeferredIcon::make([base, icon] { return base ? base->standardIcon(icon) : QIcon(); });
}

void ApplicationStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // A pop-up takes the focus by click or Tab, never by the wheel passing
    // over it, which would let the wheel change it on the way.
    if (qobject_cast<QComboBox*>(widget) && widget->focusPolicy() == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
}

bool ApplicationStyle::isProminent(const QWidget* widget)
{
    return widget && qobject_cast<const QPushButton*>(widget) && widget->property("prominent").toBool();
}

void ApplicationStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const
{
    // Fusion draws a menu's divider in a shade of the menu's own fill, which
    // in the dark palette is lost against it: a hairline of the text colour
    // at 20 % instead, which reads on both fills.
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        element == CE_MenuItem && item && item->menuItemType == QStyleOptionMenuItem::Separator && item->text.isEmpty()) {
        QColor line = SystemColors::primary().current();
        line.setAlphaF(0.2f);
        const int margin = 5;
        const int y = option->rect.center().y();
        painter->save();
        painter->fillRect(QRect(option->rect.left() + margin, y, option->rect.width() - 2 * margin, 1), line);
        painter->restore();
        return;
    }
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (!button || !isProminent(widget)) return QProxyStyle::drawControl(element, option, painter, widget);
    const bool enabled = option->state & State_Enabled;
    if (element == CE_PushButtonBevel) {
        QColor fill = SystemColors::accent().current();
        if (option->state & State_Sunken) fill = fill.darker(115);
        else if (option->state & State_MouseOver) fill = fill.lighter(108);
        if (!enabled) fill.setAlphaF(0.45f);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(1, 1, -1, -1), 5, 5);
        if (option->state & State_HasFocus) {
            painter->setPen(QPen(fill.lighter(140), 1.5));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(QRectF(option->rect).adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
        }
        painter->restore();
        return;
    }
    if (element == CE_PushButtonLabel) {
        QStyleOptionButton label = *button;
        QColor text(Qt::white);
        if (!enabled) text.setAlphaF(0.7f);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            label.palette.setColor(group, QPalette::ButtonText, text);
        return QProxyStyle::drawControl(element, &label, painter, widget);
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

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
