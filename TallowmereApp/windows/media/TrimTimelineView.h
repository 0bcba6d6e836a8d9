// The zoomable trim timeline of one media file: a 90-point canvas (ruler,
// track with filmstrip, waveform, quiet-gap markers and dimmed margins,
// selection, handles, hover line, playhead) with the readout bar beneath it
// (IN, the current or dragged time, "Trim", the zoom pill, OUT). Pointer
// input goes through TimelinePointer; zoom and scrolling through
// TrimTimelineModel. Frames (16) and levels (128) are loaded off the GUI
// thread when the source changes. The caller owns the in, out and current
// times: it sets them and hears of edits through the signals. GUI thread.
#pragma once

#include "media/TimelinePointer.h"
#include "media/TrimTimelineGeometry.h"
#include "media/TrimTimelineModel.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QToolButton;

class TrimTimelineView : public QWidget {
    Q_OBJECT
public:
    explicit TrimTimelineView(QWidget* parent = nullptr);
    ~TrimTimelineView() override;

    static constexpr int canvasHeight = 90;
    static constexpr int readoutHeight = 26;

    // A new source clears frames, levels and boundaries and starts loading.
    void setSource(const QString& path, bool isAudioOnly);
    void setTotalDuration(double seconds);
    void setRange(double start, double end);
    void setCurrentTime(double seconds);
    void setSnapToSpeech(bool on);
    void setSpeechBoundaries(std::vector<double> boundaries);
    // How the readouts (IN, OUT, the current time, the trim) write a time; none: formatPreciseTime.
    // A page whose own fields round a time sets its rule, so the two never read a tenth apart.
    void setReadoutFormat(std::function<QString(double)> format) { m_readoutFormat = std::move(format); update(); }
    // For tests and screenshots: frames and levels without loading.
    void setMedia(std::vector<QImage> frames, std::vector<float> levels);

    double startTime() const { return m_start; }
    double endTime() const { return m_end; }
    TrimTimelineModel& model() { return m_model; }
    // Zooms to `scale` around viewport x `anchor`, as the wheel and the pill do.
    void zoomTo(double scale, double anchor);
    TrimTimelineGeometry geometry() const;
    const std::vector<double>& detectedBoundaries() const { return m_detected; }
    bool isLoading() const { return m_loading; }

    QSize sizeHint() const override { return {560, canvasHeight + readoutHeight}; }
    QSize minimumSizeHint() const override { return {240, canvasHeight + readoutHeight}; }

Q_SIGNALS:
    void seekRequested(double seconds);
    void trimChanged();
    void scrubStateChanged(bool scrubbing);
    void speechBoundariesDetected(const std::vector<double>& boundaries);
    void mediaLoaded();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    bool event(QEvent*) override;

private:
    double viewportWidth() const { return std::max(double(width()), 1.0); }
    double drawnScroll() const;
    void syncPointer();
    void layoutPill();
    void paintCanvas(QPainter& painter);
    void paintReadouts(QPainter& painter);
    const std::vector<double>& activeBoundaries() const;

    std::function<QString(double)> m_readoutFormat;
    QString m_source;
    bool m_audioOnly = false;
    double m_duration = 0;
    double m_start = 0;
    double m_end = 0;
    double m_current = 0;
    bool m_snap = false;
    std::vector<double> m_given;
    std::vector<double> m_detected;
    std::vector<QImage> m_frames;
    std::vector<float> m_levels;
    bool m_loading = false;
    quint64 m_loadGeneration = 0;

    TrimTimelineModel m_model;
    TimelinePointer m_pointer;
    std::optional<TimelineHitZone> m_dragZone;
    std::optional<TimelineHitZone> m_hoverZone;
    std::optional<double> m_hoverX;
    std::optional<double> m_hoverTime;
    std::optional<double> m_dragTimecode;

    QToolButton* m_zoomOut = nullptr;
    QToolButton* m_zoomReset = nullptr;
    QToolButton* m_zoomIn = nullptr;
};
