// Paints one of the feature guide's four demo mock-ups (video timeline,
// audio waveform, PDF page, code deep-link) into a rectangle: a title bar
// with symbol, file name and badge, a hairline, and the body centred in the
// height left, laid out by FeatureGuideMockupGeometry. Still pictures from
// fixed demo content, in the colours of the current appearance. GUI thread,
// called from the demo panel's paint event.
#pragma once

#include "onboarding/FeatureGuideContent.h"

#include <QString>

class QPainter;
class QRectF;

namespace FeatureGuideMockupPainter {

// The texts of a mock-up's title bar: symbol, file name and badge.
struct TitleBar {
    QString symbol;
    QString fileName;
    QString badge;
    bool accentBadge = false;  // the media mock-ups tint their badge with the accent
};
TitleBar titleBar(VisualDemoTab tab);
// Every text the mock-up shows, title bar first, in drawing order (string
// table keys looked up, code shown verbatim).
QStringList texts(VisualDemoTab tab);

void paint(QPainter& painter, const QRectF& rect, VisualDemoTab tab);

} // namespace FeatureGuideMockupPainter
