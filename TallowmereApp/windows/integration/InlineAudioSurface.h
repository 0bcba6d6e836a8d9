// The sound surface of the inline download preview: a large play/pause
// button in the accent colour, the file's name, and once the sound's length
// is known a slider over it with the elapsed and total time ("Click play to
// preview audio" before that). It shows an InlinePreviewPlayback and hands
// the button and the slider's moves to it. No double-click action. GUI
// thread.
#pragma once

#include <QWidget>

class ElidedLabel;
class InlinePreviewPlayback;
class QLabel;
class QSlider;
class TactileButton;

class InlineAudioSurface : public QWidget {
    Q_OBJECT
public:
    // Slider steps per second.
    static constexpr int sliderResolution = 1000;

    InlineAudioSurface(InlinePreviewPlayback& playback, const QString& fileName, bool isCompact,
                       QWidget* parent = nullptr);
    // Reads the playback's state into the controls.
    void refresh();

    TactileButton* playButton() const { return m_button; }
    QSlider* slider() const { return m_slider; }
    QLabel* elapsedLabel() const { return m_elapsed; }
    QLabel* totalLabel() const { return m_total; }
    QLabel* hintLabel() const { return m_hint; }
    ElidedLabel* nameLabel() const { return m_name; }

private:
    void applyColors();

    InlinePreviewPlayback& m_playback;
    TactileButton* m_button;
    ElidedLabel* m_name;
    QWidget* m_timeline;
    QSlider* m_slider;
    QLabel* m_elapsed;
    QLabel* m_total;
    QLabel* m_hint;
    bool m_updating = false;
};
