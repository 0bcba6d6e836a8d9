// Texts of the core library that name the other platform's file system,
// folders, file manager or keys reach Linux users (furrow prints them, the
// application shows them): each comes out in its Linux wording, through the
// string table that keeps the original text as its key.
#include "Platform/StringTable.h"
#include "cleanup/APFSCloner.h"
#include "cleanup/StaleDownloadItem.h"
#include "prefs/PreferenceValues.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

const char* const otherPlatformWords[] = {"APFS", "Finder", "/Applications", "⌘", "⇧", "⌥", "Native", "macOS", "Mac ",
                                          "clonefile"};

} // namespace

TEST(LinuxWording, CoreTextsNameNothingOfTheOtherPlatform) {
    StaleDownloadItem installer;
    installer.category = DownloadStaleCategory::installer;
    const double now = double(QDateTime::currentSecsSinceEpoch());
    const std::pair<const char*, QString> cases[] = {
        {"clone across volumes", APFSClonerError::notOnSameDevice(2049, 66306).message()},
        {"clone refused", APFSClonerError::syscallFailed(95, QStringLiteral("Operation not supported")).message()},
        {"installer caution", installer.cautionMessage(now).value_or(QString())},
        {"Return key action", title(ReturnKeyAction::reveal)},
        {"preview reveal mode", title(PreviewAutoRevealMode::disabled)},
        {"screenshot card default", title(ScreenshotHUDPosition::bottomRightBeside)},
        {"screenshot card default, short", shortLabel(ScreenshotHUDPosition::bottomRightBeside)},
        {"screenshot card above", title(ScreenshotHUDPosition::bottomRightAbove)},
        {"screenshot card trigger", subtitle(ScreenshotHUDTrigger::allScreenshots)},
        {"card style", label(GridCardStyle::finder)},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(text.isEmpty());
        for (const char* word : otherPlatformWords)
            EXPECT_FALSE(text.contains(QString::fromUtf8(word))) << text.toStdString();
    }
    // The numbers still fill the worded text.
    EXPECT_EQ(APFSClonerError::notOnSameDevice(2049, 66306).message(),
              "Files reside on different file systems (devices 2049 vs 66306); a clone needs both files on the same "
              "file system.");
    EXPECT_EQ(StringTable::formatted("%llu and %d", {qint64(-1), qint64(7)}), "18446744073709551615 and 7");
}
