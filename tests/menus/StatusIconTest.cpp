// Where the status icon's progress wedge ends, for progress in and out of range.
#include "components/StatusIcon.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(StatusIcon, WedgeEndsWhereTheProgressSays) {
    const std::vector<std::pair<double, double>> cases{
        {0, 90}, {0.25, 0}, {0.5, -90}, {1, -270}, {1.2, -270}, {-0.5, 90}, {std::nan(""), 90}};
    for (const auto& [progress, angle] : cases) EXPECT_DOUBLE_EQ(StatusIcon::wedgeEndAngle(progress), angle) << progress;
}

} // namespace
