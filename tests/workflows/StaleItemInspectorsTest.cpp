// The stale cleaner's item inspectors: which background lookups a download
// gets, the rows a finished run adds, a run for an item no longer shown
// dropped, the download link's shown text, and the privacy shield's masking
// of the shown name and folder (the folder chip cut in the middle).
#include "workflows/kit/StaleItemInspectors.h"

#include "components/ElidedLabel.h"
#include "support/EventLoopWaits.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// Each call makes a fresh id, so two items are different to the inspector even under equal names.
// The path lies below the home folder, which the "Where" row later shortens to "~/Downloads". No
// file is created there; only the path text is used.
StaleDownloadItem downloadOfCategory(const QString& name, DownloadStaleCategory category) {
    StaleDownloadItem item;
    item.id = QUuid::createUuid();
    item.name = name;
    item.url = QDir::homePath() + QStringLiteral("/Downloads/") + name;
    item.category = category;
    item.size = 4096;
    item.dateAdded = 1'700'000'000;
    return item;
}

// Lookups that count their calls and answer from the file name.
struct Counting {
    // The counters are shared and atomic because the lookups run off the test's thread. Each
    // lookup holds its own reference, so a late one still has a valid counter after this struct is
    // gone.
    std::shared_ptr<std::atomic<int>> installs = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> peeks = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> sources = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> metadata = std::make_shared<std::atomic<int>>(0);
    // The lambdas capture the counter pointers by value and not this struct, so the returned
    // services can outlive it. Copies of the services still count into the same numbers.
    DownloadItemInspector::LookupServices services() const {
        DownloadItemInspector::LookupServices made;
        made.checkInstallation = [count = installs](const QString&) {
            ++*count;
            AppInstallationStatus status;
            status.isInstalled = true;
            status.appName = QStringLiteral("Tool");
            status.installedVersion = QStringLiteral("2.1");
            return status;
        };
        // The answer ends in the asked file's name, which lets a test tell from the link alone
        // which item a result belongs to.
        made.downloadSource = [count = sources](const QString& path) -> std::optional<QString> {
            ++*count;
            return QStringLiteral("https://files.example.org/get/") + QFileInfo(path).fileName();
        };
        made.peekZip = [count = peeks](const QString&, int maxEntries) -> std::optional<ArchivePeekResult> {
            ++*count;
            // Pins the number of entries the inspector asks for. The check sits inside the lookup,
            // so it runs only when an archive is really peeked at.
            EXPECT_EQ(maxEntries, 5);
            return ArchivePeekResult{1, {QStringLiteral("a.txt")}, 10};
        };
        made.metadata = [count = metadata](const QString& path) {
            ++*count;
            FileMetadataSnapshot snapshot;
            snapshot.url = path;
            return snapshot;
        };
        return made;
    }
};

// A null lookups pointer stands for a run that has not finished; the labels then come from the
// item alone. The order of the rows is kept, so callers can compare the whole list.
QStringList rowLabels(const StaleDownloadItem& item, const DownloadItemInspector::Lookups* lookups) {
    QStringList labels;
    for (const auto& [label, value] : DownloadItemInspector::factRows(item, 0, lookups)) labels << label;
    return labels;
}

} // namespace

TEST(StaleItemInspectorsTest, LookupsApplyByCategoryAndAddTheirRowsTogether) {
    struct Case {
        const char* name;
        DownloadStaleCategory category;
        bool installs;
        bool peeks;
    };
    // Peeking needs both the archive category and a .zip ending in either case: bundle.ZIP
    // qualifies, bundle.tar.gz fails on its ending and data.zip on its category. The installation
    // check goes to the installer alone.
    const Case cases[] = {
        {"tool-2.1.deb", DownloadStaleCategory::installer, true, false},
        {"bundle.ZIP", DownloadStaleCategory::archive, false, true},
        {"bundle.tar.gz", DownloadStaleCategory::archive, false, false},
        {"data.zip", DownloadStaleCategory::other, false, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // New counters for each case, so the expected counts of 0 or 1 are not mixed with earlier
        // rounds.
        Counting counting;
        const StaleDownloadItem item = downloadOfCategory(QString::fromUtf8(each.name), each.category);
        DownloadItemInspector::Content content;
        content.item = item;
        DownloadItemInspector inspector(content, counting.services());
        // The constructor has already started the run; its result arrives through the event loop,
        // so the wait has to process events. The assert stops the test here on a timeout, since
        // the optional is dereferenced below.
        ASSERT_TRUE(waitForEvents([&] { return inspector.lookups().has_value(); }, 20000));
        EXPECT_EQ(*counting.installs, each.installs ? 1 : 0);
        EXPECT_EQ(*counting.peeks, each.peeks ? 1 : 0);
        // The link and the metadata are looked up for each item, whatever its category.
        EXPECT_EQ(*counting.sources, 1);
        EXPECT_EQ(*counting.metadata, 1);
        const QStringList labels = rowLabels(item, &*inspector.lookups());
        EXPECT_EQ(labels.contains(QStringLiteral("Installed")), each.installs);
        EXPECT_EQ(labels.contains(QStringLiteral("Contents")), each.peeks);
        EXPECT_TRUE(labels.contains(QStringLiteral("From")));
        // The same item again keeps its run; nothing is looked up twice.
        inspector.setContent(content);
        // The one run is the one started by the constructor; setContent with the same item must
        // not add a second.
        EXPECT_EQ(inspector.lookupRuns(), 1);
        EXPECT_TRUE(inspector.lookups().has_value());
        // Before any run has finished there are only the scan's rows.
        EXPECT_EQ(rowLabels(item, nullptr),
                  (QStringList{"Size", "Kind", "Added", "Last Opened", "Where"}));
    }
}

TEST(StaleItemInspectorsTest, AnotherItemDropsTheFirstItemsLateRun) {
    // Both flags are shared and captured by value, because the held lookup runs on another thread
    // and may end after this test has returned early.
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto firstDone = std::make_shared<std::atomic<bool>>(false);
    const StaleDownloadItem first = downloadOfCategory("first.bin", DownloadStaleCategory::other);
    const StaleDownloadItem second = downloadOfCategory("second.bin", DownloadStaleCategory::other);
    Counting counting;
    DownloadItemInspector::LookupServices services = counting.services();
    // Keeps the counting lookup before its slot is replaced, so the new one can pass the question
    // on to it.
    const auto plainSource = services.downloadSource;
    // The first item's link lookup waits until the second item is shown.
    services.downloadSource = [release, firstDone, plainSource, path = first.url](const QString& asked) {
        // Only the first item's path is held back; the second item's lookup goes straight through.
        if (asked == path) {
            // The wait gives up after 20 seconds, so a failed assert that never sets release
            // cannot block the lookup's thread for good.
            QElapsedTimer timer;
            timer.start();
            while (!release->load() && timer.elapsed() < 20000) QThread::msleep(5);
            // Set when the wait ends, before the link is returned. The first run is therefore
            // still on its way when the test sees this flag, which is why time is given to it
            // afterwards.
            firstDone->store(true);
        }
        return plainSource(asked);
    };
    DownloadItemInspector::Content content;
    content.item = first;
    DownloadItemInspector inspector(content, services);
    content.item = second;
    // Showing the second item starts its own run while the first one is still held.
    inspector.setContent(content);
    EXPECT_FALSE(inspector.lookups().has_value());  // cleared for the new item
    // This can only succeed if the second run does not queue behind the held one.
    ASSERT_TRUE(waitForEvents([&] { return inspector.lookups().has_value(); }, 20000));
    EXPECT_EQ(inspector.lookups()->provenanceURL, std::optional<QString>("https://files.example.org/get/second.bin"));
    release->store(true);
    ASSERT_TRUE(waitForEvents([&] { return firstDone->load(); }, 20000));
    // Give the late run every chance to land; it must not.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Still the second item's link: had the late result been taken, the name at the end would read
    // first.bin.
    EXPECT_EQ(inspector.lookups()->provenanceURL, std::optional<QString>("https://files.example.org/get/second.bin"));
    // One run for each item shown; dropping the late result does not start another.
    EXPECT_EQ(inspector.lookupRuns(), 2);
}

// The lookups are filled in by hand and handed to factRows, so no inspector, thread or wait is
// involved. One Lookups value is changed step by step, and each check builds on the state left by
// those before it.
TEST(StaleItemInspectorsTest, RowsOfAFinishedRun) {
    const StaleDownloadItem installer = downloadOfCategory("tool.AppImage", DownloadStaleCategory::installer);
    // Gives the text of the row with this label, or nothing when there is no such row. A missing
    // row is thereby told apart from a row with an empty text.
    const auto value = [](const StaleDownloadItem& item, const DownloadItemInspector::Lookups& lookups,
                          const QString& label) -> std::optional<QString> {
        for (const auto& [each, shown] : DownloadItemInspector::factRows(item, 0, &lookups))
            if (each == label) return shown;
        return std::nullopt;
    };
    DownloadItemInspector::Lookups lookups;
    // The metadata must exist from the start, as later steps write through this optional.
    lookups.metadata = FileMetadataSnapshot{};
    AppInstallationStatus status;
    status.isInstalled = true;
    status.appName = QStringLiteral("Tool");
    status.installedVersion = QStringLiteral("3.0");
    lookups.appStatus = status;
    EXPECT_EQ(value(installer, lookups, "Installed"), std::optional<QString>("Tool 3.0"));
    lookups.appStatus->installedVersion.reset();
    EXPECT_EQ(value(installer, lookups, "Installed"), std::optional<QString>("Tool"));
    // The name is still set, but an app that is not installed gets no row at all.
    lookups.appStatus->isInstalled = false;
    EXPECT_FALSE(value(installer, lookups, "Installed"));
    // Contents: one file, none.
    lookups.archivePeek = ArchivePeekResult{1, {}, 0};
    // The item is an installer and still shows "Contents": the row follows the lookup result, not
    // the category.
    EXPECT_EQ(value(installer, lookups, "Contents"), std::optional<QString>("1 file"));
    lookups.archivePeek = ArchivePeekResult{0, {}, 0};
    EXPECT_EQ(value(installer, lookups, "Contents"), std::optional<QString>("0 files"));
    // The link: the origin attribute first, else the first where-from entry.
    struct Link {
        std::optional<QString> provenance;
        std::optional<QStringList> whereFroms;
        std::optional<QString> shown;
    };
    // A web link is shown as its host only, without path or query; a file link has no host here
    // and is shown as its file name. Text that is no link, an empty list and two missing values
    // give no row.
    const Link links[] = {
        {QString("https://dl.example.com/a/b/tool.AppImage?x=1"), std::nullopt, QString("dl.example.com")},
        {std::nullopt, QStringList{"https://mirror.example.net/t", "https://other.example"}, QString("mirror.example.net")},
        {QString("file:///srv/share/tool.AppImage"), std::nullopt, QString("tool.AppImage")},
        {QString("not a link"), std::nullopt, std::nullopt},
        {std::nullopt, QStringList{}, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Link& link : links) {
        // Both sources are overwritten in each round, so no link is left over from the row before.
        lookups.provenanceURL = link.provenance;
        lookups.metadata->whereFroms = link.whereFroms;
        EXPECT_EQ(value(installer, lookups, "From"), link.shown) << link.provenance.value_or("(none)").toStdString();
    }
    // The picture and document facts from the metadata.
    lookups.metadata->pixelWidth = 1920;
    lookups.metadata->pixelHeight = 1080;
    lookups.metadata->formattedDuration = QStringLiteral("1:05");
    lookups.metadata->pageCount = 12;
    EXPECT_EQ(value(installer, lookups, "Dimensions"), std::optional<QString>("1920 × 1080"));
    EXPECT_EQ(value(installer, lookups, "Duration"), std::optional<QString>("1:05"));
    EXPECT_EQ(value(installer, lookups, "Pages"), std::optional<QString>("12"));
    // One side without the other is no size, so the row goes away although the width is still set.
    lookups.metadata->pixelHeight.reset();
    EXPECT_FALSE(value(installer, lookups, "Dimensions"));
    // "Where" writes the home folder as "~".
    EXPECT_EQ(value(installer, lookups, "Where"), std::optional<QString>("~/Downloads"));
}

TEST(StaleItemInspectorsTest, ShieldMasksShownNameAndFolderChipCutsInTheMiddle) {
    StaleScreenshotItem item;
    item.id = 7;
    item.path = QDir::homePath() + QStringLiteral("/Pictures/a very long folder name that will not fit/Screenshot 1.png");
    item.size = 2048;
    item.modified = 1'700'000'000;
    ScreenshotItemInspector::Content content;
    content.item = item;
    content.shownName = [](const QString&) { return QStringLiteral("masked name"); };
    // The mask keeps the text it was given behind a prefix, so the checks can see exactly what was
    // passed to it: the chip hands over the folder with home already written as "~".
    content.shownPath = [](const QString& path) { return QStringLiteral("masked:") + path; };
    ScreenshotItemInspector inspector(content);
    // Far narrower than the folder's path, so the chip's label has to cut it.
    inspector.resize(240, 600);
    QStringList texts;
    ElidedLabel* chipLabel = nullptr;
    // The search goes through all nested children. The chip's label is recognised by its parent's
    // object name, because its text is what the test is about to check.
    for (ElidedLabel* label : inspector.findChildren<ElidedLabel*>()) {
        texts << label->text();
        if (label->parentWidget() && label->parentWidget()->objectName() == QStringLiteral("staleInspectorFolderChip"))
            chipLabel = label;
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("masked name")));
    // Looks for the real name as well: a masked label beside an unmasked one would still give the
    // name away.
    EXPECT_FALSE(texts.contains(QStringLiteral("Screenshot 1.png")));
    ASSERT_NE(chipLabel, nullptr);
    // text() holds the whole masked path even at this width; the cut belongs to the drawing and is
    // checked through the elide mode.
    EXPECT_EQ(chipLabel->text(), QStringLiteral("masked:~/Pictures/a very long folder name that will not fit"));
    EXPECT_EQ(chipLabel->elideMode(), Qt::ElideMiddle);
    // The "Where" row is masked too.
    EXPECT_TRUE(texts.contains(QStringLiteral("masked:a very long folder name that will not fit")));
}

// Each new item rebuilds the inspector: what the last build made goes, the
// buttons and labels of its nested rows included.
TEST(StaleItemInspectorsTest, RebuildsLeaveNothingOfTheLastItemBehind) {
    // With no lookups supplied, the rebuild is tested by itself, without results arriving in
    // between.
    DownloadItemInspector::LookupServices none;
    DownloadItemInspector::Content content;
    content.item = downloadOfCategory("first.bin", DownloadStaleCategory::other);
    DownloadItemInspector inspector(content, none);
    // Widgets released with deleteLater can outlive a plain processEvents call, so their deletion
    // is delivered explicitly; the null receiver means all objects. Without this step, buttons
    // already given up would still be counted. findChildren is recursive and so includes the
    // buttons in nested rows.
    const auto settled = [&] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return inspector.findChildren<QPushButton*>().size();
    };
    const qsizetype buttons = settled();
    EXPECT_EQ(buttons, 5);  // Keep, Move to Trash…, Open, Quick Look, Show in File Manager
    // Several rounds, because leftovers would add up: the count has to be the same after each
    // rebuild and not merely after the first.
    for (int round = 0; round < 4; ++round) {
        // The new id is what causes the rebuild; the same item again would keep its content.
        content.item = downloadOfCategory(QStringLiteral("next-%1.bin").arg(round), DownloadStaleCategory::other);
        inspector.setContent(content);
        EXPECT_EQ(settled(), buttons) << "round " << round;
    }
}
