// EngineStatus: equality over every field.
#include "engine/EngineStatus.h"

#include <gtest/gtest.h>

// Compares default, copied and slightly changed statuses to check that equality reaches into
// nested fields.
TEST(EngineStatus, EqualityCoversEveryField) {
    EXPECT_EQ(EngineStatus(), EngineStatus());
    EngineStatus a, b;
    // Progress of 0 out of 0 must still differ from no progress.
    b.code.indexing = EngineStatus::Progress{0, 0};
    EXPECT_NE(a, b);
    a.activity = EngineStatus::Activity::failed(QStringLiteral("x"));
    b = a;
    b.activity.message = QStringLiteral("y");
    EXPECT_NE(a, b);
    a = EngineStatus();
    b = EngineStatus();
    // The same folders in another order are not equal.
    a.missingRoots = {QStringLiteral("/a"), QStringLiteral("/b")};
    b.missingRoots = {QStringLiteral("/b"), QStringLiteral("/a")};
    EXPECT_NE(a, b);
    a.activity = EngineStatus::Activity::indexing(3, 9);
    // Nothing of the 3 and 9 may linger.
    a.activity = EngineStatus::Activity::idle();
    EXPECT_EQ(a.activity, EngineStatus::Activity::idle());
}
