// The preview picture and pane: which view shows for each kind of row, the
// shield's blur rules, the badge, the page limits, and the pane's header.
#include "prefs/PrivacyShieldStore.h"
#include "previews/AudioMoment.h"
#include "previews/Passage.h"
#include "previews/PDFPreviewState.h"
#include "previews/PreviewPane.h"
#include "previews/PreviewPicture.h"
#include "previews/Previews.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QLabel>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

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

struct ShieldReset {
    ~ShieldReset() {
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
    EXPECT_EQ(sound.height(), 150);
    EXPECT_EQ(PreviewPicture::fixedHeight(rowOf(FileKind::audio, SegmentKind::audio), {410, 120}), 120);
    EXPECT_EQ(PreviewPicture::fixedHeight(rowOf(FileKind::image, SegmentKind::image), {410, 214}), 214);
}

TEST(PreviewPicture, ShieldBlursPicturesOrEverythingAsItsSwitchesSay) {
    ShieldReset reset;
    PrivacyShieldStore& store = PrivacyShieldStore::shared();
    const ResultRow image = rowOf(FileKind::image, SegmentKind::image);
    ResultRow shot = rowOf(FileKind::screenshot, SegmentKind::image);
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
    const std::vector<Case> cases{
        {"shield off", true, true, false, false, false, false, false},
        {"visual previews hidden", true, false, true, false, true, true, false},
        {"every thumbnail blurred", false, true, true, false, true, true, true},
        {"both switches off", false, false, true, false, false, false, false},
        {"revealed", true, true, true, true, false, false, false},
    };
    for (const Case& c : cases) {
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
    EXPECT_TRUE(PreviewPicture(shot, {410, 214}, true, {}).isBlurred());
    EXPECT_TRUE(PreviewPicture(image, {410, 214}, true, {}).isBlurred());
    PreviewPicture(image, {410, 214}, true, {}).reveal();
    (void)PreviewPicture(image, {410, 214}, false, {});
    EXPECT_TRUE(PreviewPicture(image, {410, 214}, true, {}).isBlurred());
}

TEST(PreviewPicture, PdfPagesStayWithinTheDocumentAndAreRemembered) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three.pdf"));
    {
        QPdfWriter writer(path);
        QPainter painter(&writer);
        for (int page = 1; page <= 3; ++page) {
            if (page > 1) writer.newPage();
            painter.drawText(100, 100, QStringLiteral("page %1").arg(page));
        }
    }
    ResultRow row = rowOf(FileKind::pdf, SegmentKind::page, 2);
    row.id = row.url = path;
    PDFPreviewState::shared().setPage(7, row);  // remembered past the end
    // Generous: the sanitizer build on a busy machine can take seconds.
    auto waitUntil = [](const std::function<bool()>& condition) {
        QElapsedTimer timer;
        timer.start();
        while (!condition() && timer.elapsed() < 60'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    {
        PreviewPicture picture(row, {410, 214}, false, {});
        EXPECT_EQ(picture.activePage(), 7);
        waitUntil([&] { return picture.totalPages() == 3 && picture.isLoaded(); });
        EXPECT_EQ(picture.totalPages(), 3);
        EXPECT_EQ(picture.activePage(), 3);  // lowered once counted
        EXPECT_EQ(PDFPreviewState::shared().currentPage(row), 3);
        EXPECT_FALSE(picture.image().isNull());
        picture.stepPage(1);
        EXPECT_EQ(picture.activePage(), 3);
        picture.stepPage(-1);
        EXPECT_EQ(PDFPreviewState::shared().currentPage(row), 2);
        picture.jumpToPage(0);
        EXPECT_EQ(picture.activePage(), 1);
        picture.jumpToPage(99);
        EXPECT_EQ(picture.activePage(), 3);
        picture.stepPage(-1);
    }
    // A rebuilt preview starts on the remembered page with the count known.
    PreviewPicture again(row, {410, 214}, false, {});
    EXPECT_EQ(again.activePage(), 2);
    EXPECT_EQ(again.totalPages(), 3);
    EXPECT_EQ(PreviewPicture::badgeText(row, again.totalPages()), std::nullopt);
}

TEST(PreviewPicture, BadgeAndPageLimits) {
    ResultRow pdf = rowOf(FileKind::pdf, SegmentKind::page, 1);
    EXPECT_EQ(PreviewPicture::badgeText(pdf, 1), std::optional<QString>(QStringLiteral("p. 1")));
    EXPECT_EQ(PreviewPicture::badgeText(pdf, 3), std::nullopt);  // the page bar says it
    EXPECT_EQ(PreviewPicture::badgeText(rowOf(FileKind::pdf, SegmentKind::name), 1), std::nullopt);
    EXPECT_EQ(PreviewPicture::badgeText(rowOf(FileKind::video, SegmentKind::frame, 65), 1),
              std::optional<QString>(QStringLiteral("1:05")));
    EXPECT_EQ(PreviewPicture::badgeText(rowOf(FileKind::image, SegmentKind::image), 1), std::nullopt);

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
    EXPECT_EQ(AudioMoment::timeLine(row), std::optional<QString>(QStringLiteral("0:12 – 0:42 of 3:05")));
    const AudioMoment::Bar bar = AudioMoment::bar(row, 185, 185);
    EXPECT_DOUBLE_EQ(bar.progressWidth, 12);
    ASSERT_TRUE(bar.spanX.has_value());
    EXPECT_DOUBLE_EQ(*bar.spanX, 12);
    EXPECT_DOUBLE_EQ(bar.spanWidth, 30);
    // Near the end the span reaches exactly the end of the track.
    row.loc = 170;
    const AudioMoment::Bar late = AudioMoment::bar(row, 185, 185);
    EXPECT_DOUBLE_EQ(*late.spanX + late.spanWidth, 185);
    row.loc.reset();
    EXPECT_EQ(AudioMoment::timeLine(row), std::optional<QString>(QStringLiteral("3:05")));
    EXPECT_DOUBLE_EQ(AudioMoment::bar(row, 185, 185).progressWidth, 4);
    row.info.clear();
    EXPECT_EQ(AudioMoment::timeLine(row), std::nullopt);
    row.loc = 3725;
    EXPECT_TRUE(AudioMoment::timeLine(row)->startsWith(QStringLiteral("1:02:05")));
}

TEST(PreviewPane, HeaderTextsAndShieldMasks) {
    ShieldReset reset;
    ResultRow folder = rowOf(FileKind::doc, SegmentKind::name);
    folder.isFolder = true;
    const std::vector<std::pair<std::optional<QString>, std::optional<QString>>> items{
        {QStringLiteral("0"), QStringLiteral("No items")},
        {QStringLiteral("1"), QStringLiteral("1 item")},
        {QStringLiteral("12"), QStringLiteral("12 items")},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [count, text] : items) {
        folder.info.clear();
        if (count) folder.info.insert(QStringLiteral("items"), *count);
        EXPECT_EQ(PreviewPane::quantity(folder), text);
    }
    ResultRow file = rowOf(FileKind::doc, SegmentKind::name);
    file.size = 0;
    EXPECT_EQ(PreviewPane::quantity(file), std::nullopt);
    file.size = 1;
    EXPECT_EQ(PreviewPane::quantity(file), std::optional<QString>(QStringLiteral("1 byte")));

    ResultRow app = rowOf(FileKind::doc, SegmentKind::name);
    app.url = QStringLiteral("/usr/share/applications/org.example.Editor.desktop");
    app.name = QStringLiteral("org.example.Editor.desktop");
    app.info.insert(QStringLiteral("isApp"), QStringLiteral("true"));
    EXPECT_EQ(PreviewPane::title(app, false), QChar(0x200E) + QStringLiteral("org.example.Editor"));
    file.name = QStringLiteral("report.v2.pdf");
    EXPECT_EQ(PreviewPane::title(file, false), QChar(0x200E) + QStringLiteral("report.v2.pdf"));

    file.url = QStringLiteral("/home/u/Projects/Alpha/report.v2.pdf");
    file.folder = QStringLiteral("~/Projects/Alpha");
    PrivacyShieldStore& store = PrivacyShieldStore::shared();
    store.setMaskPaths(true);
    EXPECT_EQ(PreviewPane::displayFolder(file, false), QStringLiteral("~/Projects/Alpha"));
    EXPECT_EQ(PreviewPane::displayFolder(file, true), QStringLiteral("~/…/Alpha"));
    EXPECT_FALSE(PreviewPane::folderToolTip(file, true).contains(QStringLiteral("/home/u")));
    EXPECT_EQ(PreviewPane::folderToolTip(file, false),
              file.url + QStringLiteral("\nClick to show in the file manager · Right-click to copy path"));
}

TEST(PreviewPane, MissingFileNoticeAndExplanationFollowTheRow) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
    file.close();
    ResultRow row = rowOf(FileKind::doc, SegmentKind::chunk);
    row.url = path;
    row.excerpt = QStringLiteral("«kept»");
    row.matchedWords = true;
    // >>> text
    // The file system answers off the GUI thread; the notice waits for it.
    auto checked = [](const PreviewPane& pane) {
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
        // <<< text
        EXPECT_NE(pane.findChild<QWidget*>(QStringLiteral("whyItMatched")), nullptr);
        auto* kind = pane.findChild<QLabel*>(QStringLiteral("kind"));
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->text(), QStringLiteral("Document"));
    }
    row.url = dir.filePath(QStringLiteral("gone.txt"));
    row.matchedWords = false;
    PreviewPane pane(row, {410, 214}, false, {});
    // >>> text
    ASSERT_TRUE(checked(pane));
    EXPECT_FALSE(pane.missingNotice()->isHidden());
    // <<< text
    EXPECT_NE(pane.findChild<QWidget*>(QStringLiteral("folderPill")), nullptr);
    EXPECT_EQ(pane.findChild<QWidget*>(QStringLiteral("whyItMatched")), nullptr);
}
