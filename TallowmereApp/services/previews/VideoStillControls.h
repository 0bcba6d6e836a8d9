// What a video's still carries in the preview picture: the round play
// button centred over it, and, at its top right while the pointer is over
// the picture, two round buttons: pop out to the floating reference panel
// and copy the still frame (at the inline player's playhead, else at the
// moment). Pictures and screenshots with a moment get the play button only.
// While the picture is cloaked the play button stays away: the cloak's own
// button reveals it first. Attached to the picture as children it lays out
// on every resize. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QObject>
#include <functional>

class PlayButton;
class PreviewPlayback;
class QGraphicsOpacityEffect;
class QToolButton;
class QVariantAnimation;
class QWidget;

class VideoStillControls : public QObject {
    Q_OBJECT
public:
    // A video, or a result with a moment.
    static bool appliesTo(const ResultRow& row);
    // The top right buttons: videos and moments that are not pictures.
    static bool hasTopControls(const ResultRow& row);
    // Adds the controls to `picture` (nothing for rows they do not apply to);
    // `cloaked` tells whether the picture is blurred under its cloak now.
    static VideoStillControls* attach(QWidget* picture, const ResultRow& row, bool isPrivacyShieldActive,
                                      std::function<bool()> cloaked, PreviewPlayback* playback = nullptr);

    PlayButton* playButton() const { return m_play; }
    QWidget* topControls() const { return m_top; }
    double topOpacity() const { return m_opacity; }
    QToolButton* button(const QString& name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    VideoStillControls(QWidget* picture, const ResultRow& row, bool shield, std::function<bool()> cloaked,
                       PreviewPlayback& playback);
    void layOut();
    void fade(bool shown);

    QWidget* m_picture;
    ResultRow m_row;
    bool m_shield;
    std::function<bool()> m_cloaked;
    PreviewPlayback& m_playback;
    PlayButton* m_play = nullptr;
    QWidget* m_top = nullptr;
    QGraphicsOpacityEffect* m_effect = nullptr;
    QVariantAnimation* m_fade = nullptr;
    double m_opacity = 0;
};
