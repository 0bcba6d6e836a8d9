// The thin strip that shows and steers the application's inline player while
// a result is loaded in it: a card naming the result (its kind's tile, the
// name with the matched moment as a badge, the folder), skip back 5 s, play
// or pause, skip forward 5 s, a scrubber between the elapsed and the total
// time, show in the preview pane (videos), mute, pop out to the floating
// reference panel, Quick Look and stop. Everything it shows is read from
// PreviewPlayback::shared(); it draws nothing while nothing is loaded. A
// drag on the scrubber moves only the drawing; the player seeks once, on
// release. 48 high; the host gives the width. GUI thread.
#pragma once

#include "playback/EqualizerAnimation.h"
#include "playback/MiniVideoThumbnail.h"

#include <QRectF>
#include <QVariantList>
#include <QWidget>
#include <optional>

class FloatingReferenceController;
class PreviewPlayback;
class PrivacyShieldStore;

class NowPlayingBar : public QWidget {
    Q_OBJECT
    // The parts the bar paints, for the layout check: a list of maps with
    // "name" and "rect" (the bar's coordinates), hidden parts left out.
    Q_PROPERTY(QVariantList layoutParts READ layoutParts)
public:
    explicit NowPlayingBar(QWidget* parent = nullptr);
    // Over another player than the shared one (tests).
    explicit NowPlayingBar(PreviewPlayback& playback, QWidget* parent = nullptr);
    // The floating panel the pop-out button pins to (tests); the shared one otherwise.
    void setFloatingReference(FloatingReferenceController* controller) { m_floating = controller; }

    enum class Part { card, skipBack, playPause, skipForward, elapsed, track, total, previewPane, mute, popOut, quickLook, stop };
    // Where a part sits for the current width; an empty rectangle for a part
    // the loaded row does not show (the preview-pane button of a sound) or
    // that a bar short of room leaves out.
    QRectF rectOf(Part part) const;
    bool isDraggingScrubber() const { return m_dragFraction.has_value(); }
    QVariantList layoutParts() const;
    // The elapsed and total texts as drawn ("1:15", "--:--").
    QString elapsedText() const;
    QString totalText() const;
    // The card's title and folder line as the privacy shield lets them show:
    // "[Protected Media]" and no folder for a cloaked row while cloaked
    // folders are hidden, else the name after a left-to-right mark (an
    // application without its extension), masked with the titles, and the
    // folder masked with the paths.
    // Where the scrubber's marks sit along a track `width` wide: the fill's
    // width (at least 4), the moment marker's offset (none without a moment
    // or a length) and the knob's offset.
    struct TrackMarks {
        double fill = 0;
        std::optional<double> marker;
        double knob = 0;
    };
    static TrackMarks trackMarks(double width, double shownTime, double duration, std::optional<double> loc);
    static QString cardTitle(const ResultRow& row, const PrivacyShieldStore& shield);
    static QString cardFolder(const ResultRow& row, const PrivacyShieldStore& shield);
    QSize sizeHint() const override { return {780, 48}; }
    // The audio tile's bars and the video tile's picture (tests).
    const EqualizerAnimation& equalizer() const { return m_equalizer; }
    const MiniVideoThumbnail& thumbnail() const { return m_thumbnail; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    double fractionAt(double x) const;
    double shownTime() const;
    std::optional<Part> partAt(const QPointF& point) const;
    // The card's width: its tile and texts, 140 to 220.
    double cardWidth() const;
    void revealRow() const;

    PreviewPlayback& m_playback;
    FloatingReferenceController* m_floating = nullptr;
    bool m_hovering = false;
    bool m_cardHovered = false;
    std::optional<double> m_dragFraction;

    // The tile's companions follow the loaded row, the playing state and
    // whether the bar is on screen.
    void followTile();
    EqualizerAnimation m_equalizer;
    MiniVideoThumbnail m_thumbnail;
};
