// The media and picture tools of the "More Actions" menu, chosen from the
// built menu over fakes: the GIF's stretch and its clipboard form, the still
// frame's time, the pixel copy that ends silently, the desktop picture off
// the GUI thread; and the GIF writer itself against Qt's GIF reader, on
// generated pictures and a generated video.
#include "PreviewsFixture.h"

#include "Platform/Error.h"
#include "documents/AnimatedGIF.h"
#include "extract/MediaFixtures.h"
#include "playback/FakePlaybackBackend.h"
#include "playback/PreviewPlayback.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "previews/PreviewMediaTools.h"
#include "support/ScopedDesktop.h"

#include <QBuffer>
#include <QImageReader>
#include <QMenu>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <atomic>
#include <mutex>

namespace {

// The entry titled `title` (menus write "&" as "&&"), in submenus too.
QAction* find(QMenu* menu, const QString& title)
{
    // Searches depth first in menu order and returns the first match, so with equal titles in two
    // submenus the earlier one is found.
    for (QAction* action : menu->actions()) {
        // text() returns a copy, so undoing the "&&" here does not alter the entry itself.
        if (action->text().replace("&&", "&") == title) return action;
        if (action->menu())
            if (QAction* inner = find(action->menu(), title)) return inner;
    }
    return nullptr;
}

// The arguments of one makeGIF call, kept so that a test can check what the menu entry asked for.
struct GIFCall {
    QString path;
    double start = 0;
    double end = 0;
    int fps = 0;
    int width = 0;
};

// The tools' services over the preview rig's clipboard, toasts and shield.
struct ToolsRig {
    // The fakes go into the default services, which are shared by the whole process, so that tools
    // created from a built menu pick them up. A rig therefore has to exist before the menu is
    // built, and two rigs must not overlap.
    ToolsRig()
    {
        PreviewActions::defaultServices() = files.services;
        PreviewMediaTools::Services& services = PreviewMediaTools::defaultServices();
        services.toasts = files.toasts.get();
        services.shield = &files.shield;
        services.pasteboard = &files.pasteboard;
        services.playback = &playback;
        services.makeGIF = [this](const QString& path, double start, double end, int fps, int width) {
            std::lock_guard lock(mutex);
            // Recorded before the failure is thrown, so a failing call is counted as well. A
            // non-empty gifFailure turns the call into an error with that text.
            gifCalls.push_back({path, start, end, fps, width});
            if (!gifFailure.isEmpty()) throw TallowmereError(gifFailure);
            return QByteArray("GIF89a-fake");
        };
        // The 640 by 360 picture is where the size in the still frame's toast comes from. The
        // empty string beside it accompanies a successful grab.
        services.grabFrame = [this](const QString&, double seconds) {
            std::lock_guard lock(mutex);
            frameTimes << seconds;
            return std::pair<QImage, QString>(QImage(640, 360, QImage::Format_RGB32), QString());
        };
        // Answers at once and notes the requested side in pixels, side times scale. The picture is
        // read at the time of the call, so a test can change it between two choices.
        services.loadPicture = [this](const ResultRow&, double side, double scale, QObject*,
                                      std::function<void(const QImage&)> done) {
            pictureRequests << side * scale;
            done(picture);
        };
    }
    // The installed functions capture this rig and the pointers lead to its members. Clearing both
    // defaults keeps the next test from calling into a destroyed object.
    ~ToolsRig()
    {
        PreviewMediaTools::defaultServices() = {};
        PreviewActions::defaultServices() = {};
    }
    // Chooses `title` in the row's menu and waits for a toast (or `quietly` for none).
    void choose(const ResultRow& row, const QString& title)
    {
        PreviewActions bar(row, {}, true);
        // Made without a parent, so the unique_ptr is the sole owner. It is declared after the bar
        // and is therefore destroyed before it.
        std::unique_ptr<QMenu> menu(bar.makeMoreMenu(nullptr));
        QAction* action = find(menu.get(), title);
        // A failed assertion leaves only this helper; the calling test runs on to its own checks.
        ASSERT_TRUE(action) << title.toStdString();
        // Counted before the trigger, because a tool may announce its toast before trigger()
        // returns.
        const qsizetype before = files.announced.size();
        action->trigger();
        // The result is not used: without a toast the wait gives up after five seconds, and the
        // caller's checks decide.
        waitUntil([&] { return files.announced.size() > before; }, 5000);
    }
    QString icon() const { return files.toasts->currentToast() ? files.toasts->currentToast()->icon : QString(); }

    PreviewServicesRig files;
    PreviewPlayback playback{std::make_unique<FakePlaybackBackend>()};
    std::mutex mutex;
    std::vector<GIFCall> gifCalls;
    QList<double> frameTimes;
    QList<double> pictureRequests;
    QString gifFailure;
    // A null image until a test fills it, which stands for a picture that cannot be rendered.
    QImage picture;
};

ResultRow videoRow(std::optional<double> loc, std::optional<double> locEnd = std::nullopt)
{
    ResultRow row = previewRow("/home/me/talk.mp4", FileKind::video);
    row.segment = SegmentKind::frame;  // a match on a frame: the row has a moment
    row.loc = loc;
    row.locEnd = locEnd;
    return row;
}

QList<QImage> decodedFrames(const QByteArray& gif)
{
    QBuffer buffer;
    // The data is set before opening, since QBuffer ignores setData() while it is open.
    buffer.setData(gif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    QList<QImage> frames;
    QImage frame;
    while (reader.read(&frame)) frames << frame.convertToFormat(QImage::Format_RGB32);
    // Reading stops at the first failed read, so a damaged frame shows up as a shorter list.
    // Callers check the count for that reason. The frames are in RGB32 to compare directly with
    // the source pictures.
    return frames;
}

} // namespace

TEST(PreviewMediaTools, GIFStretchesAndWhatTheCopySays)
{
    struct Case {
        const char* name;
        std::optional<double> loc, locEnd;
        double start, end;
    };
    const std::vector<Case> ranges{
        {"a moment without an end: three seconds", 42, std::nullopt, 42, 45},
        {"no moment: the first three seconds", std::nullopt, std::nullopt, 0, 3},
        {"a moment with its end", 10, 14.5, 10, 14.5},
    };
    for (const Case& c : ranges) {
        SCOPED_TRACE(c.name);
        // Exact comparison of doubles is fine here, as 42, 45 and 14.5 are all represented without
        // rounding.
        EXPECT_EQ(PreviewMediaTools::gifRange(videoRow(c.loc, c.locEnd)), std::make_pair(c.start, c.end));
    }

    ToolsRig rig;
    rig.choose(videoRow(42), "Copy as Animated GIF");
    ASSERT_EQ(rig.gifCalls.size(), 1u);
    EXPECT_EQ(rig.gifCalls[0].path, QStringLiteral("/home/me/talk.mp4"));
    EXPECT_EQ(std::make_pair(rig.gifCalls[0].start, rig.gifCalls[0].end), std::make_pair(42.0, 45.0));
    EXPECT_EQ(rig.gifCalls[0].fps, 12);
    EXPECT_EQ(rig.gifCalls[0].width, 480);
    // The bytes must arrive under image/gif exactly as the maker returned them.
    EXPECT_EQ(rig.files.pasteboard.mimeData().data("image/gif"), QByteArray("GIF89a-fake"));
    EXPECT_FALSE(SafeClipboard::containsSensitiveMarkers(rig.files.pasteboard));
    EXPECT_EQ(rig.files.lastMessage(), QStringLiteral("Copied animated GIF"));

    rig.files.shield.setIsActive(true);
    rig.choose(videoRow(std::nullopt), "Copy as Animated GIF");
    EXPECT_EQ(std::make_pair(rig.gifCalls[1].start, rig.gifCalls[1].end), std::make_pair(0.0, 3.0));
    EXPECT_TRUE(SafeClipboard::containsSensitiveMarkers(rig.files.pasteboard));
    EXPECT_EQ(rig.files.lastMessage(), QStringLiteral("Copied animated GIF (transient)"));
    // The shield on but its clipboard switch off: no markers, so not called transient.
    rig.files.shield.setTransientClipboard(false);
    rig.choose(videoRow(std::nullopt), "Copy as Animated GIF");
    // The previous copy left markers on this same clipboard, so this also shows that a new copy
    // replaces them.
    EXPECT_FALSE(SafeClipboard::containsSensitiveMarkers(rig.files.pasteboard));
    EXPECT_EQ(rig.files.lastMessage(), QStringLiteral("Copied animated GIF"));

    rig.gifFailure = QStringLiteral("The file has no video track.");
    rig.choose(videoRow(5), "Copy as Animated GIF");
    // The text of the thrown error is passed on to the user behind a fixed prefix.
    EXPECT_EQ(rig.files.lastMessage(), QStringLiteral("GIF failed: The file has no video track."));
    EXPECT_EQ(rig.icon(), QStringLiteral("exclamationmark.triangle"));
}

// Without a stand-in the GIF comes from a fresh clip exporter: three seconds
// at 12 frames a second, at most 480 wide, looping; a file that is not a
// video gives the exporter's reason.
TEST(PreviewMediaTools, GIFFromTheClipExporter)
{
    ToolsRig rig;
    // Cleared after the rig is built, because the rig's constructor installs its fake here.
    PreviewMediaTools::defaultServices().makeGIF = {};
    const QString video = rig.files.temp.file("wide.mp4");
    // Five seconds of video leave room for the stretch used below, which runs from second 1 to
    // second 4.
    ASSERT_TRUE(MediaFixtures::runFFmpeg({"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=5", "-c:v",
                                          "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", video}));
    ResultRow row = videoRow(1);
    row.url = video;
    PreviewActions bar(row, {}, true);
    std::unique_ptr<QMenu> menu(bar.makeMoreMenu(nullptr));
    QAction* action = find(menu.get(), "Copy as Animated GIF");
    ASSERT_TRUE(action);
    const qsizetype before = rig.files.announced.size();
    action->trigger();
    // The steps of choose() are repeated by hand because real decoding and encoding may outlast
    // its five seconds; here the limit is two minutes.
    ASSERT_TRUE(waitUntil([&] { return rig.files.announced.size() > before; }, 120000));
    EXPECT_EQ(rig.files.lastMessage(), QStringLiteral("Copied animated GIF"));
    const QList<QImage> frames = decodedFrames(rig.files.pasteboard.mimeData().data("image/gif"));
    // Three seconds at 12 frames a second make 36 frames. The width drops from 640 to 480, a
    // factor of 3/4, so the height goes from 360 to 270.
    EXPECT_EQ(frames.size(), 36);
    ASSERT_FALSE(frames.isEmpty());
    EXPECT_EQ(frames.first().size(), QSize(480, 270));

    ResultRow text = videoRow(0);
    // The name says video but the content is plain text, so the error has to come from reading the
    // file, not from its suffix.
    text.url = rig.files.temp.write("notes.mp4", "not a video at all");
    rig.choose(text, "Copy as Animated GIF");
    EXPECT_TRUE(rig.files.lastMessage().startsWith(QStringLiteral("GIF failed: "))) << rig.files.lastMessage().toStdString();
    EXPECT_EQ(rig.icon(), QStringLiteral("exclamationmark.triangle"));
}

TEST(PreviewMediaTools, StillFrameTakesThePlayheadOfThisRowElseItsMoment)
{
    ToolsRig rig;
    // The player holds nothing yet, so the time comes from the row: its moment 12, and 0 for the
    // next row, which has none.
    rig.choose(videoRow(12), "Copy Still Frame at Playhead (Ctrl+Shift+C)");
    rig.choose(videoRow(std::nullopt), "Copy Still Frame at Playhead (Ctrl+Shift+C)");
    // The player holds the row and has moved on to 20 s.
    ResultRow playing = videoRow(12);
    playing.url = rig.files.temp.write("talk.mp4", "frames");
    rig.playback.play(playing, PlaybackOwner::studio);
    // The cast holds because the rig builds its player over a FakePlaybackBackend.
    auto* engine = static_cast<FakePlaybackBackend*>(rig.playback.backend());
    engine->finishSeek();
    engine->advance(20);
    // The row still says 12, so equality with the player's time shows that the playhead takes
    // precedence once the player holds this row.
    EXPECT_EQ(PreviewMediaTools::stillFrameTime(playing, rig.playback), rig.playback.time());
    rig.choose(playing, "Copy Still Frame at Playhead (Ctrl+Shift+C)");
    rig.playback.stop();

    ASSERT_EQ(rig.frameTimes.size(), 3);
    EXPECT_EQ(rig.frameTimes[0], 12);
    EXPECT_EQ(rig.frameTimes[1], 0);
    EXPECT_EQ(rig.frameTimes[2], 20);
    EXPECT_EQ(rig.files.lastMessage(), QStringLiteral("Copied Still Frame (640×360) at 0:20"));
    EXPECT_FALSE(rig.files.pasteboard.mimeData().data("image/png").isEmpty());
}

TEST(PreviewMediaTools, PixelsAndDesktopPicture)
{
    const ScopedDesktop gnome("GNOME");  // a desktop whose wallpaper can be set
    ToolsRig rig;
    const ResultRow photo = previewRow("/home/me/cat.png", FileKind::image);
    // A picture that cannot be rendered: nothing happens, no toast.
    {
        // The tool is used directly, since choose() would sit out its full wait for a toast that
        // must not come. The finished signal marks the end instead.
        PreviewMediaTools tools(PreviewMediaTools::defaultServices());
        bool finished = false;
        QObject::connect(&tools, &PreviewMediaTools::finished, [&] { finished = true; });
        tools.copyImagePixels(photo);
        ASSERT_TRUE(waitUntil([&] { return finished; }));
        EXPECT_TRUE(rig.files.announced.isEmpty());
        // The size is requested even though no picture comes back, so the silent ending happens
        // after loading and not before it.
        EXPECT_EQ(rig.pictureRequests, QList<double>{2400});
    }
    rig.picture = QImage(30, 20, QImage::Format_ARGB32);
    rig.picture.fill(Qt::red);
    rig.choose(photo, "Copy Image Pixels");
    EXPECT_EQ(rig.files.lastMessage(), QStringLiteral("Copied image pixels"));
    EXPECT_FALSE(rig.files.pasteboard.mimeData().data("image/png").isEmpty());
    rig.files.shield.setIsActive(true);
    rig.choose(photo, "Copy Image Pixels");
    EXPECT_EQ(rig.files.lastMessage(), QStringLiteral("Copied image (transient)"));

    // The desktop is asked off the GUI thread; both outcomes are told.
    std::atomic<bool> offGui{false};
    // Both flags are atomic because the function below may run on a worker thread while the test
    // sets and reads them on the GUI thread.
    std::atomic<bool> refuse{false};
    PreviewMediaTools::defaultServices().pictures.setDesktopPicture = [&](const QString&) {
        offGui = QThread::currentThread() != qApp->thread();
        if (refuse) throw TallowmereError(QStringLiteral("this desktop has no wallpaper setting"));
    };
    rig.choose(photo, "Set as Wallpaper");
    EXPECT_TRUE(offGui);
    EXPECT_EQ(rig.files.lastMessage(), QStringLiteral("Desktop picture updated"));
    // The same function now throws, and its message has to reach the toast together with the
    // warning icon.
    refuse = true;
    rig.choose(photo, "Set as Wallpaper");
    EXPECT_EQ(rig.files.lastMessage(), QStringLiteral("Failed to set desktop picture: this desktop has no wallpaper setting"));
    EXPECT_EQ(rig.icon(), QStringLiteral("exclamationmark.triangle"));
}

TEST(AnimatedGIF, WriterRoundTripsThroughQtsReader)
{
    // A frame of few colours comes back exactly; noise is large enough to
    // fill the code table several times over.
    QImage flat(97, 61, QImage::Format_RGB32);
    flat.fill(QColor(10, 200, 30));
    // A short line of a second colour makes a shifted or skewed row visible, which a plain fill
    // would hide.
    for (int x = 0; x < 40; ++x) flat.setPixel(x, 5, qRgb(250, 250, 0));
    QImage noise(320, 200, QImage::Format_Indexed8);
    QList<QRgb> table;
    // Red runs through 0 to 255, so all 256 entries differ. That is as many as one GIF colour
    // table can hold, so the noise can come back without loss.
    for (int i = 0; i < 256; ++i) table << qRgb(i, 255 - i, (i * 7) % 256);
    noise.setColorTable(table);
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, random.bounded(256));
    const QImage noiseRGB = noise.convertToFormat(QImage::Format_RGB32);

    // The frames differ in size, 97 by 61 against 320 by 200, and the small one returns after the
    // large one.
    const QByteArray gif = AnimatedGIF::encode({flat, noiseRGB, flat}, 12);
    ASSERT_TRUE(gif.startsWith("GIF89a"));
    const QList<QImage> frames = decodedFrames(gif);
    ASSERT_EQ(frames.size(), 3);
    // Only the top left 97 by 61 pixels are compared, the area the small picture covers in the
    // decoded frame.
    EXPECT_EQ(frames[0].copy(0, 0, 97, 61), flat);
    EXPECT_EQ(frames[1], noiseRGB);
    // Twelve frames a second: 8 or 9 hundredths each, a second per twelve.
    EXPECT_EQ(AnimatedGIF::frameTimes(42, 45, 12).size(), 36);
    // An empty stretch still yields one frame time, its start, whereas encoding no frames at all
    // gives empty data.
    EXPECT_EQ(AnimatedGIF::frameTimes(0, 0, 12), QList<double>{0});
    EXPECT_TRUE(AnimatedGIF::encode({}, 12).isEmpty());
}

