// The preview picture and pane: which view shows for each kind of row, the
// shield's blur rules, the badge, the page limits, the loader over a fake
// source that answers in any order, window-wide paging, the backdrop, and
// the pane's header.
#include "Platform/NotificationCenter.h"
#include "components/TactileButton.h"
#include "prefs/CoreNotifications.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/AudioMoment.h"
#include "previews/Passage.h"
#include "previews/PDFPreviewState.h"
#include "previews/PreviewCornerControls.h"
#include "previews/PreviewPageBar.h"
#include "previews/PreviewPane.h"
#include "previews/PreviewPicture.h"
#include "previewrender/Previews.h"
#include "appcore/StudioNotifications.h"
#include "Platform/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Builds previews from hand-made rows and checks which view they show, what they load, which page
// they stay on and when they are blurred. In the loader tests a fake source queues the requests
// for pictures and page counts, and the test answers them in an order of its own choosing; another
// test reads a real PDF of three pages. The remembered pages, the shield switches, the canvas mode
// and the source itself belong to the whole process. The fake source has to be in place before the
// picture it serves, a remembered page has to be set before the picture is built, and guards put
// the shield, mode and source back.
ResultRow rowOf(FileKind kind, SegmentKind segment, std::optional<double> loc = std::nullopt) {
    ResultRow row;
    row.id = QStringLiteral("/d/file");
    row.url = row.id;
    row.name = QStringLiteral("file");
    row.folder = QStringLiteral("~/d");
    row.kind = kind;
    row.segment = segment;
    row.loc = loc;
    return row;
}

// A source that answers only when the test says so, in any order.
struct FakeSource {
    struct Pending {
        ResultRow row;
        int page = 0;  // 0 for a picture load
        // Becomes null by itself when the view that asked is destroyed, which is how an answer
        // finds out that nobody waits for it.
        QPointer<QObject> context;
        PreviewPicture::ImageReply reply;
    };
    // Picture and page loads share this queue, newest at the back. Loads are answered from the
    // back and counts from the front.
    std::vector<Pending> loads;
    std::vector<std::pair<QPointer<QObject>, PreviewPicture::CountReply>> counts;

    // The installed functions hold a pointer to this object, so it must stay where it is for as
    // long as the source is in use; the destructor takes the source out first.
    FakeSource() {
        PreviewPicture::Source source;
        // The reply is only stored. Nothing is answered inside the call, so a test can look at the
        // preview while it is still waiting.
        source.load = [this](const ResultRow& row, double, double, QObject* context, PreviewPicture::ImageReply reply) {
            loads.push_back({row, 0, context, std::move(reply)});
        };
        source.loadPage = [this](const ResultRow& row, int page, double, double, QObject* context, PreviewPicture::ImageReply reply) {
            loads.push_back({row, page, context, std::move(reply)});
        };
        source.countPages = [this](const QString&, double, QObject* context, PreviewPicture::CountReply reply) {
            counts.push_back({context, std::move(reply)});
        };
        PreviewPicture::setSource(source);
    }
    ~FakeSource() { PreviewPicture::setSource({}); }

    // Answers the load for `page` (the last one asked) with a picture of `color`.
    void release(int page, QColor color) {
        // Searches from the newest request back, so that when one page was asked for twice, the
        // first release answers the later request and a second release the earlier one.
        for (auto it = loads.rbegin(); it != loads.rend(); ++it) {
            if (it->page != page) continue;
            // Taken out of the queue before it is answered: a reply could start another load, and
            // adding that to the vector would make the iterator useless.
            Pending pending = std::move(*it);
            // A reverse iterator's base() is one element further on, so it takes the step with
            // next() to name the element that was found.
            loads.erase(std::next(it).base());
            QImage image;  // an invalid colour: no picture
            if (color.isValid()) {
                image = QImage(40, 30, QImage::Format_ARGB32_Premultiplied);
                image.fill(color);
            }
            // The reply belongs to the view that asked, so it is dropped when that view is gone.
            if (pending.context) pending.reply(image);
            return;
        }
        ADD_FAILURE() << "no load of page " << page;
    }
    // Answers the oldest count still waiting; no value stands for a document that could not be
    // opened. The assertion leaves this helper only, and the calling test goes on.
    void count(std::optional<int> pages) {
        ASSERT_FALSE(counts.empty());
        auto [context, reply] = std::move(counts.front());
        counts.erase(counts.begin());
        if (context) reply(pages);
    }
};

// The match is on page 2, so a preview of this row starts there unless another page was remembered
// for it. The path is given by the caller, to keep remembered pages and counts of different tests
// apart.
ResultRow pdfPageRow(const QString& id) {
    ResultRow row = rowOf(FileKind::pdf, SegmentKind::page, 2);
    row.id = row.url = id;
    return row;
}

// Turns off every switch these tests may have turned on, as the store is shared with the tests
// that run later.
struct PictureShieldReset {
    ~PictureShieldReset() {
        PrivacyShieldStore& store = PrivacyShieldStore::shared();
        store.setIsActive(false);
        store.setHideVisualSearchPreviews(false);
        store.setBlurThumbnails(false);
        store.setMaskPaths(false);
        store.setMaskTitles(false);
    }
};

} // namespace

TEST(PreviewPicture, ChoosesTheViewByTheRowsKind) {
    using C = PreviewPicture::Content;
    struct Case {
        const char* name;
        FileKind kind;
        SegmentKind segment;
        bool hasImage;
        C expected;
    };
    // The order of the rules matters: audio wins over a chunk, and a chunk wins over the PDF it
    // comes from. The text views come whether or not there is an image. For the other rows the
    // image decides, and without one they fall back to the icon.
    const std::vector<Case> cases{
        {"audio moment", FileKind::audio, SegmentKind::audio, true, C::audioMoment},
        {"audio before chunk", FileKind::audio, SegmentKind::chunk, false, C::audioMoment},
        {"code lines", FileKind::code, SegmentKind::lines, true, C::codeLines},
        {"document passage", FileKind::doc, SegmentKind::chunk, false, C::passage},
        {"pdf passage", FileKind::pdf, SegmentKind::chunk, true, C::passage},
        {"pdf page", FileKind::pdf, SegmentKind::page, true, C::picture},
        {"pdf page loading", FileKind::pdf, SegmentKind::page, false, C::icon},
        {"picture", FileKind::image, SegmentKind::image, true, C::picture},
        {"video still", FileKind::video, SegmentKind::frame, true, C::picture},
        {"video without still", FileKind::video, SegmentKind::frame, false, C::icon},
        {"name match", FileKind::doc, SegmentKind::name, false, C::icon},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreviewPicture::content(rowOf(c.kind, c.segment), c.hasImage), c.expected) << c.name;

    // Built for a row, the text kinds carry their own views.
    const ResultRow passage = rowOf(FileKind::doc, SegmentKind::chunk);
    PreviewPicture picture(passage, {410, 214}, false, {});
    EXPECT_NE(qobject_cast<Passage*>(picture.textView()), nullptr);
    PreviewPicture sound(rowOf(FileKind::audio, SegmentKind::audio, 12), {410, 214}, false, {});
    EXPECT_NE(qobject_cast<AudioMoment*>(sound.textView()), nullptr);
    // The host offers 214, but a sound takes no more than 150. When 120 is offered it takes 120,
    // so the height is the smaller of the two; a picture uses all it is given.
    EXPECT_EQ(sound.height(), 150);
    EXPECT_EQ(PreviewPicture::fixedHeight(rowOf(FileKind::audio, SegmentKind::audio), {410, 120}), 120);
    EXPECT_EQ(PreviewPicture::fixedHeight(rowOf(FileKind::image, SegmentKind::image), {410, 214}), 214);
}

TEST(PreviewPicture, ShieldBlursPicturesOrEverythingAsItsSwitchesSay) {
    PictureShieldReset reset;
    PrivacyShieldStore& store = PrivacyShieldStore::shared();
    const ResultRow image = rowOf(FileKind::image, SegmentKind::image);
    ResultRow shot = rowOf(FileKind::screenshot, SegmentKind::image);
    // Needs an identity of its own, because a reveal is remembered by row and both rows would
    // otherwise be the same one.
    shot.id = shot.url = QStringLiteral("/d/shot");
    const ResultRow pdf = rowOf(FileKind::pdf, SegmentKind::page, 2);
    struct Case {
        const char* name;
        bool hideVisual;
        bool blurAll;
        bool shield;
        bool revealed;
        bool image, shot, pdf;
    };
    // Hiding visual previews covers the image and the screenshot but not the PDF; blurring
    // thumbnails covers all three. With the shield off, or once revealed, neither switch has any
    // effect.
    const std::vector<Case> cases{
        {"shield off", true, true, false, false, false, false, false},
        {"visual previews hidden", true, false, true, false, true, true, false},
        {"every thumbnail blurred", false, true, true, false, true, true, true},
        {"both switches off", false, false, true, false, false, false, false},
        {"revealed", true, true, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        // The store is read at each call to shouldBlur, so the switches have to be set first.
        store.setHideVisualSearchPreviews(c.hideVisual);
        store.setBlurThumbnails(c.blurAll);
        EXPECT_EQ(PreviewPicture::shouldBlur(image, c.shield, c.revealed), c.image) << c.name;
        EXPECT_EQ(PreviewPicture::shouldBlur(shot, c.shield, c.revealed), c.shot) << c.name;
        EXPECT_EQ(PreviewPicture::shouldBlur(pdf, c.shield, c.revealed), c.pdf) << c.name;
    }
    // The cloak card's button reveals the picture.
    store.setHideVisualSearchPreviews(true);
    store.setBlurThumbnails(false);
    PreviewPicture picture(image, {410, 214}, true, {});
    EXPECT_TRUE(picture.isBlurred());
    auto* button = picture.findChild<QAbstractButton*>(QStringLiteral("revealPreview"));
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_FALSE(picture.isBlurred());
    // The host rebuilds the preview on every redraw: the reveal holds for
    // the same row, not for another, and not once the shield went off.
    EXPECT_FALSE(PreviewPicture(image, {410, 214}, true, {}).isBlurred());
    // Building a preview for another row blurs that row and also forgets the reveal, which the
    // next line shows.
    EXPECT_TRUE(PreviewPicture(shot, {410, 214}, true, {}).isBlurred());
    // The first row was revealed a moment ago and is blurred again: one row is remembered at a
    // time, and the screenshot took its place.
    EXPECT_TRUE(PreviewPicture(image, {410, 214}, true, {}).isBlurred());
    // The revealed preview is destroyed at the end of this line, yet the reveal outlives it.
    // Building the same row with the shield off is what clears it, so the last check finds it
    // blurred again.
    PreviewPicture(image, {410, 214}, true, {}).reveal();
    (void)PreviewPicture(image, {410, 214}, false, {});
    EXPECT_TRUE(PreviewPicture(image, {410, 214}, true, {}).isBlurred());
}

TEST(PreviewPicture, PdfPagesStayWithinTheDocumentAndAreRemembered) {
    TempFolder dir;
    const QString path = dir.file(QStringLiteral("three.pdf"));
    {
        // In its own block, so that the painter ends and the file is complete before a preview
        // opens it.
        QPdfWriter writer(path);
        QPainter painter(&writer);
        for (int page = 1; page <= 3; ++page) {
            // The writer begins with a page already open; asking for one before the first text
            // would make four pages.
            if (page > 1) writer.newPage();
            painter.drawText(100, 100, QStringLiteral("page %1").arg(page));
        }
    }
    ResultRow row = rowOf(FileKind::pdf, SegmentKind::page, 2);
    row.id = row.url = path;
    PDFPreviewState::shared().setPage(7, row);  // remembered past the end
    // Generous: the sanitizer build on a busy machine can take seconds.
    auto waitUntil = [](const std::function<bool()>& condition) {
        // The answers arrive through the event loop, so the wait has to keep it running. If the
        // time runs out the wait just ends, and the expectations after it report the failure.
        QElapsedTimer timer;
        timer.start();
        while (!condition() && timer.elapsed() < 60'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    {
        PreviewPicture picture(row, {410, 214}, false, {});
        // Nothing has been counted yet, so there is no limit to apply and the remembered 7 stands
        // for now.
        EXPECT_EQ(picture.activePage(), 7);
        waitUntil([&] { return picture.totalPages() == 3 && picture.isLoaded(); });
        EXPECT_EQ(picture.totalPages(), 3);
        EXPECT_EQ(picture.activePage(), 3);  // lowered once counted
        EXPECT_EQ(PDFPreviewState::shared().currentPage(row), 3);
        EXPECT_FALSE(picture.image().isNull());
        // A step past the last page stays on 3. Further down, a jump to 0 lands on 1 and a jump to
        // 99 on 3.
        picture.stepPage(1);
        EXPECT_EQ(picture.activePage(), 3);
        picture.stepPage(-1);
        EXPECT_EQ(PDFPreviewState::shared().currentPage(row), 2);
        picture.jumpToPage(0);
        EXPECT_EQ(picture.activePage(), 1);
        picture.jumpToPage(99);
        EXPECT_EQ(picture.activePage(), 3);
        // Leaves page 2 remembered, a page that is neither the first nor the last, for the rebuilt
        // preview to start on.
        picture.stepPage(-1);
    }
    // A rebuilt preview starts on the remembered page with the count known.
    PreviewPicture again(row, {410, 214}, false, {});
    // Checked straight after construction, without running the event loop: page and count must
    // both come from what was kept outside the first widget.
    EXPECT_EQ(again.activePage(), 2);
    EXPECT_EQ(again.totalPages(), 3);
    EXPECT_EQ(PreviewPicture::badgeText(row, again.totalPages()), std::nullopt);
}

TEST(PreviewPicture, BadgeAndPageLimits) {
    ResultRow pdf = rowOf(FileKind::pdf, SegmentKind::page, 1);
    EXPECT_EQ(PreviewPicture::badgeText(pdf, 1), std::optional<QString>(QStringLiteral("p. 1")));
    EXPECT_EQ(PreviewPicture::badgeText(pdf, 3), std::nullopt);  // the page bar says it
    EXPECT_EQ(PreviewPicture::badgeText(rowOf(FileKind::pdf, SegmentKind::name), 1), std::nullopt);
    // A video's moment is given in seconds and shown as minutes and seconds: 65 becomes 1:05.
    EXPECT_EQ(PreviewPicture::badgeText(rowOf(FileKind::video, SegmentKind::frame, 65), 1),
              std::optional<QString>(QStringLiteral("1:05")));
    EXPECT_EQ(PreviewPicture::badgeText(rowOf(FileKind::image, SegmentKind::image), 1), std::nullopt);

    // Each entry is target, total and expected page. The result is held between 1 and the total,
    // so 0 and -4 give 1, and 4 of 3 gives 3.
    const std::vector<std::tuple<int, int, int>> pages{{0, 3, 1}, {-4, 3, 1}, {2, 3, 2}, {4, 3, 3}, {9, 1, 1}};
    for (const auto& [target, total, expected] : pages) EXPECT_EQ(PreviewPicture::clampedPage(target, total), expected);

    // A one-page document ignores paging.
    PreviewPicture picture(pdf, {410, 214}, false, {});
    picture.stepPage(1);
    picture.jumpToPage(3);
    EXPECT_EQ(picture.activePage(), 1);
}

TEST(AudioMoment, IdleTimeLineAndBar) {
    ResultRow row = rowOf(FileKind::audio, SegmentKind::audio, 12);
    row.info.insert(QStringLiteral("duration"), QStringLiteral("185"));
    // The moment covers 30 seconds from its start: 12 to 42, within a track of 185 seconds, which
    // is 3:05.
    EXPECT_EQ(AudioMoment::timeLine(row), std::optional<QString>(QStringLiteral("0:12 – 0:42 of 3:05")));
    // Width and duration are both 185, so one pixel stands for one second and the expected
    // positions can be read as seconds.
    const AudioMoment::Bar bar = AudioMoment::bar(row, 185, 185);
    EXPECT_DOUBLE_EQ(bar.progressWidth, 12);
    ASSERT_TRUE(bar.spanX.has_value());
    EXPECT_DOUBLE_EQ(*bar.spanX, 12);
    EXPECT_DOUBLE_EQ(bar.spanWidth, 30);
    // Near the end the span reaches exactly the end of the track.
    row.loc = 170;
    // From 170, thirty seconds would run to 200, past the end of the track. The check is on start
    // plus width, so it holds the end of the span at 185 whichever of the two gives way.
    const AudioMoment::Bar late = AudioMoment::bar(row, 185, 185);
    EXPECT_DOUBLE_EQ(*late.spanX + late.spanWidth, 185);
    row.loc.reset();
    EXPECT_EQ(AudioMoment::timeLine(row), std::optional<QString>(QStringLiteral("3:05")));
    // A row without a moment still draws a short piece of progress, 4 wide, and not an empty bar.
    EXPECT_DOUBLE_EQ(AudioMoment::bar(row, 185, 185).progressWidth, 4);
    row.info.clear();
    EXPECT_EQ(AudioMoment::timeLine(row), std::nullopt);
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, so the hour appears once it is needed and
    // the minutes are filled up to two digits. The duration is gone by now, so only the start of
    // the line is checked.
    row.loc = 3725;
    EXPECT_TRUE(AudioMoment::timeLine(row)->startsWith(QStringLiteral("1:02:05")));
}

TEST(PreviewPane, HeaderTextsAndShieldMasks) {
    PictureShieldReset reset;
    ResultRow folder = rowOf(FileKind::doc, SegmentKind::name);
    folder.isFolder = true;
    const std::vector<std::pair<std::optional<QString>, std::optional<QString>>> items{
        {QStringLiteral("0"), QStringLiteral("No items")},
        {QStringLiteral("1"), QStringLiteral("1 item")},
        {QStringLiteral("12"), QStringLiteral("12 items")},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [count, text] : items) {
        // The row is used again for every count, and the old one must go: the last case stands for
        // a folder whose number of items is unknown and which shows no quantity.
        folder.info.clear();
        if (count) folder.info.insert(QStringLiteral("items"), *count);
        EXPECT_EQ(PreviewPane::quantity(folder), text);
    }
    ResultRow file = rowOf(FileKind::doc, SegmentKind::name);
    file.size = 0;
    // A size of 0 shows no quantity at all, while a size of 1 uses the singular.
    EXPECT_EQ(PreviewPane::quantity(file), std::nullopt);
    file.size = 1;
    EXPECT_EQ(PreviewPane::quantity(file), std::optional<QString>(QStringLiteral("1 byte")));

    ResultRow app = rowOf(FileKind::doc, SegmentKind::name);
    app.url = QStringLiteral("/usr/share/applications/org.example.Editor.desktop");
    app.name = QStringLiteral("org.example.Editor.desktop");
    app.info.insert(QStringLiteral("isApp"), QStringLiteral("true"));
    // An application loses its .desktop ending but keeps the other dots in its name. The title
    // begins with an invisible left-to-right mark, which the expected text has to include.
    EXPECT_EQ(PreviewPane::title(app, false), QChar(0x200E) + QStringLiteral("org.example.Editor"));
    file.name = QStringLiteral("report.v2.pdf");
    // An ordinary file keeps its whole name, with both the dot in the middle and the extension.
    EXPECT_EQ(PreviewPane::title(file, false), QChar(0x200E) + QStringLiteral("report.v2.pdf"));

    file.url = QStringLiteral("/home/u/Projects/Alpha/report.v2.pdf");
    file.folder = QStringLiteral("~/Projects/Alpha");
    PrivacyShieldStore& store = PrivacyShieldStore::shared();
    store.setMaskPaths(true);
    // The switch is on here too, but without the shield the folder is shown in full.
    EXPECT_EQ(PreviewPane::displayFolder(file, false), QStringLiteral("~/Projects/Alpha"));
    // The middle of the path gives way to an ellipsis, while the start and the last folder stay
    // readable.
    EXPECT_EQ(PreviewPane::displayFolder(file, true), QStringLiteral("~/…/Alpha"));
    EXPECT_FALSE(PreviewPane::folderToolTip(file, true).contains(QStringLiteral("/home/u")));
    EXPECT_EQ(PreviewPane::folderToolTip(file, false),
              file.url + QStringLiteral("\nClick to show in the file manager · Right-click to copy path"));
}

TEST(PreviewPane, MissingFileNoticeAndExplanationFollowTheRow) {
    TempFolder dir;
    const QString path = dir.file(QStringLiteral("kept.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
    file.close();
    ResultRow row = rowOf(FileKind::doc, SegmentKind::chunk);
    row.url = path;
    row.excerpt = QStringLiteral("«kept»");
    row.matchedWords = true;
    // The file system answers off the GUI thread; the notice waits for it.
    auto checked = [](const PreviewPane& pane) {
        // Up to 500 turns, each handling the waiting events and then sleeping for 2 ms; the sleep
        // gives the other thread time to answer when the event loop has nothing to do.
        for (int turn = 0; turn < 500 && !pane.fileChecked(); ++turn) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
        return pane.fileChecked();
    };
    {
        PreviewPane pane(row, {410, 214}, false, {});
        ASSERT_TRUE(checked(pane));
        EXPECT_TRUE(pane.missingNotice()->isHidden());
        EXPECT_NE(pane.findChild<QWidget*>(QStringLiteral("whyItMatched")), nullptr);
        auto* kind = pane.findChild<QLabel*>(QStringLiteral("kind"));
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->text(), QStringLiteral("Document"));
    }
    // A name in the same folder that was never created, so the file is missing while its folder
    // exists.
    row.url = dir.file(QStringLiteral("gone.txt"));
    row.matchedWords = false;
    PreviewPane pane(row, {410, 214}, false, {});
    ASSERT_TRUE(checked(pane));
    EXPECT_FALSE(pane.missingNotice()->isHidden());
    EXPECT_NE(pane.findChild<QWidget*>(QStringLiteral("folderPill")), nullptr);
    EXPECT_EQ(pane.findChild<QWidget*>(QStringLiteral("whyItMatched")), nullptr);
}

TEST(PreviewPicture, LoaderKeepsOnlyTheNewestPageAndPagingKeepsThePicture) {
    FakeSource source;
    const ResultRow row = pdfPageRow(QStringLiteral("/d/loader.pdf"));
    // Without this the preview would start on page 2, where the row's match is.
    PDFPreviewState::shared().setPage(1, row);
    PreviewPicture picture(row, {410, 214}, false, {});
    EXPECT_EQ(picture.shownContent(), PreviewPicture::Content::icon);
    EXPECT_FALSE(picture.isLoaded());
    EXPECT_EQ(picture.pageBar(), nullptr) << "no page bar before the count";
    source.count(3);
    ASSERT_NE(picture.pageBar(), nullptr);
    source.release(1, Qt::red);
    EXPECT_EQ(picture.image().pixelColor(0, 0), QColor(Qt::red));

    // Two steps without an answer in between leave the loads of pages 2 and 3 both waiting, which
    // lets the test answer them out of order.
    picture.stepPage(1);
    picture.stepPage(1);
    EXPECT_EQ(picture.activePage(), 3);
    EXPECT_EQ(picture.image().pixelColor(0, 0), QColor(Qt::red)) << "the old page stays until the new one comes";
    source.release(3, Qt::blue);
    EXPECT_EQ(picture.image().pixelColor(0, 0), QColor(Qt::blue));
    source.release(2, Qt::green);  // late: page 2 is no longer shown
    EXPECT_EQ(picture.image().pixelColor(0, 0), QColor(Qt::blue));

    // Back to a page whose first load is still out: only the newest load counts.
    picture.stepPage(-1);
    // Going 2, 3, 2 asks for page 2 twice. Comparing page numbers would not be enough here: the
    // older answer names the page that is showing and must still be refused, so the loader has to
    // know which request is its newest.
    picture.stepPage(1);
    picture.stepPage(-1);
    source.release(2, Qt::yellow);   // the newest load of page 2
    EXPECT_EQ(picture.image().pixelColor(0, 0), QColor(Qt::yellow));
    source.release(2, Qt::magenta);  // the older load of page 2
    source.release(3, Qt::cyan);
    EXPECT_EQ(picture.image().pixelColor(0, 0), QColor(Qt::yellow));

    // A view gone before its picture arrives takes no answer.
    auto* gone = new PreviewPicture(rowOf(FileKind::image, SegmentKind::image), {410, 214}, false, {});
    // The request stays in the queue with its context now null. Releasing it must find the entry
    // and drop it without calling into the deleted view.
    delete gone;
    source.release(0, Qt::black);
}

TEST(PreviewPicture, LatePageCountLowersTheRememberedPage) {
    FakeSource source;
    const ResultRow row = pdfPageRow(QStringLiteral("/d/late-count.pdf"));
    PDFPreviewState::shared().setPage(7, row);
    PreviewPicture picture(row, {410, 214}, false, {});
    EXPECT_EQ(picture.activePage(), 7);
    // Taken before the count comes, so that lowering page 7 to 3 can be seen to start exactly one
    // new load.
    const size_t asked = source.loads.size();
    source.count(3);
    EXPECT_EQ(picture.totalPages(), 3);
    EXPECT_EQ(picture.activePage(), 3);
    EXPECT_EQ(PDFPreviewState::shared().currentPage(row), 3);
    ASSERT_EQ(source.loads.size(), asked + 1);
    EXPECT_EQ(source.loads.back().page, 3) << "the lowered page is loaded";
    source.release(7, Qt::green);  // the remembered page, too late
    // Page 7 was answered after the preview had moved to 3, and page 3 has not been answered, so
    // there is still no picture.
    EXPECT_TRUE(picture.image().isNull());
    ASSERT_NE(picture.pageBar(), nullptr);
    EXPECT_EQ(picture.pageBar()->shownText(), QStringLiteral("3 of 3"));

    // A document that cannot be opened keeps its count: no page bar.
    const ResultRow broken = pdfPageRow(QStringLiteral("/d/broken.pdf"));
    PreviewPicture unopened(broken, {410, 214}, false, {});
    // The first preview's count has been answered already, so this one reaches the document that
    // cannot be opened. Its total stays at 1.
    source.count(std::nullopt);
    EXPECT_EQ(unopened.totalPages(), 1);
    EXPECT_EQ(unopened.pageBar(), nullptr);
    // An invalid colour makes an empty image. The load still counts as finished, and the icon
    // remains because there is nothing to put in its place.
    source.release(2, QColor());  // the matched page, no picture: the icon at full strength
    EXPECT_TRUE(unopened.isLoaded());
    EXPECT_EQ(unopened.shownContent(), PreviewPicture::Content::icon);
}

TEST(PreviewPicture, WindowPagingNotificationsStayWithinTheDocument) {
    FakeSource source;
    // The row is set on one page of a document with the given total, then gets one notification;
    // expected is the page it must end on.
    struct Case {
        const char* name;
        const QString& notification;
        QVariant object;
        int from;
        int total;
        int expected;
    };
    const QString& step = StudioNotifications::stepPDFPage;
    const QString& jump = StudioNotifications::jumpToPDFPage;
    // The type of the number decides, not only its value: text and the fraction 2.0 are ignored
    // although both could be read as a page. Whole numbers are held within the document, so -4
    // goes to page 1 and 99 to page 3 of 3.
    const std::vector<Case> cases{
        {"next", step, 1, 2, 3, 3},
        {"next on the last page", step, 1, 3, 3, 3},
        {"previous on page 1", step, -1, 1, 3, 1},
        {"step without a number", step, QStringLiteral("1"), 2, 3, 2},
        {"step without an object", step, QVariant(), 2, 3, 2},
        {"jump", jump, 2, 1, 3, 2},
        {"jump to 0", jump, 0, 2, 3, 1},
        {"jump below 0", jump, -4, 3, 3, 1},
        {"jump past the end", jump, 99, 1, 3, 3},
        {"jump by text", jump, QStringLiteral("2"), 1, 3, 1},
        {"jump by fraction", jump, 2.0, 1, 3, 1},
        {"one page ignores steps", step, 1, 1, 1, 1},
        {"one page ignores jumps", jump, 1, 1, 1, 1},
    };
    int serial = 0;
    for (const Case& c : cases) {
        // A new path for each case, because the page and the count remembered for one case would
        // otherwise carry over into the next.
        const ResultRow row = pdfPageRow(QStringLiteral("/d/notified-%1.pdf").arg(++serial));
        PDFPreviewState::shared().setPage(c.from, row);
        PreviewPicture picture(row, {410, 214}, false, {});
        source.count(c.total);
        NotificationCenter::Payload payload;
        // An invalid variant leaves the key out altogether, which tests a notification without an
        // object rather than one with an empty object.
        if (c.object.isValid()) payload.insert(CoreNotifications::objectKey, c.object);
        NotificationCenter::defaultCenter().post(c.notification, payload);
        // Checked straight after the post, without the event loop: the picture has to move during
        // the call itself.
        EXPECT_EQ(picture.activePage(), c.expected) << c.name;
        EXPECT_EQ(PDFPreviewState::shared().currentPage(row), c.expected) << c.name;
    }
    // Pictures that are not PDFs take no paging.
    PreviewPicture image(rowOf(FileKind::image, SegmentKind::image), {410, 214}, false, {});
    NotificationCenter::defaultCenter().post(step, {{CoreNotifications::objectKey, 1}});
    EXPECT_EQ(image.activePage(), 1);
}

TEST(PreviewPicture, BackdropOnlyBehindPicturesAndFollowsTheNextPicture) {
    FakeSource source;
    // The canvas mode is static and holds for every picture built later, so it goes back to the
    // default when the test ends.
    struct ModeReset {
        ~ModeReset() { PreviewPicture::setCanvasMode(PreviewCanvasMode::standard); }
    } modeReset;
    // A fully transparent picture shows whatever lies behind it.
    auto centre = [&](const ResultRow& row, PreviewCanvasMode mode) {
        // Set before the picture is built, since the mode is taken up from the shared setting.
        PreviewPicture::setCanvasMode(mode);
        PreviewPicture picture(row, {200, 120}, false, {});
        picture.resize(200, 120);
        // Only the PDF asks for a count; answering it keeps the queue empty for whatever is built
        // next.
        if (row.kind == FileKind::pdf) source.count(1);
        // Answered directly and not through release(), which fills the picture with one colour
        // found by page number; here the newest load gets a ready-made transparent image.
        auto& pending = source.loads.back();
        QImage clear(40, 30, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        pending.reply(clear);
        source.loads.pop_back();
        QImage shot(picture.size(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(Qt::transparent);
        // DrawChildren alone leaves out the widget's own window background, which would otherwise
        // fill the transparent image and hide whether a backdrop was drawn.
        picture.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        return shot.pixelColor(100, 60);
    };
    const ResultRow image = rowOf(FileKind::image, SegmentKind::image);
    const ResultRow pdf = pdfPageRow(QStringLiteral("/d/backdrop.pdf"));
    // Without a backdrop only the picture's faint shadow shows through.
    EXPECT_LT(centre(image, PreviewCanvasMode::standard).alpha(), 64);
    EXPECT_EQ(centre(image, PreviewCanvasMode::white), QColor(Qt::white));
    EXPECT_LE(centre(image, PreviewCanvasMode::black).red(), 12);
    const QColor square = centre(image, PreviewCanvasMode::checkerboard);
    // The two values are the light and dark squares, 0.94 and 0.82 of 255. Either will do, since
    // the square at the centre depends on where the pattern begins.
    EXPECT_TRUE(square.red() == 240 || square.red() == 209) << square.red();
    EXPECT_LT(centre(pdf, PreviewCanvasMode::white).alpha(), 64) << "no backdrop on a PDF page";
    EXPECT_TRUE(PreviewPicture::drawsBackdrop(rowOf(FileKind::screenshot, SegmentKind::image)));
    // A video still is a picture as well but gets no backdrop, so the rule goes by the kind of row
    // and not by the view that is shown.
    EXPECT_FALSE(PreviewPicture::drawsBackdrop(rowOf(FileKind::video, SegmentKind::frame)));

    // A double click on a transparent part of the picture still opens the file.
    int opened = 0;
    PreviewPicture clear(image, {200, 120}, false, [&opened] { ++opened; });
    clear.resize(200, 120);
    QImage transparent(40, 30, QImage::Format_ARGB32_Premultiplied);
    transparent.fill(Qt::transparent);
    source.loads.back().reply(transparent);
    source.loads.pop_back();
    // Aimed at the centre, where the picture is fully transparent, and sent straight to the
    // widget, so no window has to be open.
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(100, 60), QPointF(100, 60), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&clear, &click);
    EXPECT_EQ(opened, 1);

    // The canvas button's choice holds for the next picture built.
    PreviewPicture::setCanvasMode(PreviewCanvasMode::standard);
    PreviewPicture first(image, {200, 120}, false, {});
    ASSERT_NE(first.cornerControls(), nullptr);
    ASSERT_NE(first.cornerControls()->canvasButton(), nullptr);
    // One click moves the shared mode from the default to the checkerboard. The next picture is
    // built for another row and another kind, and still starts with that mode.
    first.cornerControls()->canvasButton()->click();
    EXPECT_EQ(PreviewPicture::canvasMode(), PreviewCanvasMode::checkerboard);
    PreviewPicture next(rowOf(FileKind::screenshot, SegmentKind::image), {200, 120}, false, {});
    EXPECT_EQ(next.cornerControls()->canvasButton()->toolTip(),
              QStringLiteral("Canvas: Checkerboard · Click to toggle transparency backdrop"));
}

TEST(PreviewPicture, CornerControlsFollowTheRowAndFadeInOnHover) {
    FakeSource source;
    ResultRow image = rowOf(FileKind::image, SegmentKind::image);
    ResultRow pdf = pdfPageRow(QStringLiteral("/d/corner.pdf"));
    struct Case {
        const char* name;
        ResultRow row;
        bool excerpt;
        bool copy;
        bool canvas;
    };
    // The copy button follows the excerpt and the canvas button follows the kind of row,
    // independently of each other: a PDF with text can be copied but has no canvas button.
    const std::vector<Case> cases{
        {"picture", image, false, false, true},
        {"picture with text", image, true, true, true},
        {"pdf", pdf, false, false, false},
        {"pdf with text", pdf, true, true, false},
        {"name match", rowOf(FileKind::doc, SegmentKind::name), false, false, false},
    };
    // Each case is taken by value because its row is given the excerpt here, while the table is
    // constant.
    for (Case c : cases) {
        if (c.excerpt) c.row.excerpt = QStringLiteral("a «word» here");
        PreviewPicture picture(c.row, {410, 214}, false, {});
        PreviewCornerControls* corner = picture.cornerControls();
        // A row that needs neither button may have no corner controls at all, so the pointer is
        // tested before its buttons are.
        EXPECT_EQ(corner && corner->copyButton(), c.copy) << c.name;
        EXPECT_EQ(corner && corner->canvasButton(), c.canvas) << c.name;
    }
    image.excerpt = QStringLiteral("a «word» here");
    PreviewPicture picture(image, {410, 214}, false, {});
    EXPECT_DOUBLE_EQ(picture.cornerOpacity(), 0);
    // Runs the event loop until the fade has arrived exactly at the wanted opacity, or for ten
    // seconds at most, and returns what was reached so that a fade that stops short shows its
    // value.
    auto settle = [&](double wanted) {
        QElapsedTimer timer;
        timer.start();
        while (picture.cornerOpacity() != wanted && timer.elapsed() < 10'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return picture.cornerOpacity();
    };
    // Called directly in place of moving a mouse pointer, which would need the picture to be on
    // screen.
    picture.setHovering(true);
    EXPECT_DOUBLE_EQ(settle(1), 1);
    picture.setHovering(false);
    EXPECT_DOUBLE_EQ(settle(0), 0);
}

// Under the shield the cloak card stands above a PDF's page bar: "1 of 3"
// and its buttons are never under the card, at the drawer's sizes too.
TEST(PreviewPicture, TheCloakCardLeavesThePageBarClear) {
    FakeSource source;
    PictureShieldReset reset;
    // This switch is the one that blurs PDF pages; hiding visual previews would leave them sharp,
    // and there would be no card to measure.
    PrivacyShieldStore::shared().setBlurThumbnails(true);
    for (const QSize size : {QSize(410, 214), QSize(260, 180), QSize(232, 160)}) {
        SCOPED_TRACE(size.height());
        // The three heights differ, so each size gets its own path and with it its own remembered
        // page and count.
        const ResultRow row = pdfPageRow(QStringLiteral("/d/cloaked-%1.pdf").arg(size.height()));
        PDFPreviewState::shared().setPage(1, row);
        PreviewPicture picture(row, size, true, {});
        // No layout holds the picture here, so it is given its size by hand before the places of
        // the card and the bar are compared.
        picture.resize(size);
        source.count(3);
        source.release(1, Qt::white);
        ASSERT_TRUE(picture.isBlurred());
        const QWidget* cloak = picture.findChild<QWidget*>(QStringLiteral("cloak"));
        ASSERT_NE(cloak, nullptr);
        ASSERT_NE(picture.pageBar(), nullptr);
        EXPECT_EQ(picture.pageBar()->shownText(), QStringLiteral("1 of 3"));
        EXPECT_FALSE(cloak->geometry().intersects(picture.pageBar()->geometry()))
            << "card bottom " << cloak->geometry().bottom() << ", bar top " << picture.pageBar()->geometry().top();
    }
}

TEST(PreviewPicture, ShieldSwitchesAreReadLive) {
    FakeSource source;
    PictureShieldReset reset;
    PrivacyShieldStore& store = PrivacyShieldStore::shared();
    store.setHideVisualSearchPreviews(true);
    const ResultRow pdf = pdfPageRow(QStringLiteral("/d/shielded.pdf"));
    // Built once and kept through all the changes below, so what is tested is a living picture
    // following the switches and not a rebuilt one.
    PreviewPicture page(pdf, {410, 214}, true, {});
    EXPECT_FALSE(page.isBlurred()) << "visual previews hidden leaves PDF pages sharp";
    EXPECT_EQ(page.findChild<QWidget*>(QStringLiteral("cloak")), nullptr);
    store.setBlurThumbnails(true);
    // The blur and its card must be there as soon as the setter returns, as no events are run in
    // between.
    EXPECT_TRUE(page.isBlurred());
    EXPECT_NE(page.findChild<QWidget*>(QStringLiteral("cloak")), nullptr);
    store.setBlurThumbnails(false);
    // The card must have left the picture's children by now: one that was merely waiting for a
    // deferred deletion would still be found.
    EXPECT_EQ(page.findChild<QWidget*>(QStringLiteral("cloak")), nullptr);
}
