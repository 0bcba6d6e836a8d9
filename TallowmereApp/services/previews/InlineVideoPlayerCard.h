// The preview column's face of a video result while the application's one
// inline player holds it: the live video on the player surface (inline
// controls; a double click runs the preview's open action), the moment chip
// that seeks back to the match and a capsule of three controls over its top
// edge (copy the still frame at the playhead, pop out to the floating
// reference panel, Quick Look). The top row shows while the pointer is over
// the card or the video is not playing. It owns no player: it shows and
// steers the shared one. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QWidget>
#include <functional>

class PlayerView;
class PreviewPlayback;
class PlaybackBackend;
class QToolButton;
class QVariantAnimation;

class InlineVideoPlayerCard : public QWidget {
    Q_OBJECT
public:
    InlineVideoPlayerCard(const ResultRow& row, PreviewPlayback& playback, PlaybackBackend* player, QSize size,
                          bool isPrivacyShieldActive, std::function<void()> openAction, QWidget* parent = nullptr);

    // Whether the card is the face for `row` now: a video (or a result with
    // a moment other than a recording) that the shared player holds with a
    // loaded file.
    static bool applies(const ResultRow& row, const PreviewPlayback& playback);
    // A video, or a result with a moment that isn't a sound (a recording
    // keeps its audio card: the player has no picture for it).
    static bool isVideoRow(const ResultRow& row);
    // "Copied Still Frame (1920×1080) at 1:23", with "4K Still Frame" from
    // 3840 wide or 2160 high.
    static QString stillFrameMessage(QSize pixels, double seconds);

    PlayerView* surface() const { return m_surface; }
    bool hasMomentChip() const;
    double topRowOpacity() const { return m_topOpacity; }
    QToolButton* button(const QString& name) const;
    // Copies the exact frame at the playhead through the safe clipboard.
    void copyStillFrame();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    void fadeTopRow();

    ResultRow m_row;
    PreviewPlayback& m_playback;
    bool m_shield;
    PlayerView* m_surface;
    QWidget* m_rim;
    QWidget* m_topRow;
    QToolButton* m_chip = nullptr;
    QToolButton* m_still;
    QToolButton* m_popOut;
    QToolButton* m_quickLook;
    QVariantAnimation* m_fade;
    double m_topOpacity = 1;
    bool m_hovering = false;
};
