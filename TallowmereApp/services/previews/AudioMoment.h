// The preview card of a sound: a waveform and a large button that start and
// pause it, a button that pins it in the floating reference panel, the
// scrubber with the matched span and the playhead, and the line of times
// ("0:12 – 0:42 of 3:05" at rest, "1:05 / 3:05 · matched at 0:12" while
// loaded). The card keeps no playback state: it steers the application's one
// inline player (as the browsing window's surface) and redraws from its
// signals, so once another result takes the player it falls back to the
// moment at rest. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QWidget>
#include <optional>

class PreviewPlayback;
class QLabel;
class QToolButton;
class WaveformBarView;

class AudioMoment : public QWidget {
    Q_OBJECT
public:
    struct Bar {
        double progressWidth = 4;
        std::optional<double> spanX;  // the matched span, when the row has a moment
        double spanWidth = 4;
    };
    // What the shared player says about this card's row.
    struct Listening {
        bool current = false;       // the player holds this row
        bool playing = false;       // ... and plays it
        double time = 0;            // its playhead
        double playerDuration = 0;  // the length it found (0 while unknown)
    };

    explicit AudioMoment(const ResultRow& row, QWidget* parent = nullptr);
    // Tests and hosts with a player of their own.
    AudioMoment(const ResultRow& row, PreviewPlayback& playback, QWidget* parent = nullptr);

    // The moment's end: the row's end, else 30 s after its start.
    static double momentEnd(const ResultRow& row);
    static Listening listening(const ResultRow& row, const PreviewPlayback& playback);
    // The row's own length, else (while it is loaded) the player's.
    static double totalDuration(const ResultRow& row, const Listening& state);
    // The time line for the row in `state`; nothing when there is nothing to say.
    static std::optional<QString> timeLine(const ResultRow& row, const Listening& state);
    static std::optional<QString> timeLine(const ResultRow& row);  // at rest
    // The scrubber's capsules for a bar `width` wide and a duration > 0.
    static Bar bar(const ResultRow& row, double duration, double width, const Listening& state);
    static Bar bar(const ResultRow& row, double duration, double width);  // at rest
    // Where a click at `x` on a bar `width` wide seeks, as a share of the length.
    static double clickFraction(double x, double width);
    // "Play", or "Play from 0:12" for a row with a location.
    static QString playHelp(const ResultRow& row);

    // The waveform's and the play button's action: pause, resume or start.
    void toggle();
    // The bar's action: a click `x` points from its leading edge.
    void seekAt(double x);
    void popOut();

    QWidget* scrubber() const { return m_scrubber; }
    QToolButton* playButton() const { return m_play; }
    WaveformBarView* waveform() const { return m_wave; }
    QString timeText() const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void placeWaveform(bool playing);

    ResultRow m_row;
    PreviewPlayback& m_playback;
    WaveformBarView* m_wave = nullptr;
    bool m_waveActive = false;
    QToolButton* m_play = nullptr;
    QToolButton* m_popOut = nullptr;
    QWidget* m_scrubber = nullptr;
    QLabel* m_time = nullptr;
    class QHBoxLayout* m_controls = nullptr;
};
