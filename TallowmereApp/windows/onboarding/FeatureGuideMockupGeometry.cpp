// FeatureGuideMockupGeometry: see FeatureGuideMockupGeometry.h.
#include "onboarding/FeatureGuideMockupGeometry.h"

#include <QSizeF>
#include <algorithm>
#include <cmath>

namespace FeatureGuideMockupGeometry {

double bodyContentTop(double bodyTop, double bodyHeight, double contentHeight)
{
    return bodyTop + std::max(0.0, (bodyHeight - contentHeight) / 2);
}

QList<QRectF> frameRects(double width, double top)
{
    const double inner = std::max(0.0, width - 2 * videoInsetX - (frameCount - 1) * frameSpacing);
    const double each = inner / frameCount;
    QList<QRectF> frames;
    for (int frame = 0; frame < frameCount; ++frame)
        frames << QRectF(videoInsetX + frame * (each + frameSpacing), top, each, frameHeight);
    return frames;
}

double frameFillOpacity(int frame) { return frame == matchedFrame ? 0.14 : 0.04; }

bool frameHasBorder(int frame) { return frame != matchedFrame; }

Scrubber scrubber(QPointF origin, double width)
{
    // Every layer is centred on the area's middle line; the playhead (a
    // 12-point circle over a 14-point bar) then rises 3 points.
    const double middle = origin.y() + scrubberHeight / 2;
    Scrubber s;
    s.track = QRectF(origin.x(), middle - 3, width, 6);
    s.stretch = QRectF(origin.x() + 0.35 * width, middle - 3, 0.18 * width, 6);
    const double headTop = middle - (12 + 14) / 2.0 - 3;
    const double headX = origin.x() + 0.42 * width;
    s.playheadCircle = QRectF(headX - 6, headTop, 12, 12);
    s.playheadBar = QRectF(headX - 1, headTop + 12, 2, 14);
    return s;
}

double stripWidth() { return barCount * barWidth + (barCount - 1) * barSpacing; }

double barHeight(int bar) { return std::abs(std::sin(0.35 * bar)) * 42 + 8; }

bool isMatchedBar(int bar) { return bar >= 18 && bar <= 28; }

QRectF barRect(int bar, double width, double top)
{
    const double left = (width - stripWidth()) / 2 + bar * (barWidth + barSpacing);
    const double height = barHeight(bar);
    return QRectF(left, top + (waveformHeight - height) / 2, barWidth, height);
}

MarkedPassage markedPassage(QPointF origin, double lead, double marked, double tail, double textHeight)
{
    MarkedPassage p;
    p.leadX = origin.x() + 6;
    p.markX = p.leadX + lead;
    p.tailX = p.markX + marked;
    p.strip = QRectF(origin.x(), origin.y(), lead + marked + tail + 12, textHeight + 8);
    p.mark = QRectF(p.markX, origin.y() + 4, marked, textHeight);
    return p;
}

CodeLineRects codeLine(int index, double width, double top, double textHeight)
{
    const double bandHeight = textHeight + 2 * lineInsetY;
    const double y = top + index * (bandHeight + codeLineSpacing);
    CodeLineRects r;
    r.band = QRectF(codeInsetX, y, std::max(0.0, width - 2 * codeInsetX), bandHeight);
    r.number = QRectF(codeInsetX + lineInsetX, y + lineInsetY, numberColumn, textHeight);
    const double codeLeft = r.number.right() + numberGap;
    r.code = QRectF(codeLeft, y + lineInsetY, std::max(0.0, r.band.right() - lineInsetX - codeLeft), textHeight);
    return r;
}

double codeBlockHeight(int lines, double textHeight)
{
    if (lines <= 0) return 0;
    return lines * (textHeight + 2 * lineInsetY) + (lines - 1) * codeLineSpacing;
}

QList<QRectF> tabRects(const QList<double>& labelWidths, double labelHeight)
{
    QList<QRectF> rects;
    double x = stripPadding;
    for (double label : labelWidths) {
        const QRectF tab(x, stripPadding, label + 2 * tabInsetX, labelHeight + 2 * tabInsetY);
        rects << tab;
        x = tab.right() + tabSpacing;
    }
    return rects;
}

QSizeF stripSize(const QList<double>& labelWidths, double labelHeight)
{
    const QList<QRectF> rects = tabRects(labelWidths, labelHeight);
    if (rects.isEmpty()) return {2 * stripPadding, 2 * stripPadding};
    return {rects.last().right() + stripPadding, rects.last().bottom() + stripPadding};
}

} // namespace FeatureGuideMockupGeometry
