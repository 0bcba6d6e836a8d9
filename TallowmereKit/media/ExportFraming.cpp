/*
 * Works out how an exported picture is framed and captioned: the frame's size, the scale and
 * offset that make a source cover it, a whole frame rate, and the caption as a transparent image
 * as large as the frame. The functions share no state. A caption's text passes from captionOverlay
 * through captionLayout to measure, which shortens it to fit, and the resulting boxes and text
 * come back to be painted. Measuring and painting both take their font from captionFont, because
 * the line breaks are worked out twice and have to agree.
 */
#include "media/ExportFraming.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace {

// Rounds odd sizes down, since yuv420p shares each colour sample between two pixels in both
// directions.
int even(int value) { return value % 2 == 0 ? value : value - 1; }
// The minimum is itself even, so rounding down afterwards cannot go below 16; 607.5 becomes 607,
// then 606.
int side(double value) { return even(std::max(int(std::floor(value)), 16)); }

// Halves away from zero, as the frame geometry wants.
long roundAway(double value) { return std::lround(value); }

// Lays `text` out centred and word-wrapped in `width`, keeping whole lines
// up to `maxHeight`; returns the laid-out height and widest line, and the
// text that fitted (the last kept line ends in "…" when some was left out).
struct Measured {
    double width = 0;
    double height = 0;
    QString text;
};
Measured measure(const QString& text, const QFont& font, double width, double maxHeight) {
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    Measured result;
    double y = 0;
    int lastStart = 0;
    int keptEnd = 0;
    bool cut = false;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // The first line is kept even when it alone is taller than maxHeight, so a caption never
        // loses all its text.
        if (y + line.height() > maxHeight && y > 0) {
            cut = true;
            break;
        }
        line.setPosition(QPointF(0, y));
        y += line.height();
        result.width = std::max(result.width, line.naturalTextWidth());
        lastStart = line.textStart();
        keptEnd = line.textStart() + line.textLength();
    }
    layout.endLayout();
    result.height = y;
    result.text = text;
    if (cut) {
        // Lines wrap softly, so the last kept line is found by where the
        // layout started it; only that line gives room to the ellipsis.
        const QFontMetricsF metrics(font);
        const QString head = text.left(lastStart);
        // Trimming drops the space the line wrapped at, which would otherwise double the one
        // before the ellipsis.
        const QString tail = text.mid(lastStart, keptEnd - lastStart).trimmed();
        result.text = head + metrics.elidedText(tail + QStringLiteral(" …"), Qt::ElideRight, width);
    }
    return result;
}

} // namespace

namespace ExportFraming {

// Crops to the largest frame of the wanted shape inside the source: for vertical9x16, 1920x1080
// keeps its height and gives 606x1080, while 1000x2000 keeps its width and gives 1000x1776. Sizes
// that are not finite or are below 16 count as 16.
QSize targetRenderSize(double width, double height, AspectCropMode mode) {
    const double w = std::max(std::isfinite(width) ? width : 16.0, 16.0);
    const double h = std::max(std::isfinite(height) ? height : 16.0, 16.0);
    switch (mode) {
    case AspectCropMode::original: return {side(w), side(h)};
    case AspectCropMode::vertical9x16:
        if (w / h > 0.5625) return {side(h * 0.5625), side(h)};
        return {side(w), side(w / 0.5625)};
    case AspectCropMode::square1x1: {
        const int s = side(std::min(w, h));
        return {s, s};
    }
    }
    return {side(w), side(h)};
}

QSize displayedSize(QSize stored, int quarterTurns) {
    return (quarterTurns % 2 != 0) ? stored.transposed() : stored;
}

// The larger of the two ratios covers the frame both ways, and the overhang is split evenly as a
// negative offset. For 1920x1080 in 606x1080 the scale is 1 and x is -657.
Placement aspectFill(QSize displayed, QSize render) {
    const double w = std::max(1, displayed.width());
    const double h = std::max(1, displayed.height());
    const double scale = std::max(render.width() / w, render.height() / h);
    Placement placement;
    placement.scale = scale;
    placement.picture = QRectF((render.width() - w * scale) / 2, (render.height() - h * scale) / 2, w * scale, h * scale);
    return placement;
}

int frameRate(std::optional<double> nominal) {
    const long rate = (nominal && std::isfinite(*nominal) && *nominal > 0) ? roundAway(*nominal) : 30;
    return int(std::clamp(rate, 24L, 60L));
}

// The fastest piece sets the rate: 23.976 and 50 give 50. Without any piece it is 30, but a list
// with no finite rate gives 24.
int reelFrameRate(const std::vector<double>& nominalRates) {
    if (nominalRates.empty()) return 30;
    double largest = 24;
    for (const double rate : nominalRates)
        if (std::isfinite(rate)) largest = std::max(largest, std::max(rate, 24.0));
    return int(std::clamp(roundAway(largest), 24L, 60L));
}

QFont captionFont(int pixelSize) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (font.family().isEmpty()) font = QFont(QStringLiteral("DejaVu Sans"));
    font.setWeight(QFont::Medium);
    font.setPixelSize(pixelSize);
    return font;
}

// Every measure follows from the font size, taken from the shorter side: 1920x1080 gives 45
// pixels, with paddings of 38 and 20.
CaptionLayout captionLayout(const QString& caption, QSize render) {
    const double W = render.width();
    const double H = render.height();
    CaptionLayout layout;
    layout.fontSize = int(std::max(roundAway(std::min(W, H) * 0.042), 16L));
    const QFont font = captionFont(layout.fontSize);
    layout.padX = int(roundAway(layout.fontSize * 0.85));
    layout.padY = int(roundAway(layout.fontSize * 0.45));
    // The text is drawn inside the box's paddings, and the box is at most
    // 0.9 W: in a narrow frame that is less than 0.82 W, and text measured
    // wider would wrap again when drawn and lose its last lines unseen.
    const double textWidth = std::min(0.82 * W, 0.9 * W - 2.0 * layout.padX);
    // In a frame 200 wide and 400 high the font is 16 and padX 14, so text wraps at 152 instead of
    // 164.
    const Measured measured = measure(caption, font, textWidth, 0.35 * H);
    layout.text = measured.text;
    const double textHeight = std::ceil(measured.height);
    const double boxWidth = std::min(2.0 * layout.padX + std::ceil(measured.width), 0.9 * W);
    const double boxHeight = 2.0 * layout.padY + textHeight;
    const double bottomGap = std::max(double(roundAway(H * 0.07)), 20.0);
    layout.box = QRectF((W - boxWidth) / 2, H - bottomGap - boxHeight, boxWidth, boxHeight);
    layout.textRect = QRectF(layout.box.x() + layout.padX, layout.box.y() + layout.padY, boxWidth - 2.0 * layout.padX,
                             textHeight + 2);
    layout.cornerRadius = double(roundAway(layout.fontSize * 0.55));
    return layout;
}

QImage captionOverlay(const QString& caption, QSize render) {
    QImage overlay(render, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before anything is blended over
    // it.
    overlay.fill(Qt::transparent);
    const CaptionLayout layout = captionLayout(caption, render);
    QPainter painter(&overlay);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath box;
    // The half-pixel inset keeps the one-pixel outline, centred on the path, inside the box.
    box.addRoundedRect(layout.box.adjusted(0.5, 0.5, -0.5, -0.5), layout.cornerRadius, layout.cornerRadius);
    painter.fillPath(box, QColor::fromRgbF(0.06f, 0.06f, 0.06f, 0.74f));
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.16f), 1));
    painter.drawPath(box);
    painter.setFont(captionFont(layout.fontSize));
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.96f));
    // The text wraps anew here, so font and width must match those used for measuring.
    painter.drawText(layout.textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, layout.text);
    painter.end();
    return overlay;
}

std::optional<QString> trimmedCaption(const std::optional<QString>& caption) {
    if (!caption) return std::nullopt;
    const QString trimmed = caption->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

} // namespace ExportFraming
