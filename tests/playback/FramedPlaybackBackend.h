// The inline player's engine for tests of the video surfaces: the fake's
// records over a real Qt player that never opens a file, so the surfaces
// take its output, and `show` hands them a frame of one colour as a decoder
// would.
#pragma once

#include "playback/FakePlaybackBackend.h"

#include <QColor>
#include <QImage>
#include <QMediaPlayer>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <cstdlib>
#include <cstring>
#include <memory>

class FramedPlaybackBackend : public FakePlaybackBackend {
public:
    QMediaPlayer* mediaPlayer() const override { return m_player.get(); }

    // A 160 × 90 frame of `colour` to whatever holds the player's output;
    // false when nothing does.
    bool show(QColor colour) const {
        QVideoSink* sink = m_player->videoSink();
        if (!sink) return false;
        QImage picture(160, 90, QImage::Format_RGB32);
        picture.fill(colour);
        QVideoFrame frame(QVideoFrameFormat(picture.size(), QVideoFrameFormat::Format_BGRX8888));
        if (!frame.map(QVideoFrame::WriteOnly)) return false;
        for (int y = 0; y < picture.height(); ++y)
            std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), picture.constScanLine(y), size_t(picture.width()) * 4);
        frame.unmap();
        sink->setVideoFrame(frame);
        return true;
    }

    // Whether two colours are the same but for rounding and a light blend.
    static bool near(QColor seen, QColor wanted) {
        return std::abs(seen.red() - wanted.red()) + std::abs(seen.green() - wanted.green()) +
                   std::abs(seen.blue() - wanted.blue()) < 60;
    }

private:
    std::unique_ptr<QMediaPlayer> m_player = std::make_unique<QMediaPlayer>();
};
