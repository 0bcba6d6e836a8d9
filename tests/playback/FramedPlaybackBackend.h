// The inline player's engine for tests of the video surfaces: the fake's
// records with a feed of pictures that the surfaces take, and `show` hands
// them a frame of one colour as a decoder would.
#pragma once

#include "playback/FakePlaybackBackend.h"
#include "playback/VideoFrameFeed.h"

#include <QColor>
#include <QImage>
#include <cstdlib>

class FramedPlaybackBackend : public FakePlaybackBackend {
public:
    VideoFrameFeed* videoFeed() const override { return m_feed; }

    // Whether a surface holds the engine's output.
    bool outputTaken() const { return m_feed->attached; }

    // A 160 × 90 frame of `colour` to whatever holds the engine's output;
    // false when nothing does.
    bool show(QColor colour) const {
        if (!m_feed->attached) return false;
        QImage picture(160, 90, QImage::Format_RGB32);
        picture.fill(colour);
        m_feed->give(std::move(picture));
        return true;
    }

    // Another file: its own feed, the old one goes with the old file.
    void openAnother() {
        delete m_feed;
        m_feed = new Feed(this);
    }

    // Whether two colours are the same but for rounding and a light blend.
    static bool near(QColor seen, QColor wanted) {
        return std::abs(seen.red() - wanted.red()) + std::abs(seen.green() - wanted.green()) +
                   std::abs(seen.blue() - wanted.blue()) < 60;
    }

private:
    struct Feed : VideoFrameFeed {
        explicit Feed(QObject* parent) : VideoFrameFeed(parent) {}
        void give(QImage picture) { show(std::move(picture)); }
        void attach() override { attached = true; }
        void detach() override { attached = false; }
        bool attached = false;
    };
    Feed* m_feed = new Feed(this);
};
