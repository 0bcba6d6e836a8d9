// The picture of the status item: the application's logo when nothing runs,
// a dimmed logo filled clockwise from twelve o'clock like a pie chart while
// the model downloads or the index is built, a greyed logo while indexing is
// paused, and a red dot in the top right corner when an update is available.
// Drawn, not loaded, so it is sharp at any scale; 18 x 18 points. The tray
// item (StatusMenuController) shows it at 1x and 2x; the debug hooks draw
// its states into a sheet. Main thread (QPainter on images).
#pragma once

#include <QImage>
#include <QRectF>
#include <optional>

class QPainter;

namespace StatusIcon {

constexpr double side = 18;

// The wedge's end angle in Qt degrees (counter-clockwise from three
// o'clock): 90 - 360 x min(progress, 1); 90 (an empty wedge) for a negative
// progress or one that is not a number.
double wedgeEndAngle(double progress);

// Draws the icon into `r` (its 18-point frame scaled to r).
void draw(QPainter& painter, const QRectF& r, std::optional<double> progress, bool paused, bool update);
// The icon as an image of 18 x 18 points at the given pixel density.
QImage image(std::optional<double> progress, bool paused, bool update, double devicePixelRatio = 1);

} // namespace StatusIcon
