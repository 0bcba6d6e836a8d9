// The few drawing helpers the moment studio's widgets share: token colours at
// an opacity for the current appearance, a symbol drawn centred in a
// rectangle, and a rounded rectangle filled and edged inside its outline.
// GUI thread.
#pragma once

#include "components/DesignTokens.h"
#include "components/SymbolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace MomentStudioLook {

inline QColor color(const TokenColor& token, double opacity = 1.0)
{
    QColor c = token.current();
    c.setAlphaF(float(c.alphaF() * opacity));
    return c;
}

inline void symbol(QPainter& painter, const QString& name, const QRectF& rect, double pixels, const QColor& tint)
{
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = SymbolIcons::pixmap(name, pixels, tint, ratio);
    const QSizeF size(pixels, pixels);
    painter.drawPixmap(QRectF(rect.center() - QPointF(size.width() / 2, size.height() / 2), size), pixmap,
                       QRectF(pixmap.rect()));
}

// Filled, then stroked `line` wide inside the outline.
inline void roundedBox(QPainter& painter, const QRectF& rect, double radius, const QColor& fill,
                       const QColor& edge = Qt::transparent, double line = 0)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, radius, radius);
    if (line > 0 && edge.alpha() > 0) {
        const QRectF inner = rect.adjusted(line / 2, line / 2, -line / 2, -line / 2);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(edge, line));
        painter.drawRoundedRect(inner, std::max(radius - line / 2, 0.0), std::max(radius - line / 2, 0.0));
    }
    painter.restore();
}

} // namespace MomentStudioLook

#include "components/AppTypography.h"
#include "components/TactileButton.h"

#include <QFontMetricsF>
#include <cmath>

namespace MomentStudioLook {

// A capsule 32 high filled with the capsule token: the symbol (`symbolPixels`)
// and the title (12-pt medium) 4 apart in the primary colour, `padding` left
// and right; pressed it scales to 0.96 at 0.88 opacity. The title is asked
// again at every paint (the caller resizes the button when it changes).
inline TactileButton* capsuleButton(const QString& symbolName, double symbolPixels, double padding,
                                    std::function<QString()> title, QWidget* parent = nullptr)
{
    const QFont font = AppTypography::system(12, QFont::Medium);
    const auto widthFor = [font, symbolPixels, padding](const QString& text) {
        return int(std::ceil(padding + symbolPixels + 4 + QFontMetricsF(font).horizontalAdvance(text) + padding));
    };
    auto* button = new TactileButton(QSize(widthFor(title()), 32), TactileButtonStyle{0.96, 0.88},
                                     [=](QPainter& painter, const QRectF& rect, bool) {
                                         painter.setRenderHint(QPainter::Antialiasing);
                                         painter.setPen(Qt::NoPen);
                                         painter.setBrush(color(Tokens::tokenCapsule()));
                                         painter.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
                                         const QColor ink = color(SystemColors::primary());
                                         symbol(painter, symbolName,
                                                QRectF(rect.left() + padding, rect.top(), symbolPixels, rect.height()),
                                                symbolPixels, ink);
                                         painter.setFont(font);
                                         painter.setPen(ink);
                                         painter.drawText(rect.adjusted(padding + symbolPixels + 4, 0, -padding, 0),
                                                          Qt::AlignLeft | Qt::AlignVCenter, title());
                                     },
                                     parent);
    button->setShape(TactileButton::Shape::capsule);
    button->setAccessibleName(title());
    return button;
}

} // namespace MomentStudioLook

#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"

#include <QVariantAnimation>
#include <functional>

namespace MomentStudioLook {

// An opacity that eases towards 0 or 1 (ease-out 0.12 s, 0.05 s under reduce
// motion), asking its owner to repaint at each step. The drop rings use it.
class Fade {
public:
    Fade(QObject* owner, std::function<void()> repaint) : m_animation(new QVariantAnimation(owner))
    {
        QObject::connect(m_animation, &QVariantAnimation::valueChanged, owner, [this, repaint](const QVariant& value) {
            m_value = value.toDouble();
            repaint();
        });
    }
    double value() const { return m_value; }
    void to(double target)
    {
        if (m_animation->state() == QAbstractAnimation::Running && m_animation->endValue().toDouble() == target) return;
        m_animation->stop();
        if (m_value == target) return;
        const MotionSpec motion = StudioAnimation::easeOutFor(0.12, 0.05, PlatformFlags::shared().reduceMotion());
        m_animation->setStartValue(m_value);
        m_animation->setEndValue(target);
        m_animation->setDuration(std::max(motion.milliseconds(), 1));
        m_animation->setEasingCurve(motion.curve);
        m_animation->start();
    }
    // At once (pictures, tests).
    void set(double value)
    {
        m_animation->stop();
        m_value = value;
    }

private:
    QVariantAnimation* m_animation;
    double m_value = 0;
};

} // namespace MomentStudioLook
