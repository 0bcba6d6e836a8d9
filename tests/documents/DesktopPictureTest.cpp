/*
 * Checks how a picture path turns into commands for GNOME and Plasma, and how a picture file is
 * made ready for them. The first test looks at quoting and the built calls alone. The others go
 * through DesktopPictureManager with a Recorder in place of a real command runner: it keeps the
 * calls it is given and answers with the failure or output the test has set. Rendered wallpapers
 * land in one folder under the data home, not in the tests' temporary folders.
 */
#include "Platform/AppPaths.h"
#include "Platform/DesktopBackground.h"
#include "documents/DesktopPictureManager.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using DesktopBackground::Call;
using DesktopBackground::Desktop;

QString wallpapers() { return AppPaths::dataHome() + QStringLiteral("/Tallowmere/Wallpapers"); }

// A 1 × 1 red GIF: Qt reads GIF but cannot write it.
const QByteArray redGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
                        "D\x01\x00;",
                        35);

// The runner captures this, so a Recorder must stay in place and outlive the runners it hands out.
// Changes to failingKeys or output count from the next call on.
struct Recorder {
    QList<Call> calls;
    QSet<QString> failingKeys;
    QByteArray output;
    DesktopPictureManager::Runner runner() {
        return [this](const Call& call) {
            calls << call;
            // A gsettings call has the arguments set, schema, key and value, so index 2 is the
            // key. value() gives an empty string when there are fewer arguments.
            const QString key = call.arguments.value(2);
            if (failingKeys.contains(key)) return DesktopBackground::Outcome{QStringLiteral("No such key \u201C%1\u201D").arg(key), {}};
            return DesktopBackground::Outcome{std::nullopt, output};
        };
    }
};

TEST(DesktopBackground, QuotesPathsForTheDesktopsOwnParsers) {
    EXPECT_EQ(DesktopBackground::jsonQuoted(QStringLiteral("a\"b\\c\n\u2028d")),
              QStringLiteral("\"a\\\"b\\\\c\\u000a\\u2028d\""));
    EXPECT_EQ(DesktopBackground::gvariantQuoted(QStringLiteral("it's \\ ok")), QStringLiteral("'it\\'s \\\\ ok'"));

    EXPECT_EQ(DesktopBackground::desktopNamed(QStringLiteral("ubuntu:GNOME")), Desktop::gnome);
    EXPECT_EQ(DesktopBackground::desktopNamed(QStringLiteral("KDE")), Desktop::plasma);
    EXPECT_EQ(DesktopBackground::desktopNamed(QStringLiteral("XFCE")), Desktop::other);
    EXPECT_EQ(DesktopBackground::desktopNamed(QString()), Desktop::other);
    EXPECT_TRUE(DesktopBackground::callsFor(Desktop::other, QStringLiteral("/p.png")).isEmpty());

    const QList<Call> gnome = DesktopBackground::callsFor(Desktop::gnome, QStringLiteral("/home/me/it's a \"pic\".png"));
    ASSERT_GE(gnome.size(), 2);
    EXPECT_EQ(gnome[0].program, QStringLiteral("gsettings"));
    EXPECT_EQ(gnome[0].arguments.mid(0, 3), (QStringList{QStringLiteral("set"), QStringLiteral("org.gnome.desktop.background"),
                                                         QStringLiteral("picture-uri")}));
    EXPECT_EQ(gnome[1].arguments[2], QStringLiteral("picture-uri-dark"));
    EXPECT_FALSE(gnome[0].optional);
    const QString value = gnome[0].arguments[3];
    // The prefix stops just before the apostrophe, so the check holds whether that is
    // percent-encoded or escaped with a backslash.
    EXPECT_TRUE(value.startsWith(QStringLiteral("'file:///home/me/it"))) << value.toStdString();
    EXPECT_TRUE(value.endsWith(QStringLiteral(".png'")));
    // mid() drops the outer quotes; the lookbehind then finds a quote with no backslash right
    // before it.
    EXPECT_FALSE(value.mid(1, value.size() - 2).contains(QRegularExpression(QStringLiteral("(?<!\\\\)'"))))
        << "an unescaped quote ends the value early: " << value.toStdString();

    const QList<Call> plasma = DesktopBackground::callsFor(Desktop::plasma, QStringLiteral("/home/me/a\"b\\c.png"));
    ASSERT_EQ(plasma.size(), 1);
    EXPECT_EQ(plasma[0].program, QStringLiteral("dbus-send"));
    EXPECT_TRUE(plasma[0].arguments.contains(QStringLiteral("org.kde.PlasmaShell.evaluateScript")));
    const QString script = plasma[0].arguments.last();
    EXPECT_TRUE(script.startsWith(QStringLiteral("string:")));
    // The path a"b\c.png must appear in the script as a\"b\\c.png, or its quote would close the
    // string literal early.
    EXPECT_TRUE(script.contains(QStringLiteral("var picture = \"file:///home/me/a\\\"b\\\\c.png\";"))) << script.toStdString();
}

// The bytes are no real JPEG, so success shows that the file is passed on without being decoded.
// The upper-case extension shows that case does not matter.
TEST(DesktopPictureManager, CommonFormatsAreHandedOverAsTheyAre) {
    TempFolder folder;
    const QString beach = folder.write(QStringLiteral("Beach.JPG"), "jpeg bytes");
    Recorder recorder;
    // This folder outlives a single test, so PNGs from an earlier run would spoil the emptiness
    // check below.
    QDir(wallpapers()).removeRecursively();
    EXPECT_EQ(DesktopPictureManager::setDesktopPicture(beach, Desktop::gnome, recorder.runner()), 1);
    ASSERT_FALSE(recorder.calls.isEmpty());
    EXPECT_TRUE(recorder.calls[0].arguments[3].contains(QStringLiteral("Beach.JPG")));
    EXPECT_TRUE(QDir(wallpapers()).entryList(QDir::Files).isEmpty());
}

TEST(DesktopPictureManager, OtherPicturesAreRenderedOncePerFullPath) {
    TempFolder folder;
    const QString first = folder.write(QStringLiteral("one/Sunset.gif"), redGif);
    const QString second = folder.write(QStringLiteral("two/Sunset.gif"), redGif);
    const QString firstPNG = DesktopPictureManager::prepareWallpaperURL(first);
    const QString secondPNG = DesktopPictureManager::prepareWallpaperURL(second);
    // The file names are equal and only the folders differ; a name built from Sunset alone would
    // let the second picture overwrite the first.
    EXPECT_NE(firstPNG, secondPNG);
    for (const QString& png : {firstPNG, secondPNG}) {
        EXPECT_TRUE(png.startsWith(wallpapers() + QStringLiteral("/Sunset-")));
        EXPECT_TRUE(png.endsWith(QStringLiteral("-wallpaper.png")));
        EXPECT_EQ(QImage(png).pixel(0, 0), qRgb(255, 0, 0));
    }
    EXPECT_EQ(DesktopPictureManager::prepareWallpaperURL(first), firstPNG);
    EXPECT_EQ(DesktopPictureManager::renderedPath(first), firstPNG);

    Recorder recorder;
    // For Plasma the screen count is read from the reply: the line with string "3" becomes the
    // return value 3.
    recorder.output = "method return time=1 sender=:1.5\n   string \"3\"\n";
    EXPECT_EQ(DesktopPictureManager::setDesktopPicture(first, Desktop::plasma, recorder.runner()), 3);
    ASSERT_EQ(recorder.calls.size(), 1);
    EXPECT_TRUE(recorder.calls[0].arguments.last().contains(firstPNG));

    const QString broken = folder.write(QStringLiteral("Broken.gif"), "not a picture");
    try {
        DesktopPictureManager::prepareWallpaperURL(broken);
        // Reached only when nothing is thrown. Without it the test would pass, because the checks
        // in the catch block would simply be skipped.
        ADD_FAILURE() << "a broken picture was rendered";
    } catch (const DesktopPictureError& e) {
        EXPECT_EQ(e.kind(), DesktopPictureError::Kind::conversionFailed);
        EXPECT_EQ(e.message(),
                  QStringLiteral("Could not prepare image for wallpaper: Unable to render \u201CBroken.gif\u201D to wallpaper format."));
    }
}

TEST(DesktopPictureManager, FailuresSayWhatWentWrong) {
    TempFolder folder;
    const QString missing = folder.file(QStringLiteral("gone.png"));
    const QString picture = folder.write(QStringLiteral("p.png"), "png bytes");
    Recorder recorder;
    // Gives the error text, or an empty string when no DesktopPictureError is thrown. The recorder
    // is held by reference, so failingKeys can be changed between calls.
    const auto failure = [&](const QString& path, Desktop desktop) -> QString {
        try {
            DesktopPictureManager::setDesktopPicture(path, desktop, recorder.runner());
        } catch (const DesktopPictureError& e) {
            return e.message();
        }
        return {};
    };
    EXPECT_EQ(failure(missing, Desktop::gnome), QStringLiteral("Image file not found at ") + missing + QLatin1Char('.'));
    EXPECT_TRUE(failure(picture, Desktop::other).startsWith(QStringLiteral("Failed to set desktop picture: this desktop (")));

    // A key older desktops lack is skipped; the main key failing is reported.
    recorder.failingKeys = {QStringLiteral("picture-uri-dark")};
    EXPECT_EQ(failure(picture, Desktop::gnome), QString());
    recorder.failingKeys = {QStringLiteral("picture-uri")};
    EXPECT_EQ(failure(picture, Desktop::gnome), QStringLiteral("Failed to set desktop picture: No such key \u201Cpicture-uri\u201D"));
}

} // namespace
