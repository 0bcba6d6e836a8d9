// The band under the moment studio's player: the trim timeline of the active
// clip (while there is one), a hairline, and the transport bar (jump to in,
// previous frame, play or pause, next frame, jump to out; Set In and Set Out;
// reset trim; loop, mute and the trimmed length). Everything it does goes
// through the page's state; the timeline's drags come back as trim, seek and
// scrub reports. GUI thread.
#pragma once

#include <QWidget>

class MomentStudioState;
class TactileButton;
class TrimTimelineView;
class QBoxLayout;
class QLabel;

class MomentStudioDeck : public QWidget {
    Q_OBJECT
public:
    explicit MomentStudioDeck(MomentStudioState& state, QWidget* parent = nullptr);

    TrimTimelineView* timeline() const { return m_timeline; }
    TactileButton* button(const QString& name) const;  // by accessible name ("Play or pause preview (Space)" ...)
    TactileButton* playButton() const { return m_play; }
    TactileButton* previousFrameButton() const { return m_previous; }
    TactileButton* nextFrameButton() const { return m_next; }
    TactileButton* resetButton() const { return m_reset; }
    TactileButton* loopButton() const { return m_loop; }
    TactileButton* muteButton() const { return m_mute; }
    QLabel* readout() const { return m_readout; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The transport's width with the view group beside the others or under
    // them, with or without the words on Set In and Set Out and the frame steps.
    int transportWidth(bool viewBeside, bool wordsOnMarks, bool frameSteps) const;
    void arrangeTransport();
    void sync();
    void syncTimelineSource();

    MomentStudioState& m_state;
    TrimTimelineView* m_timeline;
    TactileButton* m_play = nullptr;
    TactileButton* m_previous = nullptr;
    TactileButton* m_next = nullptr;
    TactileButton* m_reset = nullptr;
    TactileButton* m_loop = nullptr;
    TactileButton* m_mute = nullptr;
    QLabel* m_readout = nullptr;
    TactileButton* m_setIn = nullptr;
    TactileButton* m_setOut = nullptr;
    QWidget* m_viewGroup = nullptr;
    QBoxLayout* m_firstRow = nullptr;
    QBoxLayout* m_secondRow = nullptr;
    QString m_source;
    bool m_sourceAudio = false;
};
