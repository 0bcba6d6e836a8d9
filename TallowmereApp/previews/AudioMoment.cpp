// The audio moment card.
#include "previews/AudioMoment.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/WaveformBarView.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

// Builds a card from a waveform and an optional time label in a layout, and paints the progress
// bar itself in the gap left between them. The constructor reserves that gap, barRect() finds it
// again from the waveform's geometry, and bar() turns the row's times into widths for
// paintEvent(). The static helpers depend only on their arguments.
AudioMoment::AudioMoment(const ResultRow& row, QWidget* parent) : QWidget(parent), m_row(row) {
    setObjectName(QStringLiteral("audioMoment"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(12);
    stack->addStretch(1);
    auto* wave = new WaveformBarView(22, ComponentPainter::color(Tokens::tokenIconMono()));
    wave->setFixedHeight(36);
    wave->setFixedWidth(22 * 5);
    stack->addWidget(wave, 0, Qt::AlignHCenter);
    // Room for the bar, painted by the card itself.
    stack->addSpacing(row.duration().value_or(0) > 0 ? 8 + 5 : 0);
    if (const auto line = timeLine(row)) {
        auto* label = new QLabel(*line);
        label->setObjectName(QStringLiteral("timeLine"));
        label->setFont(AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true));
        label->setStyleSheet(QStringLiteral("color:%1").arg(ComponentPainter::color(Studio::textSecondary()).name(QColor::HexArgb)));
        stack->addWidget(label, 0, Qt::AlignHCenter);
    }
    stack->addStretch(1);
}

// A moment at 12 s without an end gives 42 s. The result may lie past the end of the file; bar()
// clamps it, the time line does not.
double AudioMoment::momentEnd(const ResultRow& row) { return row.locEnd.value_or(row.loc.value_or(0) + 30); }

std::optional<QString> AudioMoment::timeLine(const ResultRow& row) {
    const double duration = row.duration().value_or(0);
    if (row.loc) {
        QString span = ResultRow::clock(*row.loc) + QStringLiteral(" – ") + ResultRow::clock(momentEnd(row));
        if (duration > 0) span = StringTable::formatted(QStringLiteral("%@ of %@"), {span, ResultRow::clock(duration)});
        return span;
    }
    if (duration > 0) return ResultRow::clock(duration);
    return std::nullopt;
}

AudioMoment::Bar AudioMoment::bar(const ResultRow& row, double duration, double width) {
    Bar bar;
    const double start = row.loc.value_or(0);
    // Divides by the duration, so callers must pass one above zero. A start of 50 s in 200 s at
    // width 260 gives 0.25 and a 65 wide progress bar.
    const double progress = std::clamp(start / duration, 0.0, 1.0);
    // The minimum of 4 keeps the bar visible at the very start.
    bar.progressWidth = std::max(width * progress, 4.0);
    if (row.loc) {
        bar.spanX = width * *row.loc / duration;
        // The end is capped at the file's length before the start is subtracted. A moment at 190 s
        // in a 200 s file would end at 220 s, which becomes 1.0, so the span is 260 × (1.0 − 0.95)
        // = 13 wide.
        bar.spanWidth = std::max(width * (std::min(momentEnd(row) / duration, 1.0) - *row.loc / duration), 4.0);
    }
    return bar;
}

QRectF AudioMoment::barRect() const {
    // Under the waveform, centred, at most 260 wide.
    const QWidget* wave = findChild<WaveformBarView*>();
    // The 24 matches the layout's two side margins of 12, so a card 200 wide gets a bar of 176.
    const double width = std::min(260.0, double(this->width() - 24));
    const double top = wave ? wave->geometry().bottom() + 12 : height() / 2.0;
    return QRectF((this->width() - width) / 2, top, width, 8);
}

void AudioMoment::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(rect());
    painter.fillPath(ComponentPainter::rounded(card, 8), ComponentPainter::color(SystemColors::primary(), 0.03));
    painter.setPen(QPen(ComponentPainter::color(SystemColors::primary(), 0.07), 0.5));
    // Insetting by half the pen's width keeps the whole stroke inside the card.
    painter.drawPath(ComponentPainter::rounded(card.adjusted(0.25, 0.25, -0.25, -0.25), 7.75));
    const double duration = m_row.duration().value_or(0);
    // Matches the constructor, which reserves no gap without a duration; it also keeps zero out of
    // the division in bar().
    if (!(duration > 0)) return;
    const QRectF area = barRect();
    const Bar shape = bar(m_row, duration, area.width());
    const double y = area.center().y() - 2.5;
    painter.setPen(Qt::NoPen);
    painter.setBrush(ComponentPainter::color(SystemColors::primary(), 0.10));
    painter.drawPath(ComponentPainter::capsule(QRectF(area.left(), y, area.width(), 5)));
    if (shape.spanX) {
        painter.setBrush(ComponentPainter::color(SystemColors::accent(), 0.28));
        painter.drawPath(ComponentPainter::capsule(QRectF(area.left() + *shape.spanX, y, shape.spanWidth, 5)));
    }
    // Drawn last so the progress lies over both the track and the span.
    painter.setBrush(ComponentPainter::color(SystemColors::accent()));
    painter.drawPath(ComponentPainter::capsule(QRectF(area.left(), y, shape.progressWidth, 5)));
}
