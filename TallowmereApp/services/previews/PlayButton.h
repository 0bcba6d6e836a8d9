// The round play button centred over a video's still: it starts the result
// in the application's one inline player (as the browsing window's
// surface), pauses it while it plays and resumes it when paused. Its help
// text names the moment it starts from ("Play from 1:02:05"). A dark disc
// that grows a little and casts a deeper shadow under the pointer. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QToolButton>

class PreviewPlayback;
class QVariantAnimation;

class PlayButton : public QToolButton {
    Q_OBJECT
public:
    explicit PlayButton(const ResultRow& row, QWidget* parent = nullptr);
    PlayButton(const ResultRow& row, PreviewPlayback& playback, QWidget* parent = nullptr);

    // "Play", or "Play from {clock}" for a result with a moment.
    static QString title(const ResultRow& row);
    // "pause.fill" while the result plays, else "play.fill".
    QString symbolName() const;
    bool isHovering() const { return m_hovering; }
    double scale() const { return m_scale; }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    void hover(bool hovering);

    ResultRow m_row;
    PreviewPlayback& m_playback;
    bool m_hovering = false;
    double m_scale = 1;
    QVariantAnimation* m_grow;
};
