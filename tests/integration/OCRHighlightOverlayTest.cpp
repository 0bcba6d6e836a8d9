// The recognised-text overlay as the picture preview hosts it: laid over
// pictures and PDF pages but not over a cloaked preview, nothing drawn for
// a picture without text, the pill bar with the switch off, a click on a
// box copying its line, paging clearing the old page at once, and the room
// left for the preview's own bottom controls.
#include "previews/OCRHighlightOverlay.h"
#include "InlinePreviewFixture.h"

#include "components/TactileButton.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/PreviewPicture.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <map>
#include <mutex>

namespace {

// Mouse and key events sent straight to a widget, as a user's would arrive.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    // The button argument names the button that changed, while buttons gives those still held
    // after the event. sendEvent delivers before it returns, so a test can check the effect on the
    // next line without waiting.
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}
void click(QWidget* widget, QPoint at) {
    sendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    // The left button is already up when a release arrives, hence no held buttons here against the
    // left one in the press.
    sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// Pictures whose width tells the page (page N is 100 + N pixels wide); the
// recogniser answers with the text the test set for that width.
struct HostRig {
    // Keyed by picture width: 100 for a plain picture, 101 to 103 for pages one to three of a PDF.
    std::map<int, QString> textByWidth;
    // Taken by both say() and the recogniser, which may run on different threads.
    std::mutex lock;

    // The source is static and its recogniser captures this, so a rig has to be made before any
    // preview and outlive it. The tests declare it first, which destroys it last.
    HostRig() {
        PreviewPicture::Source source;
        source.load = [](const ResultRow&, double, double, QObject*, PreviewPicture::ImageReply reply) { reply(picture(100)); };
        source.loadPage = [](const ResultRow&, int page, double, double, QObject*, PreviewPicture::ImageReply reply) {
            reply(picture(100 + page));
        };
        source.countPages = [](const QString&, double, QObject*, PreviewPicture::CountReply reply) { reply(3); };
        source.recognize = [this](const QImage& image, double, const std::atomic<bool>*) {
            std::lock_guard<std::mutex> hold(lock);
            QList<RecognizedTextBlock> blocks;
            // operator[] adds an empty entry for a width nobody set, so even this lookup writes to
            // the map and needs the lock.
            const QString text = textByWidth[image.width()];
            // A width without text yields an empty list, not a block with empty text.
            if (!text.isEmpty())
                blocks.push_back({QStringLiteral("b%1").arg(image.width()), text, QRectF(0.1, 0.4, 0.8, 0.2), 1});
            return blocks;
        };
        PreviewPicture::setSource(source);
    }
    // Replaces the lambda that points into this rig before the rig is gone.
    ~HostRig() { PreviewPicture::setSource({}); }
    void say(int width, const QString& text) {
        std::lock_guard<std::mutex> hold(lock);
        textByWidth[width] = text;
    }
    static QImage picture(int width) {
        QImage image(width, 50, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
};

// The path is a mere label, since the fake source ignores it when it answers. For a PDF, url and
// id change together so that the row stays consistent.
ResultRow row(FileKind kind) {
    ResultRow r = ResultRow::fromFile(QStringLiteral("/d/note.png"), kind);
    if (kind == FileKind::pdf) r.url = r.id = QStringLiteral("/d/minutes.pdf");
    return r;
}

// No overlay yet counts as unsettled. A settled overlay may still have no blocks, so a test that
// needs text has to check for them as well.
bool settled(PreviewPicture& preview) {
    return preview.textOverlay() && !preview.textOverlay()->model().isRecognizing();
}

} // namespace

TEST(OCRHighlightOverlayTest, PictureWithoutTextShowsNothing) {
    HostRig rig;
    PreviewPicture preview(row(FileKind::image), QSize(400, 300), false, {});
    preview.resize(400, 300);
    // A child of an unshown window reports itself invisible, so without show() the three
    // visibility checks below would pass whatever the overlay did.
    preview.show();
    waitUntil([&] { return settled(preview); });
    // The result of waitUntil is not looked at; this stops the test before a null overlay would be
    // dereferenced.
    ASSERT_TRUE(preview.textOverlay());
    EXPECT_FALSE(preview.textOverlay()->isVisible());
    EXPECT_FALSE(preview.textOverlay()->switchButton()->isVisible());
    EXPECT_FALSE(preview.textOverlay()->pillBar()->isVisible());
}

TEST(OCRHighlightOverlayTest, LinkShowsThePillBarWithTheSwitchOffAndAClickCopiesALine) {
    HostRig rig;
    // Set before the preview exists, because the recogniser reads the map at the moment it runs.
    rig.say(100, QStringLiteral("#1a2b3c https://example.com/a code 123456"));
    PreviewPicture preview(row(FileKind::screenshot), QSize(400, 300), false, {});
    preview.resize(400, 300);
    preview.show();
    waitUntil([&] { return settled(preview); });
    OCRHighlightOverlay* overlay = preview.textOverlay();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_TRUE(overlay->switchButton()->isVisible());
    EXPECT_EQ(overlay->switchButton()->toolTip(), "Show Interactive OCR Text");
    EXPECT_TRUE(overlay->pillBar()->isVisible());
    QStringList titles;
    for (TactileButton* pill : overlay->pillButtons()) titles << pill->property("pillTitle").toString();
    // One line gives three pills in the order of the text: the colour in upper case, the link cut
    // to its host, and the digits behind a label.
    EXPECT_EQ(titles, (QStringList{"#1A2B3C", "example.com", "Code: 123456"}));
    // The overlay covers the fitted frame; no boxes while the switch is off.
    EXPECT_EQ(overlay->geometry(), preview.frameRect().toAlignedRect());
    EXPECT_FALSE(overlay->mask().contains(overlay->model().hitRect(overlay->model().blocks().first()).center().toPoint()));

    overlay->switchButton()->click();
    EXPECT_TRUE(overlay->model().isHighlightsEnabled());
    EXPECT_EQ(overlay->switchButton()->toolTip(), "Hide OCR Text Highlights");
    EXPECT_TRUE(overlay->pillBar()->isVisible());
    const QPoint centre = overlay->model().hitRect(overlay->model().blocks().first()).center().toPoint();
    // Checked apart from the click, because click() sends straight to the overlay and would arrive
    // even at a point the mask leaves out.
    EXPECT_TRUE(overlay->mask().contains(centre));
    // Emptied first, so text left from earlier cannot satisfy the next check.
    QApplication::clipboard()->clear();
    click(overlay, centre);
    // The click copies the line as recognised, with the colour in lower case, not as its pill
    // spells it.
    EXPECT_EQ(QApplication::clipboard()->text(), "#1a2b3c https://example.com/a code 123456");
    EXPECT_EQ(OCRHighlightOverlay::copyItemTitle("x y"), "Copy \"x y\"");
    EXPECT_EQ(OCRHighlightOverlay::searchItemTitle("x y"), "Search for \"x y\"");
    EXPECT_EQ(OCRHighlightOverlay::boxToolTip("x y"), "x y\n(Click to copy · Right-click to search)");
}

TEST(OCRHighlightOverlayTest, PagingClearsTheOldPageAtOnce) {
    HostRig rig;
    rig.say(101, QStringLiteral("first page"));
    rig.say(102, QStringLiteral("second page"));
    PreviewPicture preview(row(FileKind::pdf), QSize(400, 300), false, {});
    preview.resize(400, 300);
    preview.show();
    // Waiting for blocks too covers the moment when the overlay exists but recognition has not
    // begun.
    waitUntil([&] { return settled(preview) && !preview.textOverlay()->model().blocks().isEmpty(); });
    ASSERT_TRUE(preview.textOverlay());
    OCRHighlightModel& model = preview.textOverlay()->model();
    ASSERT_EQ(model.blocks().size(), 1);
    EXPECT_EQ(model.blocks().first().text, "first page");
    // Three pages: the page bar's room is kept free.
    EXPECT_DOUBLE_EQ(preview.overlayBottomClearance(), 40);

    const quint64 before = model.generation();
    preview.stepPage(1);
    // No events are processed since stepPage(), so the generation has to rise within the call
    // itself.
    EXPECT_GT(model.generation(), before);
    // Had the old blocks survived the step, this wait could end at once and the check below would
    // find "first page".
    waitUntil([&] { return !model.isRecognizing() && !model.blocks().isEmpty(); });
    ASSERT_EQ(model.blocks().size(), 1);
    EXPECT_EQ(model.blocks().first().text, "second page");
}

TEST(OCRHighlightOverlayTest, NoOverlayOverACloakedPreviewOrOtherKinds) {
    HostRig rig;
    // With text to find, a missing overlay cannot be put down to an empty picture.
    rig.say(100, QStringLiteral("secret 1234"));
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    // The store is shared by the whole process, so it is switched back below. The checks in
    // between are EXPECTs, which let the test run on to that line even when they fail.
    shield.setBlurThumbnails(true);
    {
        PreviewPicture cloaked(row(FileKind::image), QSize(400, 300), true, {});
        EXPECT_FALSE(cloaked.textOverlay());
        cloaked.reveal();
        // Nothing is awaited after reveal(): the overlay has to exist when it returns.
        EXPECT_TRUE(cloaked.textOverlay());
    }
    shield.setBlurThumbnails(false);
    PreviewPicture video(row(FileKind::video), QSize(400, 300), false, {});
    EXPECT_FALSE(video.textOverlay());
    PreviewPicture plain(row(FileKind::image), QSize(400, 300), false, {});
    // A single picture has no page bar, so the room is 8 here against 40 for the three-page PDF.
    EXPECT_DOUBLE_EQ(plain.overlayBottomClearance(), 8);
}
