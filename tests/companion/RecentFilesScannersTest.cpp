// The recent-file scanners over folders made in a temporary folder (dates
// set with setFileTime), and over a scripted provider where the listing
// order or the number of attribute reads matters.
#include "shelf/RecentFilesScanners.h"
#include "Platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

namespace {

constexpr qint64 day = 86400;

// Home with Downloads, Desktop and Pictures; files dated `age` seconds ago.
struct Folders {
    // Creates the three standard folders but no Screenshots folder inside Pictures. Cases that
    // need one make it, and cases about a missing folder remove theirs.
    Folders()
    {
        folders.home = dir.path();
        folders.downloads = dir.file(QStringLiteral("Downloads"));
        folders.desktop = dir.file(QStringLiteral("Desktop"));
        folders.pictures = dir.file(QStringLiteral("Pictures"));
        for (const QString& path : {folders.downloads, folders.desktop, folders.pictures}) QDir().mkpath(path);
    }
    // A larger age means an older file, and a negative age dates it in the future. The content is
    // a single byte, which the size check in ItemsCarryTheirFacts relies on.
    QString file(const QString& folder, const QString& name, qint64 age = 60) const
    {
        const QString path = folder + QLatin1Char('/') + name;
        // Makes the parent too, so a case can write into a folder that does not exist yet, such as
        // Pictures/Screenshots.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("x");
        file.flush();  // so the close writes nothing that would move the date
        // setFileTime works only on an open file, so it has to run before the destructor closes
        // it.
        file.setFileTime(now.addSecs(-age), QFileDevice::FileModificationTime);
        return path;
    }
    TempFolder dir;
    RecentFolders folders;
    // Read once per fixture, so all ages count back from the same instant and the order of the
    // files does not depend on how long it takes to create them.
    QDateTime now = QDateTime::currentDateTimeUtc();
};

// Keeps the scanner's order, so comparing names also checks the sorting. It needs only a name
// member and therefore serves the download and the picture items alike.
template <typename Item>
QStringList names(const QList<Item>& items)
{
    QStringList result;
    for (const Item& item : items) result << item.name;
    return result;
}

// A case sets up its own files and returns names, not items, so it can join the results of two
// scanners into one expected list.
struct ScanCase {
    const char* name;
    std::function<QStringList(Folders&)> run;
    QStringList expected;
};

TEST(RecentFilesScannersTest, EdgeCasesOnDisk)
{
    // The cases capture this by reference, so it has to stay declared ahead of them.
    const RecentFileProvider live = RecentFileProvider::live();
    const std::vector<ScanCase> cases{
        {"partial downloads are skipped in any letter case",
         [&](Folders& f) {
             // The partial files are the newest two, so they would head the list if they were let
             // through. Upper-case PART checks that the comparison ignores case.
             f.file(f.folders.downloads, "setup.crdownload", 10);
             f.file(f.folders.downloads, "movie.PART", 20);
             f.file(f.folders.downloads, "report.pdf", 30);
             return names(RecentDownloadsScanner::fetch(3, f.folders, live));
         },
         {"report.pdf"}},
        {"folders, bundles, hidden files and links are never downloads",
         [&](Folders& f) {
             QDir().mkpath(f.folders.downloads + "/Sub");
             QDir().mkpath(f.folders.downloads + "/Tool.app");
             f.file(f.folders.downloads, ".hidden.pdf", 5);
             const QString real = f.file(f.folders.downloads, "real.pdf", 50);
             // The link points to a file that is itself listed, so following links would show the
             // same download twice.
             QFile::link(real, f.folders.downloads + "/link.pdf");
             return names(RecentDownloadsScanner::fetch(4, f.folders, live));
         },
         {"real.pdf"}},
        {"a download without an extension is listed",
         [&](Folders& f) {
             f.file(f.folders.downloads, "LICENSE", 10);
             return names(RecentDownloadsScanner::fetch(3, f.folders, live));
         },
         {"LICENSE"}},
        {"a file without an extension is never a screenshot or a picture",
         [&](Folders& f) {
             f.file(f.folders.desktop, "Screenshot", 10);
             f.file(f.folders.pictures, "picture", 10);
             // Both results are joined, so the empty expectation fails if either scanner lets its
             // file through.
             return names(RecentScreenshotsScanner::fetch(3, f.folders.desktop, f.folders, live))
                  + names(RecentImagesScanner::fetch(3, f.folders, live));
         },
         {}},
        {"screenshots older than seven days are left out; future dates stay",
         [&](Folders& f) {
             // The limit is seven days: 8 * day falls outside and 6 * day inside. The negative age
             // puts the third file an hour ahead; there is no upper bound, so it stays and sorts
             // first as the newest.
             f.file(f.folders.desktop, "Screenshot eight.png", 8 * day);
             f.file(f.folders.desktop, "Screenshot six.png", 6 * day);
             f.file(f.folders.desktop, "Screenshot future.png", -3600);
             return names(RecentScreenshotsScanner::fetch(3, f.folders.desktop, f.folders, live));
         },
         {"Screenshot future.png", "Screenshot six.png"}},
        {"a picture the folder rules call a screenshot is not a picture",
         [&](Folders& f) {
             f.file(f.folders.pictures, "Screenshot from 2026-01-02 10-00-00.png", 10);
             f.file(f.folders.pictures, "cat.jpg", 20);
             return names(RecentImagesScanner::fetch(3, f.folders, live));
         },
         {"cat.jpg"}},
        {"'cleanshot' in the name makes a screenshot; a plain picture is none",
         [&](Folders& f) {
             // The name is written "CleanShot" and does not start with it, so the match must
             // ignore case and position.
             f.file(f.folders.desktop, "my CleanShot export.png", 10);
             f.file(f.folders.desktop, "holiday.png", 20);
             return names(RecentScreenshotsScanner::fetch(3, f.folders.desktop, f.folders, live));
         },
         {"my CleanShot export.png"}},
        {"the Desktop as the screenshot folder is scanned once",
         [&](Folders& f) {
             f.file(f.folders.desktop, "Screenshot a.png", 10);
             f.file(f.folders.desktop, "Screenshot b.png", 20);
             // The trailing slash makes this text differ from folders.desktop, so the two must be
             // recognised as one folder despite the spelling. Scanned twice, two files would give
             // four names, and the limit of 4 leaves room for that to show.
             return names(RecentScreenshotsScanner::fetch(4, f.folders.desktop + "/", f.folders, live));
         },
         {"Screenshot a.png", "Screenshot b.png"}},
        {"screenshots from the screenshot folder and the Desktop, newest first",
         [&](Folders& f) {
             // The older file is in the screenshot folder and the newer one on the Desktop, so the
             // merged list must be sorted by date across both folders, not joined folder by
             // folder.
             const QString shots = f.folders.pictures + "/Screenshots";
             f.file(shots, "Screenshot old.png", 300);
             f.file(f.folders.desktop, "Screenshot new.png", 10);
             return names(RecentScreenshotsScanner::fetch(4, shots, f.folders, live));
         },
         {"Screenshot new.png", "Screenshot old.png"}},
        {"a limit of 0 gives at most one item",
         [&](Folders& f) {
             f.file(f.folders.downloads, "a.pdf", 10);
             f.file(f.folders.downloads, "b.pdf", 20);
             // A limit below one is not taken as "none": the newest file still comes back. The
             // second file shows that it is not taken as "no limit" either.
             return names(RecentDownloadsScanner::fetch(0, f.folders, live));
         },
         {"a.pdf"}},
        {"a limit of 3 with two files gives two",
         [&](Folders& f) {
             f.file(f.folders.pictures, "a.webp", 10);
             f.file(f.folders.pictures, "b.avif", 20);
             return names(RecentImagesScanner::fetch(3, f.folders, live));
         },
         {"a.webp", "b.avif"}},
        {"a picture in Downloads is both a download and a picture",
         [&](Folders& f) {
             f.file(f.folders.downloads, "scan.jpeg", 10);
             // The picture scan covers Downloads as well as Pictures, and the two scanners do not
             // remove each other's files.
             return names(RecentDownloadsScanner::fetch(3, f.folders, live))
                  + names(RecentImagesScanner::fetch(3, f.folders, live));
         },
         {"scan.jpeg", "scan.jpeg"}},
        {"a missing Downloads folder gives nothing",
         [&](Folders& f) {
             // The fixture has already made this folder, so it must be removed to get the missing
             // case.
             QDir(f.folders.downloads).removeRecursively();
             return names(RecentDownloadsScanner::fetch(3, f.folders, live));
         },
         {}},
        {"a missing screenshot folder leaves the Desktop",
         [&](Folders& f) {
             f.file(f.folders.desktop, "Screenshot d.png", 10);
             // The path "gone" is only named, never created. One folder that cannot be listed must
             // not end the whole scan.
             return names(RecentScreenshotsScanner::fetch(3, f.dir.file("gone"), f.folders, live));
         },
         {"Screenshot d.png"}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        // New folders for each case, so files from one scan never appear in another.
        Folders folders;
        EXPECT_EQ(c.run(folders), c.expected);
    }
}

TEST(RecentFilesScannersTest, ItemsCarryTheirFacts)
{
    Folders f;
    const QString pdf = f.file(f.folders.downloads, "report.pdf", 100);
    f.file(f.folders.downloads, "mystery.qqqz", 200);
    const QList<RecentDownloadItem> downloads = RecentDownloadsScanner::fetch(3, f.folders, RecentFileProvider::live());
    // An assertion that stops the test, because the lines below index into the list.
    ASSERT_EQ(downloads.size(), 2);
    EXPECT_EQ(downloads[0].path, pdf);
    EXPECT_EQ(downloads[0].id(), pdf);
    EXPECT_EQ(downloads[0].size, 1);
    EXPECT_EQ(downloads[0].kind, FileKind::pdf);
    // File systems may store times more coarsely than the clock reads them, so a second of
    // difference is allowed.
    EXPECT_LE(std::abs(downloads[0].modified.secsTo(f.now.addSecs(-100))), 1);
    // A type the system cannot tell is a document.
    EXPECT_EQ(downloads[1].kind, FileKind::doc);

    f.file(f.folders.desktop, "Screenshot s.png", 10);
    const auto shots = RecentScreenshotsScanner::fetch(3, f.folders.desktop, f.folders, RecentFileProvider::live());
    ASSERT_EQ(shots.size(), 1);
    EXPECT_TRUE(shots[0].isScreenshot);
    EXPECT_EQ(shots[0].kind, FileKind::screenshot);
    f.file(f.folders.pictures, "dog.gif", 10);
    const auto images = RecentImagesScanner::fetch(3, f.folders, RecentFileProvider::live());
    // The earlier files are still there. The PDF and the unknown type are not pictures, and the
    // screenshot is not picked up, so only the GIF counts.
    ASSERT_EQ(images.size(), 1);
    EXPECT_FALSE(images[0].isScreenshot);
    EXPECT_EQ(images[0].kind, FileKind::image);
}

// A provider over a scripted listing that counts attribute reads.
struct Scripted {
    // A folder with no entry here is reported as unlistable (nullopt), which is different from a
    // folder with an empty list.
    QHash<QString, QStringList> listing;
    // Shared by all scripted files, so date sorting finds only ties and the listing order decides.
    QDateTime date = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    int attributeReads = 0;
    int screenshotTests = 0;
    // The callbacks capture this object, so a provider must not outlive it. The counters add up
    // over all providers made from it until the test resets them.
    RecentFileProvider provider()
    {
        RecentFileProvider files;
        files.list = [this](const QString& folder) -> std::optional<QStringList> {
            if (!listing.contains(folder)) return std::nullopt;
            return listing.value(folder);
        };
        files.attributes = [this](const QString&) {
            ++attributeReads;
            return std::optional<RecentFileAttributes>({true, date, 1});
        };
        files.isScreenshot = [this](const QString& path) {
            ++screenshotTests;
            // Case-sensitive on purpose for the counts below: "x.screenshot.jpg" does not match
            // here, so the scanner can accept it only by its own name rule.
            return path.contains(QLatin1String("Screen"));
        };
        files.kind = [](const QString&) { return std::optional<FileKind>(); };
        return files;
    }
};

// The scan results are ignored; the counts are the point. Reading attributes is needed only for
// entries that survive the name checks, so adding a read before those checks would fail here.
TEST(RecentFilesScannersTest, NamesAreJudgedBeforeAttributesAreRead)
{
    Scripted s;
    const RecentFolders folders{"/h", "/h/Downloads", "/h/Desktop", "/h/Pictures"};
    s.listing["/h/Downloads"] = {"a.part", "b.tmp", ".c.pdf", "d.pdf", "e.zip", "f.png"};
    s.listing["/h/Desktop"] = {"Screen 1.png", "notes.txt", "plain.png", "x.screenshot.jpg"};
    s.listing["/h/Pictures"] = {"Screen 2.png", "cat.heic", "doc.pdf"};

    RecentDownloadsScanner::fetch(3, folders, s.provider());
    // Of six names, .part, .tmp and the hidden file are dropped by name alone, which leaves three
    // reads.
    EXPECT_EQ(s.attributeReads, 3);  // d.pdf, e.zip, f.png

    // The same script serves all three scans, so the counts must start again from zero.
    s.attributeReads = s.screenshotTests = 0;
    // The scripted date is also passed as the current time. With the real clock, the seven-day
    // limit would make the outcome depend on the day the test runs. The empty argument before it
    // means no cancellation check.
    RecentScreenshotsScanner::fetch(3, "/h/Desktop", folders, s.provider(), {}, s.date);
    EXPECT_EQ(s.attributeReads, 2);   // "Screen 1.png" by the rules, "x.screenshot.jpg" by its name
    // "Screen 1.png" and "plain.png" are tested. "notes.txt" is not a picture and
    // "x.screenshot.jpg" already qualifies by name.
    EXPECT_EQ(s.screenshotTests, 2);  // only the pictures whose names do not already say so

    s.attributeReads = s.screenshotTests = 0;
    RecentImagesScanner::fetch(3, folders, s.provider());
    EXPECT_EQ(s.screenshotTests, 3);  // Screen 2.png, cat.heic, f.png
    // "Screen 2.png" was tested and ruled out before its attributes were needed, hence three tests
    // but only two reads.
    EXPECT_EQ(s.attributeReads, 2);   // cat.heic, f.png
}

TEST(RecentFilesScannersTest, EqualDatesKeepListingOrderAndCancellationEmpties)
{
    Scripted s;
    const RecentFolders folders{"/h", "/h/Downloads", "/h/Desktop", "/h/Pictures"};
    // Listed as b before a, so sorting ties by name would be noticed. Pictures come ahead of
    // Downloads in the result, which puts c.png last.
    s.listing["/h/Pictures"] = {"b.png", "a.png"};
    s.listing["/h/Downloads"] = {"c.png", "z.pdf"};
    EXPECT_EQ(names(RecentImagesScanner::fetch(4, folders, s.provider())), QStringList({"b.png", "a.png", "c.png"}));
    EXPECT_EQ(names(RecentDownloadsScanner::fetch(4, folders, s.provider())), QStringList({"c.png", "z.pdf"}));

    // Cancelled after the first entry: an empty list, not the items found so far.
    for (int allowed : {0, 1}) {
        SCOPED_TRACE(allowed);
        int asked = 0;
        // Says "cancelled" from the question after the allowed ones: with 0 at the first, with 1
        // at the second. Downloads lists only two entries, so the second round passes only if the
        // scanner asks again during the scan.
        const RecentScanCancelled cancelled = [&] { return ++asked > allowed; };
        EXPECT_TRUE(RecentImagesScanner::fetch(4, folders, s.provider(), cancelled).isEmpty());
        // The callback counts through a reference, so without this reset the second scan would be
        // cancelled at its first question in both rounds.
        asked = 0;
        EXPECT_TRUE(RecentDownloadsScanner::fetch(4, folders, s.provider(), cancelled).isEmpty());
    }
}

// System folders are refused together with everything below them, compared by whole path
// components: "/var/tmp/shots" is refused, while "/variable/shots" only shares the letters and is
// accepted. The home folder itself is refused with or without a trailing slash, as are its Library
// and Applications, but other folders below it are accepted.
TEST(RecentFilesScannersTest, ScreenshotFolderSafety)
{
    const QString home = QStringLiteral("/home/ann");
    const std::vector<std::pair<QString, bool>> cases{
        {"/", false},
        {home, false},
        {home + "/", false},
        {"/usr", false},
        {"/usr/share/shots", false},
        {"/etc", false},
        {"/var/tmp/shots", false},
        {"/opt/x", false},
        {home + "/Library/Screens", false},
        {home + "/Applications", false},
        {"", false},
        {"/variable/shots", true},
        {home + "/Pictures/Screenshots", true},
        {"/media/disk/Shots", true},
    };
    for (const auto& [path, safe] : cases)
        EXPECT_EQ(RecentScreenshotsScanner::isSafeFolder(path, home), safe) << path.toStdString();
}

TEST(RecentFilesScannersTest, ScreenshotFolderIsPicturesScreenshotsElseDesktop)
{
    Folders f;
    // Nothing has created Pictures/Screenshots yet, so the Desktop is the fallback.
    EXPECT_EQ(RecentScreenshotsScanner::screenshotDirectory(f.folders), f.folders.desktop);
    // A link that leads into a system folder is refused.
    QFile::link(QStringLiteral("/etc"), f.folders.pictures + "/Screenshots");
    // The link's own path lies below Pictures and would pass a check on the text alone, so the
    // check has to look at where it leads.
    EXPECT_EQ(RecentScreenshotsScanner::screenshotDirectory(f.folders), f.folders.desktop);
    // Removes the link itself, not its target. It has to go first, because mkpath would find the
    // linked folder already there and create nothing.
    QFile::remove(f.folders.pictures + "/Screenshots");
    QDir().mkpath(f.folders.pictures + "/Screenshots");
    // The accepted folder is returned with links resolved. The temporary folder may itself sit
    // behind a link, so the expected path is resolved in the same way.
    EXPECT_EQ(RecentScreenshotsScanner::screenshotDirectory(f.folders),
              QFileInfo(f.folders.pictures + "/Screenshots").canonicalFilePath());
}

} // namespace
