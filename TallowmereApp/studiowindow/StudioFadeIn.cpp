// StudioFadeIn: see StudioFadeIn.h.
#include "studiowindow/StudioFadeIn.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>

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

QVariantAnimation* slideIn(QWidget* pane, int width, const MotionSpec& motion, bool fades, int from)
{
    if (fades) {
        pane->setFixedWidth(width);
        run(pane, motion);
        return nullptr;
    }
    from = std::clamp(from, 1, std::max(1, width));
    pane->setFixedWidth(from);
    auto* animation = new QVariantAnimation(pane);
    animation->setStartValue(double(from));
    animation->setEndValue(double(width));
    animation->setDuration(std::max(1, motion.milliseconds()));
    animation->setEasingCurve(motion.curve);
    QObject::connect(animation, &QVariantAnimation::valueChanged, pane,
                     [pane](const QVariant& value) { pane->setFixedWidth(std::max(1, int(value.toDouble() + 0.5))); });
    QObject::connect(animation, &QVariantAnimation::finished, pane, [pane, width] { pane->setFixedWidth(width); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

QWidget* fadeOutPicture(QWidget* widget, const MotionSpec& motion)
{
    QWidget* parent = widget ? widget->parentWidget() : nullptr;
    if (!parent || !widget->isVisible() || widget->size().isEmpty()) return nullptr;
    auto* picture = new QLabel(parent);
    picture->setObjectName(QStringLiteral("fadingPicture"));
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setPixmap(widget->grab());
    picture->setGeometry(widget->geometry());
    auto* effect = new QGraphicsOpacityEffect(picture);
    effect->setOpacity(1);
    picture->setGraphicsEffect(effect);
    picture->show();
    picture->raise();
    auto* animation = new QVariantAnimation(picture);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    animation->setDuration(std::max(1, motion.milliseconds()));
    animation->setEasingCurve(motion.curve);
    QObject::connect(animation, &QVariantAnimation::valueChanged, effect,
                     [effect](const QVariant& value) { effect->setOpacity(value.toDouble()); });
    QObject::connect(animation, &QVariantAnimation::finished, picture, [picture] {
        picture->hide();
        picture->deleteLater();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return picture;
}

QVariantAnimation* slideOut(QWidget* pane, const MotionSpec& motion, bool fades, std::function<void()> done)
{
    auto* animation = new QVariantAnimation(pane);
    animation->setDuration(std::max(1, motion.milliseconds()));
    animation->setEasingCurve(motion.curve);
    QGraphicsOpacityEffect* effect = nullptr;
    if (fades) {
        effect = new QGraphicsOpacityEffect(pane);
        effect->setOpacity(1);
        pane->setGraphicsEffect(effect);
        animation->setStartValue(1.0);
        animation->setEndValue(0.0);
        QObject::connect(animation, &QVariantAnimation::valueChanged, effect,
                         [effect](const QVariant& value) { effect->setOpacity(value.toDouble()); });
    } else {
        animation->setStartValue(double(std::max(1, pane->width())));
        animation->setEndValue(0.0);
        QObject::connect(animation, &QVariantAnimation::valueChanged, pane,
                         [pane](const QVariant& value) { pane->setFixedWidth(int(value.toDouble() + 0.5)); });
    }
    QPointer<QWidget> target = pane;
    QObject::connect(animation, &QVariantAnimation::finished, pane, [target, effect, done = std::move(done)] {
        // Another effect may have taken this one's place meanwhile.
        if (effect && target && target->graphicsEffect() == effect) target->setGraphicsEffect(nullptr);
        if (done) done();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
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
