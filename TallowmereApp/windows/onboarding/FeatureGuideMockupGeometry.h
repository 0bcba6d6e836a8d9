// Where the shapes of the feature guide's four demo mock-ups and of its tab
// strip go, as plain numbers: the video mock-up's six frames and its
// scrubber (matched stretch from 35 % to 53 % of the track, playhead at
// 42 %), the audio mock-up's 48 waveform bars (|sin 0.35 i| * 42 + 8 high,
// bars 18 to 28 matched), the marked sentence of the PDF mock-up, the
// number column of the code mock-up, and the tabs of the strip. The painters
// measure their texts and ask here; nothing here draws. Any thread.
#pragma once

#include <QList>
#include <QRectF>

namespace FeatureGuideMockupGeometry {

// The demo panel every mock-up fills.
constexpr double panelHeight = 220;

// ---- common frame ----
constexpr double titleInsetX = 16;
constexpr double titleInsetY = 10;
constexpr double hairline = 0.5;
// The top of content `contentHeight` high, centred in the body below the
// title bar and the hairline (never above the body's top).
double bodyContentTop(double bodyTop, double bodyHeight, double contentHeight);

// ---- video ----
constexpr int frameCount = 6;
constexpr int matchedFrame = 2;
constexpr double frameHeight = 60;
constexpr double frameSpacing = 6;
constexpr double videoInsetX = 16;
constexpr double scrubberHeight = 18;
constexpr double videoBodySpacing = 12;
constexpr double timelineSpacing = 5;
// The six frames across a mock-up of `width`, their top at `top`.
QList<QRectF> frameRects(double width, double top);
// Fill of a frame as a fraction of the primary colour (14 % for the matched
// frame, 4 % for the rest); only the unmatched frames have a border.
double frameFillOpacity(int frame);
bool frameHasBorder(int frame);

struct Scrubber {
    QRectF track;
    QRectF stretch;
    QRectF playheadCircle;
    QRectF playheadBar;
};
// The scrubber `width` wide whose 18-high area starts at `origin`.
Scrubber scrubber(QPointF origin, double width);

// ---- audio ----
constexpr int barCount = 48;
constexpr double barWidth = 4;
constexpr double barSpacing = 3;
constexpr double waveformHeight = 64;
constexpr double audioBodySpacing = 14;
constexpr double captionInsetX = 20;
double stripWidth();  // 333: the bars and their gaps
double barHeight(int bar);
bool isMatchedBar(int bar);
// Bar `bar` of a strip centred in a mock-up of `width`, in the 64-high
// waveform frame whose top is at `top`.
QRectF barRect(int bar, double width, double top);

// ---- PDF ----
constexpr double pdfInsetX = 24;
constexpr double pdfSpacing = 8;
constexpr double pdfBodySpacing = 10;
struct MarkedPassage {
    QRectF strip;   // the pale band behind the whole sentence
    QRectF mark;    // the stronger band behind the matched phrase
    double leadX = 0, markX = 0, tailX = 0;  // where each of the three runs starts
};
// The sentence of three runs `lead`, `marked`, `tail` wide, `textHeight`
// high, its band's top-left at `origin`.
MarkedPassage markedPassage(QPointF origin, double lead, double marked, double tail, double textHeight);

// ---- code ----
constexpr double codeInsetX = 20;
constexpr double codeLineSpacing = 3;
constexpr double numberColumn = 24;
constexpr double numberGap = 12;
constexpr double lineInsetX = 6;
constexpr double lineInsetY = 2;
struct CodeLineRects {
    QRectF band;    // the full-width line, tinted when it is the match
    QRectF number;  // the right-aligned number column
    QRectF code;
};
// Line `index` of `textHeight`-high lines in a mock-up of `width`, the
// first line's top at `top`.
CodeLineRects codeLine(int index, double width, double top, double textHeight);
double codeBlockHeight(int lines, double textHeight);

// ---- tab strip ----
constexpr double stripPadding = 3;
constexpr double tabSpacing = 2;
constexpr double tabInsetX = 10;
constexpr double tabInsetY = 5;
constexpr double tabSymbolGap = 5;
// The tabs of labels `labelWidths` wide (symbol, gap and title), each
// `labelHeight` high, left to right inside the strip.
QList<QRectF> tabRects(const QList<double>& labelWidths, double labelHeight);
QSizeF stripSize(const QList<double>& labelWidths, double labelHeight);

} // namespace FeatureGuideMockupGeometry
