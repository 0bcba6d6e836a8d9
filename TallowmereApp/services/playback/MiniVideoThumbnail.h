// The small frame of a playing video on the now-playing bar's card, 44 × 28:
// the video's picture (its still at the matched moment, else its
// thumbnail), with the film symbol until one arrives. The picture comes
// from two memory caches at once (the preview renderer's, then the shared
// thumbnail service's for a row without a moment or page) and otherwise
// from one render at a side of 120, asked again only when the row's preview
// key changes; a late answer for an older key is dropped. Under the privacy
// shield's picture switches the picture is blurred and an eye symbol covers
// it; a hovered card darkens it under an enlarge sign. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QImage>
#include <QObject>
#include <QRectF>
#include <optional>

class QPainter;

class MiniVideoThumbnail : public QObject {
    Q_OBJECT
public:
    static constexpr double side = 120;

    explicit MiniVideoThumbnail(QObject* parent = nullptr);

    // The video row shown now (none while no video is loaded); `scale` is
    // the screen's device pixel ratio.
    void setRow(const std::optional<ResultRow>& row, double scale);
    const QImage& image() const { return m_image; }
    // Whether the shield hides the picture now.
    static bool shieldHidesPicture();

    // The frame, its shadow and its border; `frame` is the 44 × 28 box.
    void paint(QPainter& painter, const QRectF& frame, bool hovered);

Q_SIGNALS:
    // A picture arrived.
    void changed();

private:
    QString m_key;
    QString m_url;
    QImage m_image;
    QImage m_blurred;  // `m_image` blurred, made on first need
};
