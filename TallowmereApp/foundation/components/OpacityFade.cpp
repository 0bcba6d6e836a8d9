#include "components/OpacityFade.h"

#include "components/PlatformFlags.h"

#include <QPropertyAnimation>
#include <QWidget>

namespace OpacityFade {

void run(QPropertyAnimation* animation, QWidget* window, double to, double seconds, const QEasingCurve& easing,
         std::function<void()> done) {
    animation->stop();
    QObject::disconnect(animation, &QPropertyAnimation::finished, nullptr, nullptr);
    const bool reduced = PlatformFlags::shared().reduceMotion();
    animation->setDuration(int((reduced ? 0.05 : seconds) * 1000));
    animation->setEasingCurve(reduced ? QEasingCurve(QEasingCurve::Linear) : easing);
    animation->setStartValue(window->windowOpacity());
    animation->setEndValue(to);
    if (done) QObject::connect(animation, &QPropertyAnimation::finished, window, [done = std::move(done)] { done(); });
    animation->start();
}

} // namespace OpacityFade
