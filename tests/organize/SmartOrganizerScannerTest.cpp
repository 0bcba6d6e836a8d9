// Organizer scans on temporary folders: what moves, what stays and why,
// which sidecars travel, collision-free targets, the source recipe's
// folders, plan order, and plans that meet a folder changed after the scan.
#include "Platform/NotificationCenter.h"
#include "Platform/SystemError.h"
#include "index/SafeSpecManager.h"
#include "organize/OrganizerError.h"
#include "organize/OrganizerFolderRules.h"
#include "organize/SmartOrganizerEngine.h"
#include "organize/OrganizerTargets.h"
#include "organize/SmartOrganizerScanner.h"
#include "support/TestSupport.h"
#include "../extract/Fixtures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QUrl>
#include <exiv2/exiv2.hpp>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Reason = OrganizerSkippedItem::Reason;

// Fills only the three fields the scans here depend on; anything else in the source keeps its
// default.
DiscoveredSource sourceNamed(const QString& id, const QString& title, bool isOther = false) {
    DiscoveredSource source;
    source.id = id;
    source.title = title;
    source.isOther = isOther;
    return source;
}

// Shared ground for the scan tests: a scanner fixed to UTC and US English, so month names and day
// limits don't depend on the machine, and a fresh temporary root. The resolver reads `titles` when
// it is called, so a test may fill the map at any point before it scans.
class OrganizerScanTest : public ::testing::Test {
protected:
    // Sources come from the first word of the file name: "gh-1.zip" is from
    // the source "gh"; the titles are set per test.
    SmartOrganizerScanner scanner{Calendar(QStringLiteral("UTC"), QStringLiteral("en_US")),
                                  [this](const QString& path) {
                                      // The last path part is cut at its first dash:
                                      // ".../gh-1.zip" gives "gh-1.zip", then "gh". A name without
                                      // a dash is its own id, so "unknown0.zip" finds no title and
                                      // falls to the other source.
                                      const QString id = path.section('/', -1).section('-', 0, 0);
                                      return titles.contains(id) ? sourceNamed(id, titles.value(id))
                                                                 : DiscoveredSource::other();
                                  }};
    QHash<QString, QString> titles;
    TempFolder root;

    OrganizerPlan scan(OrganizerRecipe recipe = OrganizerRecipe::categoryTidy) { return scanner.scan(root.path(), recipe); }
    // The extra one drops the slash after the root, so the path must lie below the root:
    // "<root>/Documents/a.pdf" becomes "Documents/a.pdf".
    QString rel(const QString& path) const { return path.mid(root.path().size() + 1); }
    // Keeps the plan's own order, so comparing the result with a list also checks the sorting.
    QStringList targets(const OrganizerPlan& plan) const {
        QStringList made;
        for (const auto& action : plan.actions)
            made.append(rel(action.targetURL));
        return made;
    }
    // Writes each item as name and reason number, such as "Sub=0". The expected lists therefore
    // rest on the enumerator values of Reason: in these tests 0 is a plain folder, 1 a bundle, 2 a
    // file held back by an ambiguous sidecar, and 3 a sidecar without a partner. Reordering that
    // enum breaks them.
    QStringList skipped(const OrganizerPlan& plan) const {
        QStringList made;
        for (const auto& item : plan.skipped)
            made.append(rel(item.url) + "=" + QString::number(int(item.reason)));
        return made;
    }
};

TEST_F(OrganizerScanTest, EmptyFolderGivesAnEmptyPlan) {
    const auto plan = scan();
    EXPECT_EQ(plan.rootDirectory, root.path());
    EXPECT_TRUE(plan.actions.isEmpty());
    EXPECT_TRUE(plan.ambiguousSidecars.isEmpty());
    EXPECT_TRUE(plan.skipped.isEmpty());
}

TEST_F(OrganizerScanTest, WhatStaysAndWhy) {
    // The two dot files, Package.swift and node_modules must appear in neither list: they are left
    // alone without being reported, unlike the folders and bundles below.
    root.write(".DS_Store", "x");
    root.write(".hidden.txt", "x");
    root.write("Package.swift", "x");
    root.write("node_modules/a.js", "x");
    root.write("Sub/inner.txt", "x");
    root.write("Tools.app/Contents/x", "x");
    root.write("Library.photoslibrary/db", "x");
    // A regular file, not a directory, yet it is reported with reason 1 like the real bundles, so
    // the extension alone is enough.
    root.write("plugin.bundle", "a file with a bundle's extension");
    // Created before "Sub 2" but expected after it: numbers within names compare by value, where
    // plain text order would put "10" before "2".
    root.write("Sub 10/x", "x");
    root.write("Sub 2/x", "x");
    root.write("report.pdf", "r");
    const auto plan = scan();
    // Items are grouped by reason first, then sorted by name with case ignored, which is why
    // "plugin.bundle" stands between "Library" and "Tools".
    EXPECT_EQ(skipped(plan), (QStringList{"Sub=0", "Sub 2=0", "Sub 10=0", "Library.photoslibrary=1",
                                          "plugin.bundle=1", "Tools.app=1"}));
    EXPECT_EQ(targets(plan), QStringList{"Documents/report.pdf"});
    const auto& action = plan.actions.first();
    EXPECT_TRUE(action.isSelected);
    EXPECT_EQ(action.category, "Documents");
    // The file has not changed since the scan, so a fingerprint taken now must equal the one
    // stored in the plan.
    EXPECT_EQ(action.sourceFingerprint, OrganizerFileFingerprint::capture(root.file("report.pdf")));
}

TEST_F(OrganizerScanTest, SidecarsTravelWithTheirFile) {
    root.write("IMG_0001.JPG", "p");
    root.write("IMG_0001.xmp", "m");
    root.write("song.mov", "v");
    root.write("song.lrc", "l");
    root.write("notes.xml", "n");
    // The pair differs in case in the base name as well as the extension, so finding "clip.srt"
    // for "Clip.MOV" needs a match that ignores case.
    root.write("Clip.MOV", "c");
    root.write("clip.srt", "s");
    const auto plan = scan();
    // Keyed by source name so that the checks below don't depend on the order of the plan.
    QHash<QString, QStringList> sidecars;
    for (const auto& action : plan.actions) {
        QStringList names;
        for (const QString& sidecar : action.sidecarURLs)
            names.append(rel(sidecar));
        sidecars.insert(rel(action.sourceURL), names);
    }
    EXPECT_EQ(sidecars.value("IMG_0001.JPG"), QStringList{"IMG_0001.xmp"});
    EXPECT_EQ(sidecars.value("song.mov"), QStringList{"song.lrc"});
    EXPECT_EQ(sidecars.value("Clip.MOV"), QStringList{"clip.srt"});
    EXPECT_EQ(skipped(plan), QStringList{"notes.xml=3"});
    // Sidecar fingerprints are keyed by the sidecar's standardised path.
    const auto photo = std::find_if(plan.actions.begin(), plan.actions.end(),
                                    [&](const auto& a) { return a.sourceURL == root.file("IMG_0001.JPG"); });
    EXPECT_EQ(photo->sidecarFingerprints.value(SafeSpecManager::standardized(root.file("IMG_0001.xmp"))),
              *OrganizerFileFingerprint::capture(root.file("IMG_0001.xmp")));
}

TEST_F(OrganizerScanTest, SidecarOwnedByFilesBoundForDifferentFoldersStays) {
    // The video and the sound file go to different folders, and the subtitles could follow either
    // one. Moving any of the three would split the set, so all of them stay with reason 2 and are
    // also listed as one group under the shared base name.
    root.write("clip.mov", "v");
    root.write("clip.wav", "a");
    root.write("clip.srt", "s");
    auto plan = scan();
    EXPECT_TRUE(plan.actions.isEmpty());
    EXPECT_EQ(skipped(plan), (QStringList{"clip.mov=2", "clip.srt=2", "clip.wav=2"}));
    ASSERT_EQ(plan.ambiguousSidecars.size(), 1);
    EXPECT_EQ(plan.ambiguousSidecars.first(),
              (AmbiguousSidecarGroup{"clip", {root.file("clip.srt")}, {root.file("clip.mov"), root.file("clip.wav")}}));

    // Two videos bound for one folder: the subtitles go with the first by name.
    QFile::remove(root.file("clip.wav"));
    // Both owners now share a folder, so nothing is ambiguous. "clip.mov" sorts before "clip.mp4"
    // and takes the subtitles; the second video moves without a sidecar, and nothing is skipped.
    root.write("clip.mp4", "v2");
    plan = scan();
    ASSERT_EQ(plan.actions.size(), 2);
    EXPECT_EQ(rel(plan.actions[0].sourceURL), "clip.mov");
    EXPECT_EQ(plan.actions[0].sidecarURLs, QStringList{root.file("clip.srt")});
    EXPECT_TRUE(plan.actions[1].sidecarURLs.isEmpty());
    EXPECT_TRUE(plan.skipped.isEmpty());
}

TEST_F(OrganizerScanTest, TargetsAvoidDiskAndPlan) {
    // The name is already taken on disk, so the newcomer gets a number before its extension,
    // "photo (1).jpg". A name with no extension, like "archive", gets it at the end.
    root.write("Images/photo.jpg", "old");
    root.write("photo.jpg", "new");
    root.write("Other Files/archive", "old");
    root.write("archive", "new");
    auto plan = scan();
    EXPECT_EQ(targets(plan), (QStringList{"Images/photo (1).jpg", "Other Files/archive (1)"}));

    // The sidecar's target must be free too.
    root.write("photo.xmp", "m");
    // "photo (1).jpg" is still free, but its sidecar would land on this file. A file and its
    // sidecars share one number, so the whole set moves on to (2).
    root.write("Images/photo (1).xmp", "old m");
    plan = scan();
    EXPECT_EQ(targets(plan), (QStringList{"Images/photo (2).jpg", "Other Files/archive (1)"}));

    // A dangling link occupies its name too: a move onto it would fail.
    QDir().mkpath(root.file("Documents"));
    // QFile::exists follows links and reports false for one whose target is missing, so a check
    // for free names has to look at the link itself.
    ASSERT_TRUE(QFile::link(root.file("nowhere"), root.file("Documents/report.pdf")));
    root.write("report.pdf", "r");
    plan = scan();
    EXPECT_TRUE(targets(plan).contains("Documents/report (1).pdf"));

    // The "Docs" folder does not exist on disk, so this collision can come only from the set,
    // which stands for targets promised to earlier actions of the same plan.
    QSet<QString> allocated{root.file("Docs/a.txt")};
    EXPECT_EQ(OrganizerTargets::resolveCollision(root.file("a.txt"), root.file("Docs"), {}, allocated),
              root.file("Docs/a (1).txt"));
    // The target is free, so no number is added, but the sidecar takes the base name of its file:
    // "clip.srt" is claimed as "Clip.srt". The call adds that name to the set, which stops later
    // actions from choosing it.
    EXPECT_EQ(OrganizerTargets::resolveCollision(root.file("Clip.MOV"), root.file("Docs"), {root.file("clip.srt")},
                                                      allocated),
              root.file("Docs/Clip.MOV"));
    EXPECT_TRUE(allocated.contains(root.file("Docs/Clip.srt")));
}

TEST_F(OrganizerScanTest, NamesThatAreNotUtf8StayWhereTheyAre) {
    // Such a name cannot be given again as text, so the file is not planned.
    const QByteArray raw = QFile::encodeName(root.path()) + "/caf\xe9.txt";
    // Created through the system call because the name is raw bytes: 0xE9 followed by a dot is not
    // valid UTF-8, and a QString could not carry it unchanged. The assertion below stops the test
    // on a file system that refuses such names.
    const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    root.write("plain.txt", "p");
    const auto plan = scan();
    EXPECT_EQ(targets(plan), QStringList{"Documents/plain.txt"});
    EXPECT_TRUE(plan.skipped.isEmpty());
}

TEST_F(OrganizerScanTest, PlanOrder) {
    // The names mix cases and an accent on purpose. By code point "Zeta" would come before "b" and
    // "é" after both; the expected order has "été" between "b" and "Zeta". "B.md" precedes "b.txt"
    // because, with case ignored, "m" comes before "t".
    for (const char* name : {"b.txt", "Zeta.pdf", "a.PNG", "B.md", "c.zip", "\u00e9t\u00e9.txt"})
        root.write(QString::fromUtf8(name), "x");
    const auto plan = scan();
    // By folder in scalar order; inside one folder by name, case ignored.
    EXPECT_EQ(targets(plan), (QStringList{"Archives/c.zip", "Documents/B.md", "Documents/b.txt",
                                          "Documents/\u00e9t\u00e9.txt", "Documents/Zeta.pdf", "Images/a.PNG"}));
    // Each folder is named once, in plan order, although "Documents" has four actions.
    EXPECT_EQ(plan.targetFolderNames(), (QStringList{"Archives", "Documents", "Images"}));
}

TEST_F(OrganizerScanTest, SourceRecipeFolders) {
    titles = {{"gh", "GitHub"}, {"sl", "Slack"}, {"bad", ".."}, {"slash", "a/b: c"}};
    // Five files are enough for a source to get its own folder; the four from Slack below are not.
    // The ".." source also has five, so only its title can be what sends it to the shared folder.
    for (int i = 0; i < 5; ++i) {
        root.write(QStringLiteral("gh-%1.zip").arg(i), "x");
        root.write(QStringLiteral("bad-%1.zip").arg(i), "x");
        root.write(QStringLiteral("slash-%1.zip").arg(i), "x");
    }
    for (int i = 0; i < 4; ++i)
        root.write(QStringLiteral("sl-%1.zip").arg(i), "x");
    // Six files, more than any named source has, still earn no folder of their own, because they
    // resolve to the other source.
    for (int i = 0; i < 6; ++i)
        root.write(QStringLiteral("unknown%1.zip").arg(i), "x");
    const auto plan = scan(OrganizerRecipe::sourceOrigin);
    QMap<QString, QSet<QString>> categoriesByFolder;
    for (const auto& action : plan.actions)
        categoriesByFolder[action.folderName].insert(action.category);
    EXPECT_EQ(categoriesByFolder.value("GitHub"), QSet<QString>{"GitHub"});
    // The slash and the colon each become a dash in the folder name, since a slash would create a
    // nested folder. The category keeps the title as it was.
    EXPECT_EQ(categoriesByFolder.value("a-b- c"), QSet<QString>{"a/b: c"});
    // A title that would name the root's parent falls back; small and
    // unknown sources go to "Other Sources" with their own label.
    EXPECT_EQ(categoriesByFolder.value("Other Sources"), (QSet<QString>{"..", "Slack", "Other"}));
    // QMap sorts its keys by code point, so the lower-case "a-b- c" comes last.
    EXPECT_EQ(categoriesByFolder.keys(), (QStringList{"GitHub", "Other Sources", "a-b- c"}));
    for (const auto& action : plan.actions)
        EXPECT_TRUE(action.targetURL.startsWith(root.path() + "/" + action.folderName + "/"));
}

TEST_F(OrganizerScanTest, TimelineRecipeUsesTheFilesDate) {
    const QString file = root.write("clip.mov", "x");
    // The first entry is the access time, which is left as it is; the second sets the modification
    // time. This call cannot set a creation time.
    struct timespec times[2] = {{0, UTIME_OMIT}, {1'600'000'000, 0}};  // Sep 2020
    ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0);
    const Calendar calendar(QStringLiteral("UTC"), QStringLiteral("en_US"));
    const auto values = OrganizerResourceValues::read(file);
    ASSERT_TRUE(values);
    const auto plan = scan(OrganizerRecipe::timelineMonth);
    ASSERT_EQ(plan.actions.size(), 1);
    EXPECT_EQ(plan.actions[0].folderName, OrganizerFolderRules::timelineMonthFolderName(values, calendar, 0));
    EXPECT_EQ(plan.actions[0].category, "MOV");
    // The fixed month holds only where no creation date is reported for the file. Elsewhere the
    // check above still compares the folder with the rule's own answer for the same values.
    if (!values->creationDate) {
        EXPECT_EQ(plan.actions[0].folderName, "2020/09 - September");
    }
    EXPECT_TRUE(plan.actions[0].targetURL.startsWith(root.path() + "/" + plan.actions[0].folderName + "/"));
}

namespace {

// Changes the modification time only. Writing to the file afterwards sets it to the current time
// again, so call this last.
void setModified(const QString& path, std::time_t seconds) {
    struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

// A one-page PDF whose information dictionary states `creationDate`.
QByteArray pdfCreatedOn(const QByteArray& creationDate) {
    // The position in this list decides the object number: index 0 becomes object 1. The
    // references between the objects and the trailer's "/Info 4 0 R" rely on this order.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
        "<< /Title (Minutes) /CreationDate (" + creationDate + ") >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so it is the byte position where the object starts.
        // The header is 9 bytes long, so the first offset is 9.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table has one entry more than there are objects, because entry 0 heads the free list:
    // four objects give "0 5". Each entry must be exactly 20 bytes, hence the padding to ten
    // digits and the space before the newline.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R /Info 4 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace

// Copies born today, modified this year: each is filed under the date its
// contents carry (Exif, QuickTime and Matroska creation time, PDF creation
// date), and only a file that carries none under its file system's date.
TEST_F(OrganizerScanTest, TimelineRecipesFileByTheDateTheFileCarries) {
    constexpr std::time_t thisYear = 1'767'225'600;  // 2026-01-01
    // Maps each file name to the month folder it must get, and is filled as the files are made.
    // The folder name holds a slash, so "2019/06 - June" is a month folder inside a year folder.
    QMap<QString, QString> expected;
    {
        QImage picture(32, 24, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const QString photo = root.file("IMG_0001.jpg");
        ASSERT_TRUE(picture.save(photo));
        auto image = Exiv2::ImageFactory::open(photo.toStdString());
        image->readMetadata();
        // This is a copy: the new date reaches the file only after it is set on the image and the
        // metadata is written back.
        Exiv2::ExifData exif = image->exifData();
        exif["Exif.Photo.DateTimeOriginal"] = "2019:06:09 18:02:55";
        image->setExifData(exif);
        image->writeMetadata();
        expected.insert("IMG_0001.jpg", "2019/06 - June");
        ASSERT_TRUE(picture.save(root.file("no exif.jpg")));
        expected.insert("no exif.jpg", "2020/09 - September");
        setModified(root.file("no exif.jpg"), 1'600'000'000);
    }
    root.write("minutes.pdf", pdfCreatedOn("D:20170405093000Z"));
    expected.insert("minutes.pdf", "2017/04 - April");
    // Without ffmpeg the clips are missing from both the folder and the expected map, so the
    // comparison below still holds.
    if (Fixtures::haveFfmpeg()) {
        for (const QString& name : {QStringLiteral("clip.mov"), QStringLiteral("clip.mkv")}) {
            ASSERT_TRUE(Fixtures::ffmpeg({"-f", "lavfi", "-i", "color=c=blue:s=64x48:d=0.2", "-metadata",
                                          "creation_time=2018-02-03T10:00:00Z", root.file(name)}));
            expected.insert(name, "2018/02 - February");
        }
    }
    root.write("notes.txt", "x");
    setModified(root.file("notes.txt"), 1'600'000'000);
    expected.insert("notes.txt", "2020/09 - September");
    // Runs after all files are written, since writing renews the modification time. The two files
    // that carry no date are left out, or they would be filed under 2026 instead of 2020.
    for (const QString& name : expected.keys())
        if (name != "notes.txt" && name != "no exif.jpg")
            setModified(root.file(name), thisYear);

    QMap<QString, QString> found;
    for (const auto& action : scan(OrganizerRecipe::timelineMonth).actions)
        found.insert(action.sourceURL.section('/', -1), action.folderName);
    EXPECT_EQ(found, expected);
    // The year folder is the first four characters of the month folder: "2019/06 - June" gives
    // "2019".
    for (const auto& action : scan(OrganizerRecipe::timelineYear).actions)
        EXPECT_EQ(action.folderName, expected.value(action.sourceURL.section('/', -1)).left(4));

    // The reader the scan is given decides; a file it cannot date keeps its own.
    const SmartOrganizerScanner fixed(Calendar(QStringLiteral("UTC"), QStringLiteral("en_US")),
                                      [](const QString&) { return DiscoveredSource::other(); }, {},
                                      [](const QString& path) -> std::optional<double> {
                                          if (path.endsWith(".txt"))
                                              return 1'000'000'000.0;  // 2001-09-09
                                          // An empty result means that this reader has no date for
                                          // the file, which is not an error.
                                          return std::nullopt;
                                      });
    for (const auto& action : fixed.scan(root.path(), OrganizerRecipe::timelineMonth).actions) {
        if (action.sourceURL.endsWith("notes.txt")) {
            EXPECT_EQ(action.folderName, "2001/09 - September");
        }
    }
}

TEST_F(OrganizerScanTest, BadTargets) {
    try {
        scanner.scan("https://example.com/folder", OrganizerRecipe::categoryTidy);
        FAIL();
    } catch (const OrganizerError& error) {
        EXPECT_EQ(error.domain(), OrganizerError::organizerDomain);
        EXPECT_EQ(error.code(), 1);
        EXPECT_EQ(error.message(), QStringLiteral("Target must be a local file URL."));
    }
    // A folder that does not exist is a failure of the system call, so it arrives as SystemError
    // and not as OrganizerError.
    EXPECT_THROW(scanner.scan(root.file("missing"), OrganizerRecipe::categoryTidy), SystemError);
    root.write("a.txt", "x");
    // A file URL given as text is accepted just like a plain path.
    EXPECT_EQ(scanner.scan(QUrl::fromLocalFile(root.path()).toString(), OrganizerRecipe::categoryTidy).actions.size(), 1);
}

// Plans meeting a folder that changed between scan and run.
class OrganizerScanThenRunTest : public OrganizerScanTest {
protected:
    // The members are already built when this body runs, so the scratch folder exists by the time
    // its path is handed over.
    OrganizerScanThenRunTest() { safeSpec.setCustomScratchDirectory(scratch.path()); }

    // Maps each path below the root to a hash of its content, or to "dir" for a folder. Hidden and
    // system entries are included, so leftovers of a run show up as differences. Times and
    // permissions are not compared.
    QMap<QString, QByteArray> snapshot() const {
        QMap<QString, QByteArray> tree;
        QDirIterator it(root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QByteArray digest = "dir";
            if (it.fileInfo().isFile() && file.open(QIODevice::ReadOnly))
                digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
            tree.insert(rel(path), digest);
        }
        return tree;
    }

    // The order matters, as members are built from top to bottom: the engine takes the other four
    // kinds of member, so it comes last and is destroyed first. The support and scratch folders
    // are separate from the root and stay out of the snapshots.
    TempFolder support, scratch;
    NotificationCenter center;
    SafeSpecManager safeSpec{SafeSpecManager::systemClock, center};
    SmartOrganizerEngine engine{support.path(), safeSpec, center};
};

TEST_F(OrganizerScanThenRunTest, RunAndUndoGiveBackTheSameTreeAndBytes) {
    root.write("IMG_0001.JPG", "picture");
    root.write("IMG_0001.xmp", "metadata");
    root.write("Images/IMG_0001.JPG", "an older picture");
    root.write("clip.mov", "v");
    root.write("clip.wav", "a");
    root.write("clip.srt", "s");
    root.write("report.pdf", "r");
    root.write("Sub/keep.txt", "k");
    const auto before = snapshot();
    const auto plan = scan();
    const auto journal = engine.execute(plan);
    // The photo, its sidecar and the report make three pairs: a sidecar counts as a move of its
    // own. The three clip files stay because their subtitles are ambiguous.
    EXPECT_EQ(journal.movedPairs.size(), 3);
    EXPECT_TRUE(QFile::exists(root.file("Images/IMG_0001 (1).xmp")));
    EXPECT_TRUE(engine.undo(journal.id).isComplete());
    // Folders are part of the snapshot, so undo must also remove the "Documents" folder that the
    // run had to create.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(OrganizerScanThenRunTest, FileTouchedAfterTheScanStopsTheRunBeforeAnythingMoves) {
    root.write("a.pdf", "a");
    const QString late = root.write("z.pdf", "z");
    const auto plan = scan();
    // Appending changes the size as well as the time, so the fingerprint differs even where
    // timestamps are coarse. "z.pdf" sorts after "a.pdf", so the unchanged snapshot shows that the
    // earlier action did not move either.
    QFile file(late);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("more");
    file.close();
    const auto before = snapshot();
    try {
        engine.execute(plan);
        FAIL();
    } catch (const OrganizerError& error) {
        EXPECT_EQ(error.code(), 3);
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(engine.recentJournals().isEmpty());
}

TEST_F(OrganizerScanThenRunTest, TargetCreatedAfterTheScanRollsBackAndIsUntouched) {
    root.write("a.pdf", "a");
    root.write("b.pdf", "b");
    root.write("b.xmp", "not a sidecar of a pdf: every file owns it");
    const auto plan = scan();
    ASSERT_EQ(plan.actions.size(), 2);
    // Someone else's file appears where the sidecar will go.
    root.write("Documents/b.xmp", "someone else's");
    // Taken after the foreign file and its folder appear, so both must survive the rollback.
    const auto before = snapshot();
    try {
        engine.execute(plan);
        FAIL();
    } catch (const OrganizerError& error) {
        EXPECT_EQ(error.domain(), OrganizerError::fileDomain);
        // The source files still match their fingerprints, so the run ends with a file-exists
        // error and not with code 3 as in the test before.
        EXPECT_EQ(error.code(), OrganizerError::fileWriteFileExists);
    }
    EXPECT_EQ(snapshot(), before);
    QFile other(root.file("Documents/b.xmp"));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), "someone else's");
    EXPECT_TRUE(engine.recentJournals().isEmpty());
}

} // namespace
