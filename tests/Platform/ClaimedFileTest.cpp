// A claimed scratch file is private while it lives and gone after; a sweep
// removes what a process that is gone left and never a file still claimed.
#include "Platform/ClaimedFile.h"
#include "Platform/Error.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

unsigned modeOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

} // namespace

TEST(ClaimedFile, PrivateWhileClaimedAndSweptOnlyWhenLeftBehind) {
    TempFolder folder;
    const QString leftover = folder.write("old.clip", "killed run");
    const QString other = folder.write("notes.txt", "not ours");
    auto claim = ClaimedFile::create(folder.file("live.clip"));
    EXPECT_EQ(modeOf(claim->path()), 0600u);
    EXPECT_THROW(ClaimedFile::create(folder.file("live.clip")), TallowmereError);  // never over a file

    const auto clips = [](const QString& name) { return name.endsWith(QLatin1String(".clip")); };
    EXPECT_EQ(ClaimedFile::sweepAbandoned(folder.path(), clips), QStringList{"old.clip"});
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_TRUE(QFileInfo::exists(claim->path()));
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_TRUE(ClaimedFile::sweepAbandoned(folder.file("missing"), clips).isEmpty());

    // Opened up to the umask's mode for publication; removed at its end.
    const mode_t mask = ::umask(027);
    claim->makeShareable();
    ::umask(mask);
    EXPECT_EQ(modeOf(claim->path()), 0640u);
    const QString path = claim->path();
    claim.reset();
    EXPECT_FALSE(QFileInfo::exists(path));
}
