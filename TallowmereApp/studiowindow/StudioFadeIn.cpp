// StudioFadeIn: see StudioFadeIn.h.
#include "studiowindow/StudioFadeIn.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace StudioFadeIn {

namespace {

// An opacity effect on `widget` (returned in `effect`) and its animation from `from` to `to`, not started.
QVariantAnimation* fade(QWidget* widget, double from, double to, const MotionSpec& motion,
                        QGraphicsOpacityEffect*& effect)
{
    effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(from);
    widget->setGraphicsEffect(effect);
    auto* animation = new QVariantAnimation(effect);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(std::max(1, motion.milliseconds()));
    animation->setEasingCurve(motion.curve);
    return animation;
}

} // namespace

void run(QWidget* widget, const MotionSpec& motion, std::function<void(double progress)> onProgress)
{
    QGraphicsOpacityEffect* effect = nullptr;
    QVariantAnimation* animation = fade(widget, 0.0, 1.0, motion, effect);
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
    QGraphicsOpacityEffect* effect = nullptr;
    QVariantAnimation* animation = fade(widget, 1.0, 0.0, motion, effect);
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
