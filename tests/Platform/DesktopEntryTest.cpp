// Launchers are read as small regular files: a pipe given a launcher's name
// gives nothing at once instead of holding the caller until a writer comes.
#include "Platform/DesktopEntry.h"

#include "support/TestSupport.h"

#include <QFile>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(DesktopEntry, ReadsALauncherAndNeverWaitsOnAPipe) {
    TempFolder folder;
    const auto entry = DesktopEntry::read(folder.write("app.desktop", "[Desktop Entry]\nType=Application\nExec=true\n"));
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->value("Exec"), "true");

    const QByteArray pipe = QFile::encodeName(folder.file("run.desktop"));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    auto read = std::async(std::launch::async, [&] { return DesktopEntry::read(QFile::decodeName(pipe)); });
    if (read.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        // Let the blocked open go, so the test can end.
        const int writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
        ADD_FAILURE() << "reading a pipe waited for a writer";
    }
    EXPECT_FALSE(read.get().has_value());
}
