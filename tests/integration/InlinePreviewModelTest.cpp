// The inline preview's state: the compact PDF's page count, counter and
// paging limits, a new file starting at page 1 with its own count, stale
// page renders dropped; the text excerpt or the failure text; the thumbnail
// taken from memory without a load, else loaded at the display's scale with
// 420 or 880 points; the checkerboard kept across files while the
// embedded-document switch is not.
#include "InlinePreviewFixture.h"
#include "integration/InlinePreviewModel.h"

#include <QSemaphore>
#include <gtest/gtest.h>

TEST(InlinePreviewModel, CompactPdfPagesAndCounter)
{
    FakePreviewServices fake;
    fake.pageCounts = {{QStringLiteral("/d/ten.pdf"), 10}, {QStringLiteral("/d/three.pdf"), 3},
                       {QStringLiteral("/d/one.pdf"), 1}};
    InlinePreviewModel model(true, fake.services());
    model.setScale(2);
    model.setPath(QStringLiteral("/d/ten.pdf"));
    ASSERT_TRUE(waitUntil([&] { return !model.image().isNull(); }));
    EXPECT_EQ(model.pdfTotalPages(), 10);
    EXPECT_EQ(model.pageCounterText(), QStringLiteral("1 / 10"));
    EXPECT_TRUE(model.showsPageCapsule());
    EXPECT_FALSE(model.canGoToPreviousPage());
    EXPECT_TRUE(model.canGoToNextPage());
    // The page is 480 points on its longer side at the display's scale.
    EXPECT_EQ(model.image().height(), 960);
    EXPECT_DOUBLE_EQ(model.image().deviceIndependentSize().height(), 480);

    model.goToPreviousPage();  // disabled at page 1: nothing happens
    EXPECT_EQ(model.pdfCurrentPage(), 1);
    for (int step = 0; step < 12; ++step) model.goToNextPage();
    EXPECT_EQ(model.pdfCurrentPage(), 10);
    EXPECT_EQ(model.pageCounterText(), QStringLiteral("10 / 10"));
    EXPECT_TRUE(model.canGoToPreviousPage());
    EXPECT_FALSE(model.canGoToNextPage());

    // From page 4 of one file to another: page 1 with the new count.
    model.setPdfCurrentPage(4);
    model.setPath(QStringLiteral("/d/three.pdf"));
    EXPECT_EQ(model.pdfCurrentPage(), 1);
    EXPECT_TRUE(model.image().isNull());
    ASSERT_TRUE(waitUntil([&] { return model.pdfTotalPages() == 3 && !model.image().isNull(); }));
    EXPECT_EQ(model.pageCounterText(), QStringLiteral("1 / 3"));

    model.setPath(QStringLiteral("/d/one.pdf"));
    ASSERT_TRUE(waitUntil([&] { return !model.image().isNull(); }));
    EXPECT_FALSE(model.showsPageCapsule());
}

TEST(InlinePreviewModel, RendersOnlyTheCurrentPageAndDropsStaleOnes)
{
    FakePreviewServices fake;
    fake.pageCounts = {{QStringLiteral("/d/ten.pdf"), 10}};
    QSemaphore release;
    InlinePreviewModel::Services services = fake.services();
    auto render = services.renderPage;
    // Page 2's render waits until the test lets it go.
    services.renderPage = [render, &release](int page, const QString& path, double pixels) {
        if (page == 2) release.acquire();
        QImage image = render(page, path, pixels);
        image.setText(QStringLiteral("page"), QString::number(page));
        return image;
    };
    InlinePreviewModel model(true, services);
    model.setPath(QStringLiteral("/d/ten.pdf"));
    ASSERT_TRUE(waitUntil([&] { return !model.image().isNull(); }));
    model.goToNextPage();  // page 2, held
    model.goToNextPage();  // page 3
    ASSERT_TRUE(waitUntil([&] { return model.image().text(QStringLiteral("page")) == QStringLiteral("3"); }));
    release.release();
    // The held page finishes late; its picture must not replace page 3.
    ASSERT_TRUE(waitUntil([&] {
        QMutexLocker locker(&fake.lock);
        return fake.renderedPages.size() == 3;
    }, 20000));
    // The last page asked for is shown once its picture has come back, and stays.
    waitUntil([&] { return model.image().text(QStringLiteral("page")) == QStringLiteral("3"); });
    spin(100);
    EXPECT_EQ(model.image().text(QStringLiteral("page")), QStringLiteral("3"));
    QMutexLocker locker(&fake.lock);
    EXPECT_EQ(fake.renderedPages, (QList<int>{1, 3, 2}));
}

TEST(InlinePreviewModel, FullPdfLeavesThePagesToTheDocumentView)
{
    FakePreviewServices fake;
    InlinePreviewModel model(false, fake.services());
    model.setPath(QStringLiteral("/d/report.pdf"));
    spin(50);
    EXPECT_TRUE(fake.renderedPages.isEmpty());
    EXPECT_TRUE(model.image().isNull());
}

TEST(InlinePreviewModel, TextExcerptOrTheFailureText)
{
    FakePreviewServices fake;
    fake.snippets = {{QStringLiteral("/d/a.txt"), QStringLiteral("  first line\n")}};
    InlinePreviewModel model(true, fake.services());
    model.setPath(QStringLiteral("/d/a.txt"));
    ASSERT_TRUE(waitUntil([&] { return model.textExcerpt().has_value(); }));
    EXPECT_EQ(*model.textExcerpt(), QStringLiteral("  first line\n"));
    model.setPath(QStringLiteral("/d/empty.txt"));
    EXPECT_FALSE(model.textExcerpt().has_value());
    ASSERT_TRUE(waitUntil([&] { return model.textExcerpt().has_value(); }));
    EXPECT_EQ(*model.textExcerpt(), QStringLiteral("Unable to decode text preview."));
}

TEST(InlinePreviewModel, ThumbnailsFromMemoryFirstThenLoadedAtTheDisplayScale)
{
    struct Case {
        const char* name;
        bool compact;
        bool inMemory;
        double expectedSide;
    };
    const Case cases[] = {
        {"compact, loaded", true, false, 420},
        {"full, loaded", false, false, 880},
        {"compact, cached", true, true, 420},
    };
    for (const Case& c : cases) {
        FakePreviewServices fake;
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        (c.inMemory ? fake.cached : fake.loaded) = picture;
        InlinePreviewModel model(c.compact, fake.services());
        model.setScale(1.5);
        model.setPath(QStringLiteral("/d/photo.png"));
        if (c.inMemory) {
            // Shown at once, without a load.
            EXPECT_FALSE(model.image().isNull()) << c.name;
            EXPECT_TRUE(fake.loadSides.isEmpty()) << c.name;
            continue;
        }
        EXPECT_TRUE(model.image().isNull()) << c.name;
        ASSERT_TRUE(waitUntil([&] { return !model.image().isNull(); })) << c.name;
        EXPECT_EQ(fake.loadSides, (QList<double>{c.expectedSide})) << c.name;
        EXPECT_EQ(fake.loadScales, (QList<double>{1.5})) << c.name;
    }
}

TEST(InlinePreviewModel, ALoadForAnEarlierFileIsDropped)
{
    FakePreviewServices fake;
    fake.snippets = {{QStringLiteral("/d/a.txt"), QStringLiteral("A")}, {QStringLiteral("/d/b.txt"), QStringLiteral("B")}};
    InlinePreviewModel model(true, fake.services());
    model.setPath(QStringLiteral("/d/a.txt"));
    model.setPath(QStringLiteral("/d/b.txt"));
    ASSERT_TRUE(waitUntil([&] { return model.textExcerpt().has_value(); }));
    waitUntil([&] { return model.textExcerpt() == QStringLiteral("B"); });
    spin(50);
    EXPECT_EQ(*model.textExcerpt(), QStringLiteral("B"));
    // A view that went away takes no result.
    model.setPath(QStringLiteral("/d/a.txt"));
    model.cancelLoads();
    spin(80);
    EXPECT_FALSE(model.textExcerpt().has_value());
}

TEST(InlinePreviewModel, CheckerboardCarriesOverAndTheEmbeddedDocumentDoesNot)
{
    FakePreviewServices fake;
    InlinePreviewModel model(true, fake.services());
    model.setPath(QStringLiteral("/d/one.png"));
    model.toggleCheckerboard();
    model.setPath(QStringLiteral("/d/two.png"));
    EXPECT_TRUE(model.showCheckerboard());

    model.setPath(QStringLiteral("/d/letter.docx"));
    EXPECT_FALSE(model.showsDocumentText());
    model.showEmbeddedDocumentPreview();
    EXPECT_TRUE(model.showsDocumentText());
    ASSERT_TRUE(waitUntil([&] { return model.documentText().has_value(); }));
    EXPECT_EQ(*model.documentText(), QStringLiteral("Text of /d/letter.docx"));
    model.setPath(QStringLiteral("/d/other.docx"));
    EXPECT_FALSE(model.showEmbeddedDocument());
    EXPECT_FALSE(model.documentText().has_value());

    // The full presentation shows the document's text from the start.
    InlinePreviewModel full(false, fake.services());
    full.setPath(QStringLiteral("/d/letter.docx"));
    EXPECT_TRUE(full.showsDocumentText());
    ASSERT_TRUE(waitUntil([&] { return full.documentText().has_value(); }));
}

TEST(InlinePreviewModel, SoundLengthIsLoadedAndKeptAcrossFiles)
{
    FakePreviewServices fake;
    fake.durations = {{QStringLiteral("/d/a.wav"), 75.0}};
    InlinePreviewModel model(true, fake.services());
    model.setPath(QStringLiteral("/d/a.wav"));
    ASSERT_TRUE(waitUntil([&] { return model.playbackDuration() == 75.0; }));
    model.setPath(QStringLiteral("/d/b.png"));
    EXPECT_EQ(model.playbackDuration(), 75.0);
}
