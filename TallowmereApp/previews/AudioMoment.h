// The preview card of a sound: a waveform, the bar with the matched span
// and the moment as playhead, and the line of times ("0:12 – 0:42 of 3:05").
// Playback belongs to the application's one inline player, which this
// build does not have yet, so the card shows the moment at rest and offers
// no play control. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QWidget>
#include <optional>

class AudioMoment : public QWidget {
    Q_OBJECT
public:
    struct Bar {
        double progressWidth = 4;
        std::optional<double> spanX;  // the matched span, when the row has a moment
        double spanWidth = 4;
    };

    explicit AudioMoment(const ResultRow& row, QWidget* parent = nullptr);

    // The moment's end: the row's end, else 30 s after its start.
    static double momentEnd(const ResultRow& row);
    // The idle time line: the moment's span (with " of " the duration when
    // known), else the duration alone, else nothing.
    static std::optional<QString> timeLine(const ResultRow& row);
    // The scrubber's capsules for a bar `width` wide and a duration > 0.
    static Bar bar(const ResultRow& row, double duration, double width);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QRectF barRect() const;

    ResultRow m_row;
};
