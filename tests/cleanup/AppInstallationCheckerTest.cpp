/*
 * Checks how a downloaded file is matched to an installed application: a name and version are
 * guessed from the file name, then the name is looked up in a given list or in folders of desktop
 * entries. The installed version comes from the entry, and a separate test reads versions from a
 * made-up dpkg database. The rest covers peeking into zip archives, built in memory by the zip
 * helper, and reading the download address from a file attribute. Everything on disk lives in
 * temporary folders, so the machine's own applications play no part.
 */
#include "cleanup/AppInstallationChecker.h"
#include "Platform/FileAttributes.h"
#include "Platform/PackageVersions.h"
#include "support/TestSupport.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

namespace {

// A zip made by libarchive; names ending in "/" become folder entries.
QByteArray zip(const QList<std::pair<QString, QByteArray>>& entries, const QByteArray& comment = {})
{
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    // A fixed buffer that libarchive writes into directly, keeping the byte count in used. Both
    // must stay alive and in place until the archive is closed, and an archive larger than 4 MiB
    // does not fit.
    QByteArray out(4 * 1024 * 1024, '\0');
    size_t used = 0;
    archive_write_open_memory(a, out.data(), size_t(out.size()), &used);
    for (const auto& [name, data] : entries) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, name.toUtf8().constData());
        const bool folder = name.endsWith('/');
        archive_entry_set_filetype(e, folder ? AE_IFDIR : AE_IFREG);
        // The size goes into the entry before its header is written, and a folder has no data to
        // follow.
        archive_entry_set_size(e, folder ? 0 : data.size());
        archive_entry_set_perm(e, 0644);
        archive_write_header(a, e);
        if (!folder)
            archive_write_data(a, data.constData(), size_t(data.size()));
        archive_entry_free(e);
    }
    // Closing writes the central directory and the end record, so the count in used is final only
    // after this and the buffer can be trimmed only then.
    archive_write_close(a);
    archive_write_free(a);
    out.resize(qsizetype(used));
    if (!comment.isEmpty()) {
        // The end record is the last 22 bytes; its comment length sits at 20.
        out[out.size() - 2] = char(comment.size() & 0xFF);
        // The length is stored low byte first: a comment of 300 bytes gives 0x2C and then 0x01.
        // Both bytes are patched before the comment is appended, while they are still the last two
        // of the archive.
        out[out.size() - 1] = char(comment.size() >> 8);
        out += comment;
    }
    return out;
}

// A list entry with a made-up path; the checks against a list compare only names, so no such file
// has to exist.
ApplicationCatalog::AppEntry app(const QString& name, std::optional<QString> version = {})
{
    ApplicationCatalog::AppEntry entry;
    entry.name = name;
    entry.url = QStringLiteral("/nowhere/") + name + QStringLiteral(".desktop");
    entry.version = std::move(version);
    return entry;
}

} // namespace

TEST(AppInstallationChecker, GuessesNameAndVersionFromTheFileName)
{
    // An empty version means that none was found. In "Chatter-4.41.105-macOS.dmg" the extension
    // goes, the name ends at the dash before the digits, and the platform suffix stays with the
    // version. Digits joined straight to the name, as in "Grid0.80", belong to the name. A leading
    // V is dropped, and a file name that is all version, "1.2.3", serves as both. A single letter
    // keeps its case, while longer names get a capital.
    const struct {
        const char* file;
        const char* name;
        std::optional<QString> version;
    } cases[] = {
        {"Sketchpad 128.0.dmg", "Sketchpad", "128.0"},
        {"Notebook-darwin-universal.zip", "Notebook", {}},
        {"Chatter-4.41.105-macOS.dmg", "Chatter", "4.41.105-macOS"},
        {"Paint-Studio-30.2.3-macOS-Apple.dmg", "Paint Studio", "30.2.3-macOS-Apple"},
        {"tool-V2.17.0.pkg", "Tool", "2.17.0"},
        {"webbrowser.dmg", "Webbrowser", {}},
        {"Launcher_V1.80.0_arm64.dmg", "Launcher", "1.80.0_arm64"},
        {"meet.us-installer.pkg", "Meet.us", {}},
        {"Courier-desktop-mac-universal-7.20.0.dmg", "Courier desktop", "7.20.0"},
        {"Grid0.80.dmg", "Grid0.80", {}},
        {"app_installer_V2.1.0-dev.pkg", "App installer", "2.1.0-de"},
        {"1.2.3.zip", "1.2.3", "1.2.3"},
        {"x.dmg", "x", {}},
    };
    for (const auto& c : cases) {
        const auto guess = AppInstallationChecker::candidateAppName(QString::fromUtf8(c.file));
        EXPECT_EQ(guess.name, QString::fromUtf8(c.name)) << c.file;
        EXPECT_EQ(guess.version, c.version) << c.file;
    }
}

TEST(AppInstallationChecker, MatchesNamesAndComparesVersions)
{
    // Case is ignored, and one name may begin the other, in either order, if it ends at a word
    // boundary: "Note" matches "Note (beta)" but not "Notebook". A name as short as "Go" has to
    // match in full, so "Go Tools" is refused despite the space.
    EXPECT_TRUE(AppInstallationChecker::namesMatch("Meet", "meet.us"));
    EXPECT_TRUE(AppInstallationChecker::namesMatch("Paint Studio", "Paint"));
    EXPECT_TRUE(AppInstallationChecker::namesMatch("Go", "go"));
    EXPECT_FALSE(AppInstallationChecker::namesMatch("Go", "Go Tools"));
    EXPECT_FALSE(AppInstallationChecker::namesMatch("Note", "Notebook"));
    EXPECT_TRUE(AppInstallationChecker::namesMatch("Note", "Note (beta)"));

    // Parts compare as numbers, so 1.10 is above 1.9 because 10 is above 9. Missing parts count as
    // zero, which makes 2.0 equal to 2.0.0 and an empty version equal to 0. Letters are passed
    // over but digits among them still count: "1.2.3-beta4" reads as 1.2.3.4.
    const struct {
        const char* a;
        const char* b;
        int result;
    } versions[] = {
        {"1.10", "1.9", 1}, {"2.0", "2.0.0", 0}, {"", "0", 0}, {"1.2.3-beta4", "1.2.3.4", 0},
        {"4.41.105-macOS", "4.41.105", 0}, {"1.2", "1.10", -1}, {"99999999999999999999999.1", "1", 0},
    };
    for (const auto& v : versions)
        EXPECT_EQ(AppInstallationChecker::compareVersions(v.a, v.b), v.result) << v.a << " vs " << v.b;
}

TEST(AppInstallationChecker, ChecksAgainstACatalogueList)
{
    // With no folders to search, a match can come only from the list passed in.
    const AppInstallationChecker checker(QStringList{});
    // An exact match anywhere wins over an earlier prefix match.
    const QList apps{app("Paint Studio Pro"), app("Paint Studio", "30.1"), app("meet.us")};
    const auto paint = checker.checkInstallation("/dl/Paint-Studio-30.2.3-macOS-Apple.dmg", apps);
    // The fields are the installed flag, name, path, installed version and the version from the
    // file name. An older installed version, 30.1 here against 30.2.3, still counts as installed;
    // judging the difference is left to the caller.
    EXPECT_EQ(paint, (AppInstallationStatus{true, "Paint Studio", "/nowhere/Paint Studio.desktop", "30.1",
                                            "30.2.3-macOS-Apple"}));
    const auto meet = checker.checkInstallation("/dl/meet-installer.pkg", apps);
    EXPECT_TRUE(meet.isInstalled);
    // The guess was "Meet", but a match reports the name as the list has it.
    EXPECT_EQ(meet.appName, "meet.us");
    EXPECT_EQ(meet.installedVersion, std::nullopt);
    const auto missing = checker.checkInstallation("/dl/Sketchpad 128.0.dmg", apps);
    // Without a match the guessed name and version are still reported, and the path and installed
    // version stay empty.
    EXPECT_EQ(missing, (AppInstallationStatus{false, "Sketchpad", {}, {}, "128.0"}));
}

TEST(AppInstallationChecker, LooksInTheApplicationFoldersWithoutAList)
{
    TempFolder user, system;
    // The file is called "editor" while the guess will be "Text editor", so only reading the Name
    // line can find it.
    user.write("editor.desktop", "[Desktop Entry]\nType=Application\nName=Text Editor\nX-AppVersion=3.4\n");
    system.write("org.example.Sketchpad.desktop", "[Desktop Entry]\nType=Application\nName=Sketchpad Studio\n");
    system.write("chatter.desktop", "[Desktop Entry]\nType=Application\nName=Chatter\n");
    const AppInstallationChecker checker({user.path(), system.path()});

    // The entry named after the guessed name is found before any listing.
    const auto chatter = checker.checkInstallation("/dl/Chatter-4.41.105-macOS.dmg");
    EXPECT_TRUE(chatter.isInstalled);
    EXPECT_EQ(chatter.appName, "Chatter");
    EXPECT_EQ(chatter.appURL, system.file("chatter.desktop"));
    // Found by its shown name, with the version the entry states.
    const auto editor = checker.checkInstallation("/dl/text-editor-3.5.zip");
    // 3.4 comes from the entry's X-AppVersion and 3.5 from the download's name.
    EXPECT_EQ(editor, (AppInstallationStatus{true, "Text Editor", user.file("editor.desktop"), "3.4", "3.5"}));
    // No entry is named exactly "Sketchpad"; it is found as the beginning of "Sketchpad Studio".
    const auto sketch = checker.checkInstallation("/dl/Sketchpad 128.0.dmg");
    EXPECT_TRUE(sketch.isInstalled);
    EXPECT_EQ(sketch.appName, "Sketchpad Studio");
    EXPECT_FALSE(checker.checkInstallation("/dl/Unknown-1.0.dmg").isInstalled);
    EXPECT_EQ(checker.checkInstallation("/dl/Unknown-1.0.dmg").appName, "Unknown");
}

TEST(AppInstallationChecker, PackageVersionsComeFromTheInstalledPackages)
{
    TempFolder dpkg;
    // Three paragraphs divided by blank lines, as dpkg keeps them. "gone" has been removed with
    // only its configuration left, yet it still has a version and a file list.
    dpkg.write("status", "Package: sketch\nStatus: install ok installed\nArchitecture: amd64\nVersion: 2:1.4-3\n"
                         "Description: a\n long text\n\nPackage: gone\nStatus: deinstall ok config-files\n"
                         "Version: 9\n\nPackage: chat\nStatus: install ok installed\nVersion: 4.2\n");
    // The list's name carries the architecture after a colon, which has to be taken off to find
    // the "sketch" paragraph.
    dpkg.write("info/sketch:amd64.list", "/.\n/usr\n/usr/share/applications/sketch.desktop\n");
    dpkg.write("info/gone.list", "/usr/share/applications/gone.desktop\n");
    dpkg.write("info/chat.list", "/usr/share/applications/chat.desktop\n");
    PackageVersions versions(dpkg.path());
    // The version is returned as written, with the epoch "2:" and the revision "-3".
    EXPECT_EQ(versions.versionOwning("/usr/share/applications/sketch.desktop"), "2:1.4-3");
    EXPECT_EQ(versions.versionOwning("/usr/share/applications/chat.desktop"), "4.2");
    // The path is in a list and the paragraph has version 9, but the package is no longer
    // installed, so it gives no version.
    EXPECT_EQ(versions.versionOwning("/usr/share/applications/gone.desktop"), std::nullopt);
    EXPECT_EQ(versions.versionOwning("/elsewhere"), std::nullopt);
    // A missing database gives no version and raises no error, as on systems without dpkg.
    EXPECT_EQ(PackageVersions("/no/such/folder").versionOwning("/usr"), std::nullopt);
}

TEST(AppInstallationChecker, PeeksIntoZipArchives)
{
    TempFolder folder;
    QList<std::pair<QString, QByteArray>> twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.append({QStringLiteral("Tool/file%1.txt").arg(i), QByteArray(i * 10, 'a')});
    const auto peeked = AppInstallationChecker::peekZipArchive(folder.write("tool.zip", zip(twelve)), 5);
    ASSERT_TRUE(peeked);
    EXPECT_EQ(peeked->totalFiles, 12);
    // Names lose their folder part and stop at the limit of 5, while the totals cover all entries:
    // 10 + 20 + ... + 120 = 780 bytes.
    EXPECT_EQ(peeked->topFileNames, (QStringList{"file1.txt", "file2.txt", "file3.txt", "file4.txt", "file5.txt"}));
    EXPECT_EQ(peeked->totalUncompressedSize, 780);

    // Folder entries are counted and summed but not named.
    const auto foldersFirst = AppInstallationChecker::peekZipArchive(
        folder.write("f.ZIP", zip({{"Top/", {}}, {"Top/Inner/", {}}, {"Top/Inner/a.bin", "abc"}})), 5);
    ASSERT_TRUE(foldersFirst);
    EXPECT_EQ(foldersFirst->topFileNames, QStringList{"a.bin"});
    EXPECT_EQ(foldersFirst->totalFiles, 3);
    EXPECT_EQ(foldersFirst->totalUncompressedSize, 3);

    // An end record inside the comment is the one used: it claims 7 entries
    // and a directory at offset 0 where no central record starts.
    QByteArray fake("PK\x05\x06", 4);
    // After the signature come two zero disk numbers, the entry count 7 twice, a directory size of
    // 16, offset 0 and comment length 0. The explicit lengths are needed because the bytes contain
    // zeros, at which a plain C string would end.
    fake += QByteArray("\0\0\0\0\x07\0\x07\0\x10\0\0\0\0\0\0\0\0\0", 18);
    // The search goes from the end of the data and meets the planted record before the real one.
    // The four bytes of "tail" behind it do not rule it out, although its own comment length is 0.
    const auto commented = AppInstallationChecker::peekZipData(zip({{"a.txt", "hello"}}, "note " + fake + "tail"), 5);
    ASSERT_TRUE(commented);
    EXPECT_EQ(commented->totalFiles, 7);
    EXPECT_TRUE(commented->topFileNames.isEmpty());

    // Only an end record (22 bytes), another extension, garbage, no file.
    EXPECT_FALSE(AppInstallationChecker::peekZipArchive(folder.write("empty.zip", zip({})), 5));
    EXPECT_EQ(zip({}).size(), 22);
    // The bytes are a valid zip, so the extension alone turns it away. The check ignores case,
    // since "f.ZIP" was accepted above.
    EXPECT_FALSE(AppInstallationChecker::peekZipArchive(folder.write("tool.tar", zip(twelve)), 5));
    EXPECT_FALSE(AppInstallationChecker::peekZipArchive(folder.write("junk.zip", QByteArray(5000, 'x')), 5));
    EXPECT_FALSE(AppInstallationChecker::peekZipArchive(folder.file("missing.zip"), 5));
}

TEST(AppInstallationChecker, DownloadSourceIsTheFirstOrigin)
{
    TempFolder folder;
    const auto file = folder.write("a.zip", "x");
    EXPECT_EQ(AppInstallationChecker::fetchDownloadSource(file), std::nullopt);
    // Zero means the attribute was stored. Where the file system has no user attributes the rest
    // cannot be tested, but the empty answer above has been checked by then.
    if (FileAttributes::write(file, "user.xdg.origin.url", "https://example.org/a.zip") != 0)
        GTEST_SKIP() << "no user attributes here";
    EXPECT_EQ(AppInstallationChecker::fetchDownloadSource(file), "https://example.org/a.zip");
}
