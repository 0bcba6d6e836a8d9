// The work that waits for the first picture: it runs once the first
// window's first paint is over, never inside the call that hands it over.
#include "appcore/FirstPicture.h"
#include "support/EventLoopWaits.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class PaintCount : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

} // namespace

// Runs first in this program: nothing else here waits for a first picture.
TEST(FirstPicture, theWorkRunsAfterTheFirstWindowPainted)
{
    ASSERT_FALSE(FirstPicture::painted());
    FirstPicture::arm();
    PaintCount window;
    window.resize(320, 200);
    std::vector<int> paintsSeen;
    FirstPicture::then([&] { paintsSeen.push_back(window.paints); });
    window.show();
    EXPECT_TRUE(paintsSeen.empty()) << "never inside the call";
    ASSERT_TRUE(waitForEvents([&] { return !paintsSeen.empty(); }, 20'000));
    EXPECT_GE(paintsSeen.front(), 1) << "the window had painted";
    EXPECT_TRUE(FirstPicture::painted());
    // Once the picture is up, later work runs at the next turn.
    FirstPicture::then([&] { paintsSeen.push_back(-1); });
    EXPECT_EQ(paintsSeen.size(), 1u);
    ASSERT_TRUE(waitForEvents([&] { return paintsSeen.size() == 2; }, 20'000));
}
