// The first-run model: step machine and folder access.
#include "onboarding/OnboardingState.h"

#include <gtest/gtest.h>

TEST(OnboardingState, StepFromRawValue) {
    EXPECT_EQ(OnboardingState::stepFromRaw(2), OnboardingState::Step::model);
    EXPECT_FALSE(OnboardingState::stepFromRaw(4));
    EXPECT_FALSE(OnboardingState::stepFromRaw(-1));
}
