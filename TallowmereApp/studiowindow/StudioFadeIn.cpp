// StudioFadeIn: see StudioFadeIn.h.
#include "studiowindow/StudioFadeIn.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace StudioFadeIn {

void run(QWidget* widget, const MotionSpec& motion, std::function<void(double progress)> onProgress)
{
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0);
    widget->setGraphicsEffect(effect);
    auto* animation = new QVariantAnimation(effect);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(std::max(1, motion.milliseconds()));
    animation->setEasingCurve(motion.curve);
    QPointer<QWidget> target = widget;
    QObject::connect(animation, &QVariantAnimation::valueChanged, effect,
                     [effect, onProgress](const QVariant& value) {
                         effect->setOpacity(value.toDouble());
                         if (onProgress) onProgress(value.toDouble());
                     });
    QObject::connect(animation, &QVariantAnimation::finished, widget, [target, effect, onProgress] {
        if (onProgress) onProgress(1);
        // Another effect may have taken this one's place meanwhile.
        if (target && target->graphicsEffect() == effect) target->setGraphicsEffect(nullptr);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QObject* out(QWidget* widget, const MotionSpec& motion, std::function<void()> done)
{
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(1);
    widget->setGraphicsEffect(effect);
    auto* animation = new QVariantAnimation(effect);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    animation->setDuration(std::max(1, motion.milliseconds()));
    animation->setEasingCurve(motion.curve);
    QObject::connect(animation, &QVariantAnimation::valueChanged, effect,
                     [effect](const QVariant& value) { effect->setOpacity(value.toDouble()); });
    QPointer<QWidget> target = widget;
    QObject::connect(animation, &QVariantAnimation::finished, effect, [target, effect, done] {
        if (!target || target->graphicsEffect() != effect) return;
        if (done) done();
        target->setGraphicsEffect(nullptr);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return effect;
}

} // namespace StudioFadeIn
