// The writer lock: taken once, refused to a second taker with the holder's
// process id, free again when the holder lets go; the file is private.
#include "Platform/LockFile.h"

#include "Platform/Error.h"

#include "support/TestSupport.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(LockFile, OneHolderAtATimeAndTheOthersLearnItsPid) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("index.sqlite.lock"));
    auto first = LockFile::acquire(path);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<LockFile>>(first));
    EXPECT_EQ(QFileInfo(path).permissions() & 0x0077, QFileDevice::Permissions());  // nobody else may read it

    const auto second = LockFile::acquire(path);
    ASSERT_TRUE(std::holds_alternative<LockFile::Held>(second));
    EXPECT_EQ(std::get<LockFile::Held>(second).pid, std::optional<qint64>(getpid()));

    std::get<std::unique_ptr<LockFile>>(first).reset();
    EXPECT_TRUE(std::holds_alternative<std::unique_ptr<LockFile>>(LockFile::acquire(path)));
    EXPECT_THROW(LockFile::acquire(folder.file(QStringLiteral("missing/x.lock"))), TallowmereError);
}
