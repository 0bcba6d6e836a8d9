// The running programs read from the process table include this one.
#include "Platform/RunningPrograms.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(RunningPrograms, FindsThisProgramByItsFileName) {
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    ASSERT_FALSE(self.isEmpty());
    const QSet<QString> names = RunningPrograms::names();
    EXPECT_TRUE(names.contains(QFileInfo(self).fileName()));
    EXPECT_FALSE(names.contains(QString()));
}
