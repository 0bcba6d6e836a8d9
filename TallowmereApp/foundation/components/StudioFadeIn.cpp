// StudioFadeIn: see StudioFadeIn.h.
#include "components/StudioFadeIn.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPainter>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>

namespace {

// A still picture drawn at an opacity.
class FadingPicture : public QWidget {
public:
    FadingPicture(QPixmap picture, QWidget* parent) : QWidget(parent), m_picture(std::move(picture)) {}
    void setOpacity(double opacity)
    {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
    double m_opacity = 1;
};

} // namespace

namespace StudioFadeIn {

namespace {

// An animation from `from` to `to` over `motion`, owned by `parent`, not started.
QVariantAnimation* animation(QObject* parent, double from, double to, const MotionSpec& motion)
{
    auto* animation = new QVariantAnimation(parent);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(std::max(1, motion.milliseconds()));
    animation->setEasingCurve(motion.curve);
    return animation;
}

// An opacity effect on `widget` (returned in `effect`) and the animation that
// takes it from `from` to `to`, owned by the effect, not started.
QVariantAnimation* fade(QWidget* widget, double from, double to, const MotionSpec& motion,
                        QGraphicsOpacityEffect*& effect)
{
    effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(from);
    widget->setGraphicsEffect(effect);
    QVariantAnimation* fading = animation(effect, from, to, motion);
    QObject::connect(fading, &QVariantAnimation::valueChanged, effect,
                     [effect](const QVariant& value) { effect->setOpacity(value.toDouble()); });
    return fading;
}

} // namespace

void run(QWidget* widget, const MotionSpec& motion, std::function<void(double progress)> onProgress)
{
    QGraphicsOpacityEffect* effect = nullptr;
    QVariantAnimation* fading = fade(widget, 0.0, 1.0, motion, effect);
    QPointer<QWidget> target = widget;
    if (onProgress)
        QObject::connect(fading, &QVariantAnimation::valueChanged, effect,
                         [onProgress](const QVariant& value) { onProgress(value.toDouble()); });
    QObject::connect(fading, &QVariantAnimation::finished, widget, [target, effect, onProgress] {
        if (onProgress) onProgress(1);
        // Another effect may have taken this one's place meanwhile.
        if (target && target->graphicsEffect() == effect) target->setGraphicsEffect(nullptr);
    });
    fading->start(QAbstractAnimation::DeleteWhenStopped);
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
    QVariantAnimation* sliding = animation(pane, double(from), double(width), motion);
    QObject::connect(sliding, &QVariantAnimation::valueChanged, pane,
                     [pane](const QVariant& value) { pane->setFixedWidth(std::max(1, int(value.toDouble() + 0.5))); });
    QObject::connect(sliding, &QVariantAnimation::finished, pane, [pane, width] { pane->setFixedWidth(width); });
    sliding->start(QAbstractAnimation::DeleteWhenStopped);
    return sliding;
}

QWidget* fadeOutPicture(QWidget* widget, const MotionSpec& motion)
{
    QWidget* parent = widget ? widget->parentWidget() : nullptr;
    if (!parent || !widget->isVisible() || widget->size().isEmpty()) return nullptr;
    // The picture paints itself at its opacity: an opacity effect would draw
    // it into a buffer of its own first at every step.
    auto* picture = new FadingPicture(widget->grab(), parent);
    picture->setObjectName(QStringLiteral("fadingPicture"));
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setGeometry(widget->geometry());
    picture->show();
    picture->raise();
    QVariantAnimation* fading = animation(picture, 1.0, 0.0, motion);
    QObject::connect(fading, &QVariantAnimation::valueChanged, picture,
                     [picture](const QVariant& value) { picture->setOpacity(value.toDouble()); });
    QObject::connect(fading, &QVariantAnimation::finished, picture, [picture] {
        picture->hide();
        picture->deleteLater();
    });
    fading->start(QAbstractAnimation::DeleteWhenStopped);
    return picture;
}

QVariantAnimation* slideOut(QWidget* pane, const MotionSpec& motion, bool fades, std::function<void()> done)
{
    QGraphicsOpacityEffect* effect = nullptr;
    QVariantAnimation* leaving = nullptr;
    if (fades) {
        leaving = fade(pane, 1.0, 0.0, motion, effect);
        // Owned by the pane: it runs to its end, and to `done`, even when
        // another effect takes this one's place.
        leaving->setParent(pane);
    } else {
        leaving = animation(pane, double(std::max(1, pane->width())), 0.0, motion);
        QObject::connect(leaving, &QVariantAnimation::valueChanged, pane,
                         [pane](const QVariant& value) { pane->setFixedWidth(int(value.toDouble() + 0.5)); });
    }
    QPointer<QWidget> target = pane;
    QPointer<QGraphicsOpacityEffect> faded = effect;
    QObject::connect(leaving, &QVariantAnimation::finished, pane, [target, faded, done = std::move(done)] {
        // Another effect may have taken this one's place meanwhile.
        if (faded && target && target->graphicsEffect() == faded) target->setGraphicsEffect(nullptr);
        if (done) done();
    });
    leaving->start(QAbstractAnimation::DeleteWhenStopped);
    return leaving;
}

QObject* out(QWidget* widget, const MotionSpec& motion, std::function<void()> done)
{
    QGraphicsOpacityEffect* effect = nullptr;
    QVariantAnimation* fading = fade(widget, 1.0, 0.0, motion, effect);
    QPointer<QWidget> target = widget;
    QObject::connect(fading, &QVariantAnimation::finished, effect, [target, effect, done] {
        if (!target || target->graphicsEffect() != effect) return;
        if (done) done();
        target->setGraphicsEffect(nullptr);
    });
    fading->start(QAbstractAnimation::DeleteWhenStopped);
    return effect;
}

} // namespace StudioFadeIn
