// index-service's stall watchdog ends with its owner: once it is gone, its
// thread has ended, so no overdue reading is judged (a file marked, the
// process ended with 75) while the service's events and log, or the
// program's statics, go.
#include "service/StallWatchdog.h"

#include "service/ServiceEvents.h"
#include "service/ServiceLog.h"

#include <gtest/gtest.h>

#include <QDir>

TEST(StallWatchdog, TheWatchEndsWithItsOwner) {
    ServiceEvents events;
    ServiceLog log;
    // Data of its own (not a literal's), shared with the copy the watch keeps.
    const QString codeIndex = QDir::tempPath() + QStringLiteral("/code-index.sqlite");
    ASSERT_TRUE(codeIndex.isDetached());
    {
        StallWatchdog watchdog;
        watchdog.start(3600, codeIndex, events, log);
        EXPECT_FALSE(codeIndex.isDetached());
    }
    EXPECT_TRUE(codeIndex.isDetached()) << "the watch's thread outlived the watchdog";
}
