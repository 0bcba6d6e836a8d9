// StudioFadeIn: see StudioFadeIn.h.
#include "studiowindow/StudioFadeIn.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPainter>
#include <QVariantAnimation>
#include <QWidget>

namespace {

// A still picture drawn at an opacity.
class FadingPicture : public QWidget {
public:
    // Animates widgets as they appear and leave: run() and out() fade a live widget through an
    // opacity effect, slideIn() and slideOut() change a pane's fixed width or fade it instead, and
    // fadeOutPicture() fades a snapshot laid over the widget. Each animation starts at once,
    // deletes itself when it stops and is a child of the effect, pane or picture it works on, so
    // it never outlives that object. What happens when a fade is interrupted depends on that
    // parent.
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

// An opacity effect on `widget` (returned in `effect`) and its animation from `from` to `to`, not started.
QVariantAnimation* fade(QWidget* widget, double from, double to, const MotionSpec& motion,
                        QGraphicsOpacityEffect*& effect)
{
    effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(from);
    // The widget takes ownership and deletes its previous effect. A fade made by this helper has
    // its animation as a child of the effect, so starting a new one also ends the old one, whose
    // finished signal then never comes.
    widget->setGraphicsEffect(effect);
    auto* animation = new QVariantAnimation(effect);
    animation->setStartValue(from);
    animation->setEndValue(to);
    // A duration of 0 would finish inside start(), before the caller has the returned object; with
    // 1 ms the end comes later, from the event loop.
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
    // onProgress gets a closing 1 even if the last step already reported it, so hosts must bear
    // the repeat. The widget is tested afterwards because the callback may have deleted it.
    QObject::connect(animation, &QVariantAnimation::finished, widget, [target, effect, onProgress] {
        if (onProgress) onProgress(1);
        // Another effect may have taken this one's place meanwhile.
        if (target && target->graphicsEffect() == effect) target->setGraphicsEffect(nullptr);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void slideIn(QWidget* pane, int width, const MotionSpec& motion, bool fades)
{
    // A fading pane takes its full width at once and only its opacity moves; otherwise it grows
    // from one pixel, and its neighbours are laid out again at each step.
    if (fades) {
        pane->setFixedWidth(width);
        run(pane, motion);
        return;
    }
    pane->setFixedWidth(1);
    auto* animation = new QVariantAnimation(pane);
    animation->setStartValue(1.0);
    animation->setEndValue(double(width));
    animation->setDuration(std::max(1, motion.milliseconds()));
    animation->setEasingCurve(motion.curve);
    // Adding 0.5 before the cut rounds to the nearest pixel: 119.6 becomes 120.1 and then 120. The
    // lower bound keeps a curve that dips below its start from giving a width under 1.
    QObject::connect(animation, &QVariantAnimation::valueChanged, pane,
                     [pane](const QVariant& value) { pane->setFixedWidth(std::max(1, int(value.toDouble() + 0.5))); });
    QObject::connect(animation, &QVariantAnimation::finished, pane, [pane, width] { pane->setFixedWidth(width); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QWidget* fadeOutPicture(QWidget* widget, const MotionSpec& motion)
{
    QWidget* parent = widget ? widget->parentWidget() : nullptr;
    // Returns null for a null, parentless, hidden or empty widget, so callers must be ready for no
    // picture. A null widget already gives a null parent, which stops the test before the widget
    // is used.
    if (!parent || !widget->isVisible() || widget->size().isEmpty()) return nullptr;
    // The picture paints itself at its opacity: an opacity effect would draw
    // it into a buffer of its own first at every step.
    auto* picture = new FadingPicture(widget->grab(), parent);
    picture->setObjectName(QStringLiteral("fadingPicture"));
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A sibling of the widget, in the same parent's coordinates. It is placed once and does not
    // follow later moves, so the widget may be hidden or changed beneath it.
    picture->setGeometry(widget->geometry());
    picture->show();
    picture->raise();
    auto* animation = new QVariantAnimation(picture);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    animation->setDuration(std::max(1, motion.milliseconds()));
    animation->setEasingCurve(motion.curve);
    QObject::connect(animation, &QVariantAnimation::valueChanged, picture,
                     [picture](const QVariant& value) { picture->setOpacity(value.toDouble()); });
    QObject::connect(animation, &QVariantAnimation::finished, picture, [picture] {
        // Hidden at once, as deleteLater() waits for the event loop. A direct delete would destroy
        // the animation, a child of the picture, while it is still emitting finished.
        picture->hide();
        picture->deleteLater();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return picture;
}

// Stopping the returned animation early skips `done` and leaves the width or the effect as it
// stands. The pointer dies after the run ends, so a caller that keeps it needs a QPointer. Unlike
// in out(), the animation belongs to the pane: replacing the effect stops the opacity steps, but
// `done` still comes at the end.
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
        // The effect is gone by now and a faded pane is opaque again, so `done` must hide it
        // before the next paint or it flashes up.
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
        // Runs while the opacity is still 0, so the host can hide the widget before the effect's
        // removal would show it again.
        if (done) done();
        target->setGraphicsEffect(nullptr);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return effect;
}

} // namespace StudioFadeIn
