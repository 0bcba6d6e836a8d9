// Where screenshots are looked for: the safety rule over a table of folders,
// and the resolution order (KDE's save location, Pictures/Screenshots,
// Pictures, Desktop, the unchecked last resort) under a temporary home.
#include "capture/ScreenshotFolder.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Tests three static functions on throwaway folders: the safety check, the reading of the saved
// location, and the resolution that combines them. Home and config paths are passed in, so the
// real user's settings play no part. A candidate has to be an existing folder that passes the
// safety check, while the last resort is returned even when it does not exist.
TEST(ScreenshotFolderTest, SafetyRuleRefusesSystemAndSettingsFolders) {
    TempFolder home;
    QDir().mkpath(home.file("Pictures/Shots"));
    QDir().mkpath(home.file("Pictures/Library.app"));
    QDir().mkpath(home.file(".config/shots"));
    QDir().mkpath(home.file(".cache/shots"));
    home.write("Pictures/plain.png", "x");
    // The link lies inside Pictures, so its own path looks harmless; it is refused for where it
    // leads.
    QFile::link("/etc", home.file("Pictures/etc-link"));
    struct Case {
        QString folder;
        bool safe;
    };
    // Being under home is not enough: hidden folders, a missing one, a plain file and an .app
    // folder are all refused. The ".." row shows that a path is judged after it is resolved.
    const std::vector<Case> cases{
        {"/", false},
        {home.path(), false},
        {home.path() + "/", false},
        {"/usr/share", false},
        {"/proc/self", false},
        {"/sys", false},
        {"/run/user", false},
        {"/tmp/../etc", false},
        {home.file(".config/shots"), false},
        {home.file(".cache/shots"), false},
        {home.file("Pictures/Shots"), true},
        {home.file("Pictures/missing"), false},
        {home.file("Pictures/plain.png"), false},
        {home.file("Pictures/Library.app"), false},
        {home.file("Pictures/etc-link"), false},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(ScreenshotFolder::isSafe(entry.folder, home.path()), entry.safe) << entry.folder.toStdString();
}

// A file URL loses its scheme and trailing slash, and a tilde becomes the home passed in. A
// missing file or a relative path gives an empty string.
TEST(ScreenshotFolderTest, KdeSaveLocationReadsBothForms) {
    TempFolder config;
    EXPECT_TRUE(ScreenshotFolder::kdeSaveLocation(config.path(), "/home/u").isEmpty());
    config.write("spectaclerc", "[ImageSave]\nimageSaveLocation=file:///home/u/Pictures/Snaps/\n");
    EXPECT_EQ(ScreenshotFolder::kdeSaveLocation(config.path(), "/home/u"), "/home/u/Pictures/Snaps");
    config.write("spectaclerc", "[General]\ndefault-save-location=~/Shots\n");
    EXPECT_EQ(ScreenshotFolder::kdeSaveLocation(config.path(), "/home/u"), "/home/u/Shots");
    config.write("spectaclerc", "[ImageSave]\nimageSaveLocation=relative/place\n");
    EXPECT_TRUE(ScreenshotFolder::kdeSaveLocation(config.path(), "/home/u").isEmpty());
}

// Folders are created from the lowest rank up, so each step shows the new one winning over those
// already there.
TEST(ScreenshotFolderTest, ResolutionTakesTheFirstSafeExistingCandidate) {
    TempFolder home;
    ScreenshotFolder::Places places{home.path(), home.file(".config"), home.file("Pictures"), home.file("Desktop")};
    QDir().mkpath(places.configHome);
    EXPECT_EQ(ScreenshotFolder::resolve(places), home.path() + "/Desktop") << "nothing exists: the last resort";
    QDir().mkpath(places.desktop);
    EXPECT_EQ(ScreenshotFolder::resolve(places), places.desktop);
    QDir().mkpath(places.pictures);
    EXPECT_EQ(ScreenshotFolder::resolve(places), places.pictures);
    QDir().mkpath(places.pictures + "/Screenshots");
    EXPECT_EQ(ScreenshotFolder::resolve(places), places.pictures + "/Screenshots");
    home.write(".config/spectaclerc", "[ImageSave]\nimageSaveLocation=file://" + home.file("Snaps").toUtf8() + "\n");
    EXPECT_EQ(ScreenshotFolder::resolve(places), places.pictures + "/Screenshots") << "the saved folder is missing";
    QDir().mkpath(home.file("Snaps"));
    EXPECT_EQ(ScreenshotFolder::resolve(places), home.file("Snaps"));
    // This folder normally exists, so it is passed over for being unsafe, not for being missing.
    home.write(".config/spectaclerc", "[ImageSave]\nimageSaveLocation=file:///usr/share\n");
    EXPECT_EQ(ScreenshotFolder::resolve(places), places.pictures + "/Screenshots") << "unsafe saved folder";
}

} // namespace
