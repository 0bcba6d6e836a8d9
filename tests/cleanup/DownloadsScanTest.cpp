/*
 * Runs the download scanner over real temporary folders and checks what it finds, how it orders
 * the report and what it leaves alone; the last steps of the chain are also tried through the
 * furrow program. The Downloads fixture writes files, sets their modification times and remembers
 * an arrival date for each path, because a file's birth and status-change times can't be set at
 * will. Its options() hands those dates to the scanner through a callback, and scan() passes the
 * shared moment now as the reference. Files must be added before the scan that should see them,
 * while the options may be made earlier.
 */
#include "cleanup/DownloadFileFacts.h"
#include "cleanup/DownloadNames.h"
#include "cleanup/StaleAssetsScanner.h"
#include "Platform/FileAttributes.h"
#include "Platform/SystemError.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

namespace {

// Taken once for the whole program, so file dates and the scan's reference agree exactly. Files
// are really created a little later than this moment.
const double now = double(QDateTime::currentSecsSinceEpoch());

// A Downloads folder whose files arrived and were modified when the test says.
struct Downloads {
    TempFolder folder;
    // Keyed by the full path, which has to be spelled as the scanner passes it to the callback; a
    // path not found here counts as arrived now.
    QHash<QString, double> arrived;

    QString add(const QString& name, double daysAgo, qint64 size = 100)
    {
        // The content goes first, since writing a file sets its modification time to the present
        // and would undo setModified().
        const auto path = folder.write(name, QByteArray(size, 'd'));
        setModified(path, daysAgo);
        arrived.insert(path, now - daysAgo * daySeconds);
        return path;
    }
    void setModified(const QString& path, double daysAgo)
    {
        const auto when = now - daysAgo * daySeconds;
        // utimbuf holds whole seconds, so a fraction of a second is lost. The call sets access and
        // modification time together, and the system moves the status-change time to the present.
        struct utimbuf times {qint64(when), qint64(when)};
        ::utime(QFile::encodeName(path).constData(), &times);
    }
    StaleAssetsScanner::DownloadScanOptions options(QList<ApplicationCatalog::AppEntry> apps = {})
    {
        StaleAssetsScanner::DownloadScanOptions options;
        options.installedApps = std::move(apps);
        // Looks the date up at the time of the scan, so files added after options() was called are
        // covered too. The callback holds this, so the options must not be used once the Downloads
        // object is gone.
        options.dateExtractor = [this](const QString& path) { return arrived.value(path, now); };
        // Points into the test folder, so that the recent list of the desktop running the test has
        // no influence. Unless a test writes this file, there is no such list.
        options.recentlyUsedFile = folder.file(".recently-used.xbel");
        return options;
    }
    DownloadScanReport scan(const DownloadScanMode& mode, StaleAssetsScanner::DownloadScanOptions options)
    {
        return StaleAssetsScanner::scanSmartDownloadsChecked(folder.path(), mode, now, options);
    }
};

// The pointer leads into the given vector and is valid only as long as the report lives. Names are
// compared without their folder, so the first of two equal names wins.
const StaleDownloadItem* find(const std::vector<StaleDownloadItem>& items, const QString& name)
{
    for (const auto& item : items)
        if (item.name == name)
            return &item;
    return nullptr;
}

} // namespace

TEST(DownloadsScan, NameHelpers)
{
    using namespace DownloadNames;
    // An empty base means "not a copy". The counter is accepted at 1, 2 and 3 but not at 0 or 100,
    // and something must remain before it: "(2).pdf" and "copy.jpg" are names of their own.
    const struct {
        const char* name;
        std::optional<QString> base;
    } copies[] = {
        {"Report (2).pdf", "Report.pdf"}, {"(2).pdf", {}},         {"Report (100).pdf", {}}, {"Report (0).pdf", {}},
        {"Photo copy.jpg", "Photo.jpg"},  {"Photo copy 3.jpg", "Photo.jpg"}, {"copy.jpg", {}}, {"Photo copy x.jpg", {}},
        {"notes (1)", "notes"},           {"Report ( 2).pdf", {}},
    };
    for (const auto& c : copies)
        EXPECT_EQ(duplicateBaseFilename(QString::fromUtf8(c.name)), c.base) << c.name;
    // Both parts of a double ending go, and so does a copy counter, so that the stem can be
    // compared with the name of an unpacked folder.
    EXPECT_EQ(archiveBaseStem("Tool.tar.gz"), "Tool");
    EXPECT_EQ(archiveBaseStem("Tool (2).zip"), "Tool");
    EXPECT_EQ(categorizeDownload("DMG"), DownloadStaleCategory::installer);
    for (const char* package : {"deb", "rpm", "AppImage", "flatpak", "flatpakref", "snap"})
        EXPECT_EQ(categorizeDownload(QString::fromLatin1(package)), DownloadStaleCategory::installer) << package;
    EXPECT_EQ(categorizeDownload("xip"), DownloadStaleCategory::archive);
    EXPECT_EQ(categorizeDownload("epub"), DownloadStaleCategory::document);
    EXPECT_EQ(categorizeDownload(""), DownloadStaleCategory::other);
    EXPECT_FALSE(looksLikeAppDistributionArchive("notes.zip"));
    EXPECT_TRUE(looksLikeAppDistributionArchive("Editor-arm64.zip"));

    // Keys are lower-case, values are the names to report. The bundle is entered twice, with and
    // without its ending, so the stem "Editor" finds "Editor.app".
    const SiblingFolders siblings{{"tool", "Tool"}, {"editor.app", "Editor.app"}, {"editor", "Editor.app"}};
    EXPECT_EQ(detectExtractedSibling("Tool.zip", "Tool", siblings), "Tool");
    EXPECT_EQ(detectExtractedSibling("Editor-1.2-mac.zip", "Editor", siblings), "Editor.app");
    EXPECT_EQ(detectExtractedSibling("Other.zip", "Other", siblings), std::nullopt);
    EXPECT_EQ(detectExtractedSibling("Tool.zip", "Tool", {}), std::nullopt);
}

TEST(DownloadsScan, LastOpenedFromTheRecentListAndTheAttribute)
{
    TempFolder folder;
    const auto file = folder.write("a.pdf", "a");
    QHash<QString, double> recent{{file, 1'700'000'000}};
    EXPECT_EQ(DownloadFileFacts::lastOpenedDate(file, recent), 1'700'000'000);
    EXPECT_EQ(DownloadFileFacts::lastOpenedDate(file, {}), std::nullopt);
    // Sixteen bytes: the seconds in the first eight, lowest byte first, and zeros in the rest. For
    // 258 the first two bytes are 2 and 1.
    const auto stamp = [](std::int64_t seconds) {
        QByteArray bytes(16, '\0');
        for (int i = 0; i < 8; ++i)
            bytes[i] = char(seconds >> (8 * i));
        return bytes;
    };
    // Some file systems refuse user attributes. The checks of the recent list above have already
    // run by then; only the rest is skipped.
    if (FileAttributes::write(file, "user.com.apple.lastuseddate#PS", stamp(1'750'000'000)) != 0)
        GTEST_SKIP() << "no user attributes here";
    // With both sources present the attribute's date is returned, here also the later of the two.
    EXPECT_EQ(DownloadFileFacts::lastOpenedDate(file, recent), 1'750'000'000);
    // Zero and a moment far in the future are not taken as openings, and with an empty recent list
    // nothing is left to fall back on.
    for (const std::int64_t ignored : {std::int64_t(0), std::int64_t(4'102'444'800)}) {
        FileAttributes::write(file, "user.com.apple.lastuseddate#PS", stamp(ignored));
        EXPECT_EQ(DownloadFileFacts::lastOpenedDate(file, {}), std::nullopt) << ignored;
    }
}

TEST(DownloadsScan, FindsEvidenceAndOrdersTheReport)
{
    Downloads d;
    d.add("Report.pdf", 20);
    d.add("Report (2).pdf", 20);
    // Carries a counter, but there is no "Alone.pdf" beside it, so the name alone must not make it
    // a duplicate.
    d.add("Alone (2).pdf", 20);
    // Versions are compared number by number: 10 is greater than 2, so 1.10 is the newer one.
    // Compared as text, the order would be reversed.
    d.add("App-1.2.dmg", 10);
    d.add("App-1.10.dmg", 10);
    d.add("Tool.zip", 10);
    QDir(d.folder.path()).mkdir("Tool");
    QDir(d.folder.path()).mkdir("Editor.app");  // a bundle is never suggested, but is a sibling
    d.add("Editor-1.2-mac.zip", 10);
    d.add("notes.zip", 10);
    d.add("Chatter-4.2.dmg", 10, 3000);
    d.add("movie.crdownload", 30);
    d.add("song.part", 30);
    d.add(".hidden.pdf", 30);
    QDir(d.folder.path()).mkpath(".cache");
    d.add(".cache/inside.pdf", 30);
    QDir(d.folder.path()).mkpath("sub/deeper");
    d.add("sub/one-down.pdf", 30);
    d.add("sub/deeper/two-down.pdf", 30);

    ApplicationCatalog::AppEntry chatter;
    chatter.name = "Chatter";
    chatter.url = "/apps/chatter.desktop";
    chatter.version = "4.2";
    // The distant cutoff selects whatever is examined, so no file is absent because of its age.
    // Ten are counted: the nine visible finished files at the top and sub/one-down.pdf; folders
    // don't count.
    const auto report = d.scan(DownloadScanMode::cutoff(distantFuture), d.options({chatter}));

    // Files in progress, hidden ones and those two levels down are never examined.
    EXPECT_EQ(report.totalDirectoryFilesCount, 10);
    EXPECT_FALSE(find(report.candidates, "movie.crdownload"));
    EXPECT_FALSE(find(report.candidates, "two-down.pdf"));
    EXPECT_FALSE(find(report.candidates, "inside.pdf"));
    EXPECT_FALSE(find(report.candidates, "Editor.app"));
    ASSERT_TRUE(find(report.candidates, "one-down.pdf"));

    // The mark goes one way: the copy names its original and the original stays unmarked, so the
    // two never point at each other.
    EXPECT_EQ(find(report.candidates, "Report (2).pdf")->duplicateOfName, "Report.pdf");
    EXPECT_EQ(find(report.candidates, "Report.pdf")->duplicateOfName, std::nullopt);
    EXPECT_EQ(find(report.candidates, "Alone (2).pdf")->duplicateOfName, std::nullopt);
    EXPECT_EQ(find(report.candidates, "App-1.2.dmg")->duplicateOfName, "App-1.10.dmg");
    EXPECT_EQ(find(report.candidates, "App-1.10.dmg")->duplicateOfName, std::nullopt);
    EXPECT_EQ(find(report.candidates, "App-1.2.dmg")->installerVersion, "1.2");
    EXPECT_EQ(find(report.candidates, "Tool.zip")->extractedSiblingName, "Tool");
    EXPECT_EQ(find(report.candidates, "Editor-1.2-mac.zip")->extractedSiblingName, "Editor.app");
    EXPECT_EQ(find(report.candidates, "notes.zip")->installedAppName, std::nullopt);
    const auto* installed = find(report.candidates, "Chatter-4.2.dmg");
    // ASSERT leaves the test here if the item is missing; the lines below dereference the pointer.
    ASSERT_TRUE(installed);
    EXPECT_EQ(installed->installedAppName, "Chatter");
    EXPECT_EQ(installed->installedAppVersion, "4.2");
    // The first flag is the one primaryReason() returns, so the installed app has to come ahead of
    // the flags for age and size.
    EXPECT_EQ(installed->flagReasons.front(), DownloadFlagReason::installedInstaller);
    EXPECT_EQ(installed->cutoffDate, distantFuture);
    EXPECT_TRUE(installed->fileIdentity);

    // Each neighbouring pair is checked: higher score first, then the larger file, then the
    // earlier arrival. Full ties may stand in either order, hence the <= on the last key.
    for (std::size_t i = 1; i < report.candidates.size(); ++i) {
        const auto& a = report.candidates[i - 1];
        const auto& b = report.candidates[i];
        EXPECT_TRUE(a.cleanupScore > b.cleanupScore ||
                    (a.cleanupScore == b.cleanupScore &&
                     (a.size > b.size || (a.size == b.size && a.dateAdded <= b.dateAdded))));
    }
}

TEST(DownloadsScan, VersionsAreComparedWithinOneFolderAndKindOnly)
{
    Downloads d;
    QDir(d.folder.path()).mkdir("other");
    // Both App files added next have higher versions, but one lies in another folder and the other
    // is a zip, so neither supersedes this one.
    d.add("App-1.2.dmg", 10);
    d.add("other/App-1.3.dmg", 10);
    d.add("App-1.5.zip", 10);
    d.add("Same-2.0.dmg", 12);
    d.add("Same-2.0.0.dmg", 10);  // equal version, arrived later: the newest
    const auto report = d.scan(DownloadScanMode::cutoff(distantFuture), d.options());
    EXPECT_EQ(find(report.candidates, "App-1.2.dmg")->duplicateOfName, std::nullopt);
    EXPECT_EQ(find(report.candidates, "App-1.5.zip")->duplicateOfName, std::nullopt);
    EXPECT_EQ(find(report.candidates, "Same-2.0.dmg")->duplicateOfName, "Same-2.0.0.dmg");
    EXPECT_EQ(find(report.candidates, "Same-2.0.0.dmg")->duplicateOfName, std::nullopt);
}

TEST(DownloadsScan, SmartModeIgnoredItemsRecentListAndCancellation)
{
    Downloads d;
    const auto old = d.add("old.pdf", 40, 5000);
    // As old as old.pdf, so nothing but the entry in the store keeps it out of the candidates.
    const auto kept = d.add("kept.pdf", 40, 9000);
    // About 14 minutes old, thus before the one-minute cutoff, and still expected to be left out.
    d.add("fresh.pdf", 0.01);
    const auto opened = d.add("opened.pdf", 40);
    // The desktop's list says opened.pdf was opened an hour ago.
    d.folder.write(".recently-used.xbel",
                   QStringLiteral("<?xml version=\"1.0\"?><xbel version=\"1.0\"><bookmark href=\"%1\" "
                                  "added=\"2020-01-01T00:00:00Z\" modified=\"%2\" visited=\"%2\"/></xbel>")
                       .arg(QUrl::fromLocalFile(opened).toString(QUrl::FullyEncoded),
                            QDateTime::fromSecsSinceEpoch(qint64(now - 3600), Qt::UTC).toString(Qt::ISODate))
                       .toUtf8());
    // The store gets a folder of its own, so that whatever it saves can't be counted among the
    // downloads.
    TempFolder storeFolder;
    IgnoredDownloadsStore store(storeFolder.path());
    store.ignore(kept);
    auto options = d.options();
    // Only a pointer is kept: the store must outlive the scans, and what is ignored later is seen
    // by the next scan with the same options.
    options.ignoredStore = &store;
    const auto report = d.scan(DownloadScanMode::smartForgotten(), options);
    // Counts what was examined, not what was selected: the kept and the fresh file are included,
    // the hidden recent list is not.
    EXPECT_EQ(report.totalDirectoryFilesCount, 4);
    ASSERT_TRUE(find(report.candidates, "old.pdf"));
    EXPECT_EQ(find(report.candidates, "old.pdf")->cutoffDate, now - 60);
    EXPECT_FALSE(find(report.candidates, "fresh.pdf"));
    EXPECT_FALSE(find(report.candidates, "kept.pdf"));
    ASSERT_EQ(report.ignoredItems.size(), 1u);
    EXPECT_TRUE(report.ignoredItems[0].isIgnored);
    // Opened an hour ago: selected by age, but with its opening known.
    const auto* openedItem = find(report.candidates, "opened.pdf");
    ASSERT_TRUE(openedItem);
    ASSERT_TRUE(openedItem->lastAccessDate);
    EXPECT_NEAR(*openedItem->lastAccessDate, now - 3600, 1);
    EXPECT_FALSE(openedItem->isNeverOpened());
    Q_UNUSED(old);
    // A kept file too new for the suggestions is still listed as kept.
    store.ignore(d.add("kept-new.pdf", 0.01));
    const auto withNew = d.scan(DownloadScanMode::smartForgotten(), options);
    EXPECT_EQ(withNew.ignoredItems.size(), 2u);
    EXPECT_FALSE(find(withNew.candidates, "kept-new.pdf"));

    // Set before the scan begins, so the exception does not depend on timing.
    std::atomic<bool> cancelled{true};
    options.cancelled = &cancelled;
    EXPECT_THROW(d.scan(DownloadScanMode::smartForgotten(), options), ScanCancelled);
    // Uses new options, because the old ones still point to the raised flag and would end in
    // ScanCancelled. The checked scan throws for a missing folder, whereas scanDownloads() returns
    // an empty list.
    EXPECT_THROW(StaleAssetsScanner::scanSmartDownloadsChecked(d.folder.file("missing"),
                                                               DownloadScanMode::smartForgotten(), now, d.options()),
                 SystemError);
    EXPECT_TRUE(StaleAssetsScanner::scanDownloads(d.folder.file("missing"), distantFuture).empty());
    TempFolder empty;
    const auto none = StaleAssetsScanner::scanSmartDownloadsChecked(empty.path(), DownloadScanMode::smartForgotten(),
                                                                    now, d.options());
    EXPECT_EQ(none.totalDirectoryFilesCount, 0);
    EXPECT_TRUE(none.candidates.empty());
}

TEST(DownloadsScan, FurrowPrintsScoredItems)
{
    // The two XDG variables set below point into this home, so furrow does not pick up the
    // settings or data of the user running the test.
    TempFolder home, downloads;
    downloads.write("Report.pdf", "r");
    downloads.write("Report (2).pdf", "r");
    downloads.write("movie.crdownload", "m");
    QProcess process;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", home.file("data"));
    environment.insert("XDG_CONFIG_HOME", home.file("config"));
    process.setProcessEnvironment(environment);
    process.start(furrowPath(), {"downloads", "--all", downloads.path()});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const auto report = nlohmann::json::parse(process.readAllStandardOutput().toStdString());
    EXPECT_EQ(report["totalDirectoryFilesCount"], 2);
    ASSERT_EQ(report["candidates"].size(), 2u);
    // Both files have the same size and are equally new; the duplicate evidence gives the copy the
    // higher score and so the first place.
    EXPECT_EQ(report["candidates"][0]["name"], "Report (2).pdf");
    EXPECT_EQ(report["candidates"][0]["duplicateOfName"], "Report.pdf");
    // The JSON carries the display text of the reason, not the name of the enumerator.
    EXPECT_EQ(report["candidates"][0]["flagReasons"][0], "Duplicate / Superseded");
    EXPECT_EQ(report["candidates"][0]["summary"], "Copy of Report.pdf");

    // A finished QProcess can be started again and keeps its environment. A missing folder must
    // give exit code 1 and be named on the error output.
    process.start(furrowPath(), {"downloads", downloads.file("missing")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("missing"));
}

TEST(DownloadsScan, ThePrivateCollectionIsNeverExamined)
{
    Downloads d;
    d.add("visible.pdf", 40);
    QDir(d.folder.path()).mkdir("Vault");
    // One level down, where files are normally examined, as one-down.pdf shows above. Only the
    // privateCollection option keeps this one out, and out of the count as well.
    d.add("Vault/secret.pdf", 40);
    auto options = d.options();
    options.privateCollection = d.folder.file("Vault");
    const auto report = d.scan(DownloadScanMode::cutoff(distantFuture), options);
    EXPECT_EQ(report.totalDirectoryFilesCount, 1);
    EXPECT_FALSE(find(report.candidates, "secret.pdf"));
    // A Downloads folder inside the collection gives nothing at all.
    const auto inside = StaleAssetsScanner::scanSmartDownloadsChecked(d.folder.file("Vault"),
                                                                      DownloadScanMode::cutoff(distantFuture), now, options);
    // Unlike a missing folder, this is an empty report and not an exception.
    EXPECT_EQ(inside.totalDirectoryFilesCount, 0);
}

// A download's age counts from when it came into the folder, never from its
// modification date alone: a file made just now whose modification date was
// set 200 days back (as `touch -d` does) arrived now, and neither mode calls
// it old; one that also arrived 200 days ago is, unless it changed minutes ago.
TEST(DownloadsScan, AgeCountsFromArrivalNotTheModificationDate)
{
    struct Case {
        const char* name;
        std::optional<double> arrivedDaysAgo;  // none: the file's own birth and status-change times
        double modifiedDaysAgo;
        bool forgotten;      // listed by the smart mode
        bool olderThan180d;  // listed by the 180-day cutoff
    };
    // Arrival and modification are varied separately, and a file is listed only if both are old
    // enough. 5.0 / 1440 is five minutes in days.
    const Case cases[] = {
        {"touched.pdf", std::nullopt, 200, false, false},
        {"arrived-long-ago.pdf", 200, 200, true, true},
        {"arrived-long-ago-changed-now.pdf", 200, 5.0 / 1440, false, false},
        {"arrived-yesterday.pdf", 1, 200, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Downloads d;
        const QString path = d.add(QString::fromLatin1(c.name), c.modifiedDaysAgo);
        auto options = d.options();
        // add() has recorded an arrival equal to the modification date, so it must be replaced
        // here, or the callback removed so that the scanner turns to the file's own times.
        if (c.arrivedDaysAgo)
            d.arrived.insert(path, now - *c.arrivedDaysAgo * daySeconds);
        else
            options.dateExtractor = nullptr;
        const auto all = d.scan(DownloadScanMode::cutoff(distantFuture), options);
        ASSERT_EQ(all.candidates.size(), 1u);
        const StaleDownloadItem& item = all.candidates.front();
        ASSERT_TRUE(item.modificationDate);
        // The modification date was cut to whole seconds when it was set, which the two seconds of
        // tolerance cover.
        EXPECT_NEAR(*item.modificationDate, now - c.modifiedDaysAgo * daySeconds, 2);
        // A fresh file's arrival is the moment it was made (the scan's
        // reference moment was taken just before).
        EXPECT_NEAR(item.dateAdded, now - c.arrivedDaysAgo.value_or(0) * daySeconds, 120);
        EXPECT_EQ(!d.scan(DownloadScanMode::smartForgotten(), options).candidates.empty(), c.forgotten);
        // With 180 days, "arrived-yesterday.pdf" passes on its modification 200 days ago but fails
        // on its arrival, and "arrived-long-ago-changed-now.pdf" the other way round.
        EXPECT_EQ(!d.scan(DownloadScanMode::cutoff(now - 180 * daySeconds), options).candidates.empty(), c.olderThan180d);
    }
}
