// The large area of the moment studio page. With nothing staged: the empty
// state ("No Media Staged", its Add Media… button, the drag hint) with the
// drop ring while files hover. With clips: the active clip's stage. For a
// video, the picture (painted from the player's video sink) on a dark
// rounded panel, the framing mask (the outside of the crop darkened by an
// even-odd path, the crop edged in white), the caption preview inside the
// crop, the size and time badges, a spinner until the player is ready, or
// the load error with the file name. For a sound, the waveform card with
// the name, the time and the moving bars. A click plays or pauses. GUI thread.
#pragma once

#include <QRectF>
#include <QWidget>
#include <functional>
#include <memory>

namespace MomentStudioLook {
class Fade;
}
class ActivitySpinner;
class ExportPlayerView;
class MomentStudioState;
class QLabel;
class StatusStateView;
class WaveformBarView;

class MomentStudioEmptyCanvas : public QWidget {
    Q_OBJECT
public:
    MomentStudioEmptyCanvas(MomentStudioState& state, std::function<void()> openMediaPicker, QWidget* parent = nullptr);
    ~MomentStudioEmptyCanvas() override;
    // The drop ring's opacity now (it eases in and out).
    double ringOpacity() const;
    StatusStateView* statusView() const { return m_status; }
    QString hintText() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void applyColors();

    MomentStudioState& m_state;
    StatusStateView* m_status;
    QLabel* m_hint;
    std::unique_ptr<MomentStudioLook::Fade> m_ring;
};

class MomentStudioPlayerStage : public QWidget {
    Q_OBJECT
public:
    explicit MomentStudioPlayerStage(MomentStudioState& state, QWidget* parent = nullptr);

    enum class Face { loading, picture, error, audio, audioError, none };
    Face face() const;
    // The badge texts ("1920 × 1080 · 9:16 Vertical", "0:01.2 / 0:12.5").
    QString sizeBadgeText() const;
    QString timeBadgeText() const;
    // The caption the preview shows (trimmed), empty for none.
    QString previewCaption() const;
    // Where the crop lies in the stage's own coordinates (the fitted picture when original).
    QRectF cropInStage() const;
    // Where the caption badge's centre lies for a crop rectangle.
    static QPointF captionCentre(const QRectF& crop);
    // The caption preview's lines over a picture framed by `crop`: at most
    // three, the last ending in "…" when the text goes on.
    static QStringList captionLines(const QString& caption, const QRectF& crop);
    ExportPlayerView* playerView() const { return m_view; }
    WaveformBarView* waveform() const { return m_wave; }

    QSize minimumSizeHint() const override { return {240, 230}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    class Overlay;
    void sync();
    void paintAudio(QPainter& painter);
    void paintError(QPainter& painter, const QRectF& area);

    MomentStudioState& m_state;
    ExportPlayerView* m_view;
    Overlay* m_overlay;
    ActivitySpinner* m_spinner;
    WaveformBarView* m_wave;
};
