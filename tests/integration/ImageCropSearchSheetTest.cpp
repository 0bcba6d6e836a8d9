// The crop sheet as a dialog: what the footer offers for each selection,
// "Find Similar" closing first and handing on the cut-out once, the ways
// out that hand on nothing, the error and "Try Again", and a load that
// finishes after the sheet closed setting nothing.
#include "integration/ImageCropSearchSheet.h"
#include "InlinePreviewFixture.h"

#include "components/SmoothActionButton.h"
#include "integration/CropPictureArea.h"
#include "assembly/PanelSheetRegistry.h"
#include "panel/PanelSheetPresenter.h"
#include "previews/PreviewSheets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

// Mouse and key events sent straight to a widget, as a user's would arrive.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    // The fixed LeftButton is the button that caused the event, while `buttons` is what is still
    // held down afterwards, hence NoButton on a release. sendEvent delivers synchronously, so a
    // test can check the effect on its next line.
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}
void key(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Colours each pixel by its position, so a cut taken from the wrong place shows up: pixel (300,
// 20) gets red 44 and green 20. The colours repeat every 256 pixels.
QImage pattern(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, 90));
    return image;
}

// Sources that answer with a fixed picture, or fail, or wait for the test.
struct FakeSources {
    QImage answer;
    std::mutex lock;
    std::condition_variable opened;
    bool held = false;
    int decodes = 0;

    CropImageLoader::Sources sources() {
        CropImageLoader::Sources s;
        // The count rises before the wait, so a test can see that a load has begun while it is
        // still blocked. The picture is read only after the wait ends.
        s.decode = [this](const QString&, int) {
            std::unique_lock<std::mutex> hold(lock);
            ++decodes;
            opened.wait(hold, [&] { return !held; });
            return answer;
        };
        // PDF pages and video frames yield nothing, which leaves decode as the one source able to
        // supply a picture.
        s.pdfPage = [](const QString&, int) { return std::nullopt; };
        s.videoFrame = [](const QString&, double, std::optional<double>, int) { return QImage(); };
        return s;
    }
    void release() {
        std::lock_guard<std::mutex> hold(lock);
        held = false;
        opened.notify_all();
    }
};

ResultRow pictureRow() { return ResultRow::fromFile(QStringLiteral("/photos/north-pier.jpg"), FileKind::image); }

// Drags over the picture area with the mouse, in area-widget coordinates.
void drag(CropPictureArea* area, QPoint from, QPoint to) {
    sendMouse(area, QEvent::MouseButtonPress, from, Qt::LeftButton);
    sendMouse(area, QEvent::MouseMove, to, Qt::LeftButton);
    sendMouse(area, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

} // namespace

TEST(ImageCropSearchSheetTest, SubtitleAndSize) {
    EXPECT_EQ(ImageCropSearchSheet::subtitle(std::nullopt, pictureRow()), "north-pier.jpg");
    EXPECT_EQ(ImageCropSearchSheet::subtitle(QStringLiteral("/a/b/shot.png"), std::nullopt), "shot.png");
    EXPECT_EQ(ImageCropSearchSheet::subtitle(std::nullopt, std::nullopt), "Select part of the picture");
    // The bitmap is handed in directly here, and the size stays 720 by 540 although the picture is
    // only 40 by 40.
    ImageCropSearchSheet sheet(std::nullopt, std::nullopt, pattern(40, 40), {});
    EXPECT_EQ(sheet.size(), QSize(720, 540));
}

TEST(ImageCropSearchSheetTest, FindSimilarClosesFirstThenHandsOnTheCutOnce) {
    FakeSources fake;
    fake.answer = pattern(1200, 600);
    std::vector<QImage> handed;
    // Starts true, so the later check for false can pass only if the callback really ran and found
    // the sheet hidden or gone.
    bool visibleWhenHanded = true;
    // Becomes null when the sheet is deleted. The sheet is created with new because
    // WA_DeleteOnClose will destroy it.
    QPointer<ImageCropSearchSheet> alive;
    auto* sheet = new ImageCropSearchSheet(
        pictureRow().url, pictureRow(), std::nullopt,
        [&](const QImage& cut) {
            handed.push_back(cut);
            visibleWhenHanded = alive && alive->isVisible();
        },
        nullptr, fake.sources());
    alive = sheet;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->show();
    waitUntil([&] { return alive && alive->state() == ImageCropSearchSheet::State::shown; });
    ASSERT_TRUE(alive);
    ASSERT_EQ(sheet->state(), ImageCropSearchSheet::State::shown);
    CropPictureArea* area = sheet->pictureArea();

    // No selection: "Find Similar" disabled, Return does nothing.
    EXPECT_FALSE(sheet->findButton()->isEnabled());
    EXPECT_FALSE(sheet->clearButton()->isVisible());
    key(sheet, Qt::Key_Return);
    EXPECT_TRUE(handed.empty());
    EXPECT_TRUE(sheet->isVisible());

    // A drag of 9 points is cleared on release.
    const QPointF origin = area->pictureOrigin() + QPointF(CropPictureArea::inset, CropPictureArea::inset);
    // Starts the drag 100 points inside the picture on both axes, so neither drag begins on an
    // edge.
    const QPoint at = (origin + QPointF(100, 100)).toPoint();
    // One short side is enough to drop a selection: this one is 40 high but only 9 wide.
    drag(area, at, at + QPoint(9, 40));
    EXPECT_TRUE(sheet->selection().rect().isNull());
    EXPECT_FALSE(sheet->findButton()->isEnabled());

    // A real selection: both shown, and Return cuts it out.
    drag(area, at, at + QPoint(120, 60));
    EXPECT_TRUE(sheet->findButton()->isEnabled());
    EXPECT_TRUE(sheet->clearButton()->isVisible());
    // Measured while the sheet is still open, since Return closes it.
    const QSizeF displayed = area->displayedSize();
    key(sheet, Qt::Key_Return);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_FALSE(visibleWhenHanded);
    // Converts displayed points to bitmap pixels. If the picture were shown 600 wide, the scale
    // would be 2 and the 120 by 60 drag would give about 240 by 120 pixels. The tolerance of 2
    // absorbs rounding to whole pixels.
    const double scale = 1200 / displayed.width();
    EXPECT_NEAR(handed[0].width(), 120 * scale, 2);
    EXPECT_NEAR(handed[0].height(), 60 * scale, 2);
    // The cut comes from the right place of the bitmap: its top-left pixel.
    const QRect cut = *sheet->selection().pixelRect(QSize(1200, 600));
    EXPECT_EQ(handed[0].pixel(0, 0), fake.answer.pixel(cut.topLeft()));
    // Running the event loop lets the deletion happen. The raw `sheet` pointer must not be used
    // from here on.
    waitUntil([&] { return !alive; });
    EXPECT_FALSE(alive);  // closed and deleted
}

TEST(ImageCropSearchSheetTest, WaysOutHandOnNothing) {
    // Each way out gets its own sheet and sources, so no state carries over from one to the next.
    for (const char* way : {"cancel", "escape", "close"}) {
        FakeSources fake;
        fake.answer = pattern(400, 400);
        int handed = 0;
        ImageCropSearchSheet sheet(std::nullopt, pictureRow(), std::nullopt, [&](const QImage&) { ++handed; }, nullptr,
                                   fake.sources());
        sheet.show();
        waitUntil([&] { return sheet.state() == ImageCropSearchSheet::State::shown; });
        // The selection is set on the object itself, without mouse events, as 300 by 300 within a
        // picture shown at 400 by 400. The sheet then has to be told through selectionUpdated()
        // before its buttons are checked.
        sheet.selection().drag(QPointF(0, 0), QPointF(300, 300), QPointF(0, 0), QSizeF(400, 400));
        sheet.selection().endDrag(QSizeF(400, 400));
        sheet.selectionUpdated();
        // Proves there was a cut to hand on. Without a selection, the zero count below would show
        // nothing.
        ASSERT_TRUE(sheet.findButton()->isEnabled()) << way;
        if (QString(way) == "cancel") sheet.cancelButton()->click();
        else if (QString(way) == "escape") key(&sheet, Qt::Key_Escape);
        else sheet.reject();
        EXPECT_FALSE(sheet.isVisible()) << way;
        EXPECT_EQ(sheet.result(), QDialog::Rejected) << way;
        EXPECT_EQ(handed, 0) << way;
    }
}

TEST(ImageCropSearchSheetTest, FailureShowsTheMessageAndTryAgainLoadsAgain) {
    FakeSources fake;  // answers a null picture: nothing can be decoded
    ImageCropSearchSheet sheet(QStringLiteral("/photos/broken.jpg"), std::nullopt, std::nullopt, {}, nullptr, fake.sources());
    sheet.show();
    waitUntil([&] { return sheet.state() == ImageCropSearchSheet::State::failed; });
    ASSERT_EQ(sheet.state(), ImageCropSearchSheet::State::failed);
    EXPECT_EQ(*sheet.errorMessage(), QString::fromUtf8("This file couldn’t be opened for cropping."));

    // Replaced only once the failed state is reached, when the first decode has already returned
    // its null picture, so the retry is the load that gets this one.
    fake.answer = pattern(50, 50);
    auto* tryAgain = sheet.findChild<QAbstractButton*>(QStringLiteral("cropTryAgain"));
    ASSERT_TRUE(tryAgain);
    tryAgain->click();
    // Checked before the event loop runs again, so the click itself must clear the message, not
    // the finished load.
    EXPECT_FALSE(sheet.errorMessage());  // cleared at once
    waitUntil([&] { return sheet.state() == ImageCropSearchSheet::State::shown; });
    EXPECT_EQ(sheet.state(), ImageCropSearchSheet::State::shown);
    // One failed load and one retry, with no further decoding in between.
    EXPECT_EQ(fake.decodes, 2);
}

TEST(ImageCropSearchSheetTest, ClosingDuringALoadSetsNothingAfterwards) {
    FakeSources fake;
    fake.answer = pattern(80, 80);
    // Must be set before show(), or the decode could finish before the sheet is closed.
    fake.held = true;
    ImageCropSearchSheet sheet(std::nullopt, pictureRow(), std::nullopt, {}, nullptr, fake.sources());
    sheet.show();
    // Waits until the decode has started and is blocked, so the sheet closes during a load and not
    // before one.
    waitUntil([&] { return fake.decodes == 1; });
    sheet.reject();
    // Released only after the sheet is rejected, which makes the result arrive late.
    fake.release();
    // A result that should have no effect gives no condition to wait for, so events are processed
    // for a fixed 200 milliseconds to let it arrive.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 200) QApplication::processEvents();
    // The state stays where closing left it: the late picture moves it neither to shown nor to
    // failed.
    EXPECT_EQ(sheet.state(), ImageCropSearchSheet::State::loading);
    EXPECT_TRUE(sheet.bitmap().isNull());
}

TEST(ImageCropSearchSheetTest, PreviewCropActionOpensTheSheetForItsRow) {
    // Registration comes first because the lookup and the opening below both go through the "crop"
    // name.
    registerPanelSheets();
    ASSERT_TRUE(PreviewSheets::has(QStringLiteral("crop")));
    QWidget host;
    host.show();
    int closed = 0;
    std::vector<QImage> handed;
    PreviewSheets::Request request{pictureRow(), std::nullopt, &host, [&] { ++closed; }};
    request.searchCrop = [&](const QImage& picture) { handed.push_back(picture); };
    ASSERT_TRUE(PreviewSheets::open(QStringLiteral("crop"), request));
    ImageCropSearchSheet* sheet = nullptr;
    // open() returns only success or failure, so the sheet is looked up among the top-level
    // widgets. The visibility test skips sheets that are already closed.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<ImageCropSearchSheet*>(widget); found && found->isVisible()) sheet = found;
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isModal() || sheet->windowModality() == Qt::WindowModal);
    // The row's file does not exist: the failure shows, and closing reports.
    waitUntil([&] { return sheet->state() == ImageCropSearchSheet::State::failed; });
    EXPECT_EQ(sheet->state(), ImageCropSearchSheet::State::failed);
    sheet->reject();
    // Read straight after reject(), so the closed callback has to run during that call, and
    // exactly once.
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(handed.empty());
    // Carries out pending deferred deletions now, while the host and the locals captured by the
    // callbacks still exist.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
