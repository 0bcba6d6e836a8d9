// Video cards' pictures: a frame fitted inside the card's picture area.
// (The scrubbing under the pointer is HoverScrubPreview's, tested with it.)
#include "components/VideoScrubView.h"

#include <gtest/gtest.h>

TEST(VideoScrubView, FittedInsideTheArea) {
    // Fitted inside the area, centred, proportions kept.
    EXPECT_EQ(VideoScrubView::fittedRect(QRectF(0, 0, 200, 100), QSizeF(1920, 1080)),
              QRectF(100 - 88.8888888888889, 0, 177.777777777778, 100));
    EXPECT_EQ(VideoScrubView::fittedRect(QRectF(0, 0, 200, 100), QSizeF(100, 200)), QRectF(75, 0, 50, 100));
    EXPECT_TRUE(VideoScrubView::fittedRect(QRectF(0, 0, 200, 100), QSizeF()).isNull());
}
