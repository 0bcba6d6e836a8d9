// The downloads page that hosts the inline preview: the folder's visible
// files newest first, the newest chosen with its compact preview 160 high,
// another row retargeting the same preview, the preview's Quick Look action
// reaching the caller with the file's path, and an empty folder's note.
#include "InlinePreviewFixture.h"
#include "components/TactileButton.h"
#include "integration/DownloadInlinePreviewView.h"
#include "integration/DownloadPreviewPage.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {
// Pushes a file's modification time into the past, so that the order under test comes from set
// ages and not from how fast the files were written.
void age(const QString& path, int secondsAgo)
{
    QFile file(path);
    // ReadWrite keeps the contents, where WriteOnly alone would truncate the file and lose the
    // text the preview is later expected to show.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
}
} // namespace

TEST(DownloadPreviewPage, ListsNewestFirstAndPreviewsTheChosenFile)
{
    TempFolder folder;
    const QString old = folder.write(QStringLiteral("old notes.txt"), "old");
    const QString fresh = folder.write(QStringLiteral("fresh.txt"), "fresh");
    const QString middle = folder.write(QStringLiteral("middle.csv"), "a,b");
    folder.write(QStringLiteral(".hidden"), "x");
    folder.write(QStringLiteral("sub/inside.txt"), "x");
    // The files were written in the order old, fresh, middle, which differs from both age orders.
    // Ages of 3000, 1000 and 10 seconds must therefore list as fresh, middle, old.
    age(old, 3000);
    age(middle, 1000);
    age(fresh, 10);

    const std::vector<DownloadPreviewPage::Entry> entries = DownloadPreviewPage::list(folder.path());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].path, fresh);
    EXPECT_EQ(entries[1].path, middle);
    EXPECT_EQ(entries[2].path, old);

    // Declared before the page because the page's callback refers to it.
    QStringList quickLooks;
    DownloadPreviewPage page(folder.path(), [&](const QString& path) { quickLooks << path; });
    page.resize(700, 400);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return page.fileList()->count() == 3; }));
    ASSERT_NE(page.preview(), nullptr);
    EXPECT_EQ(page.preview()->path(), fresh);
    EXPECT_TRUE(page.preview()->isCompact());
    EXPECT_EQ(page.preview()->height(), DownloadPreviewPage::previewHeight);
    ASSERT_TRUE(waitUntil([&] { return page.preview()->model().textExcerpt() == QStringLiteral("fresh"); }));

    // Keeping the pointer shows that choosing row 2, the oldest file, reuses the same widget with
    // a new path and does not build another.
    DownloadInlinePreviewView* preview = page.preview();
    page.fileList()->setCurrentRow(2);
    EXPECT_EQ(page.preview(), preview);
    EXPECT_EQ(preview->path(), old);
    ASSERT_NE(preview->quickLookButton(), nullptr);
    preview->quickLookButton()->click();
    EXPECT_EQ(quickLooks, QStringList{old});
}

TEST(DownloadPreviewPage, AnEmptyFolderSaysSo)
{
    TempFolder folder;
    DownloadPreviewPage page(folder.path(), [](const QString&) {});
    // Starts at -1 so that a reported count of zero can be told from no report at all. The
    // connection is made before show(), so an early signal is not missed.
    int listed = -1;
    QObject::connect(&page, &DownloadPreviewPage::listed, [&](int count) { listed = count; });
    page.resize(600, 300);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return listed == 0; }));
    EXPECT_EQ(page.preview(), nullptr);
    EXPECT_EQ(page.fileList()->count(), 0);
}
