// Shows or hides a widget of the first-run window with a fade: a spring of
// response 0.28 (a 0.05 s ease-out under reduce motion). A widget whose
// window is not on screen changes at once. A fade under way is turned
// round from where it is. GUI thread.
#pragma once

class QWidget;

namespace OnboardingFade {

void setShown(QWidget* widget, bool shown);
// Whether the widget shows or is fading in (a fading-out one does not).
bool isShown(const QWidget* widget);

} // namespace OnboardingFade
