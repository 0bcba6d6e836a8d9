/*
 * Checks the text rules for paths in PathText, and then how FileSystem treats dangling links and
 * makes nested folders. The splitting and standardizing cases are tables of text that need no such
 * files on disk. Relative paths do depend on the process's working directory, so that test changes
 * it for a while and puts it back.
 */
#include "Platform/FileSystem.h"
#include "Platform/PathText.h"
#include "Platform/SystemError.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <unistd.h>

TEST(PathText, ExtensionLastComponentAndStemFollowOneRule) {
    struct Case {
        const char* path;
        const char* last;
        const char* extension;
        const char* stem;
    };
    // A dot starts an extension only with something on both sides of it within the last component.
    // In archive.tar.gz the last dot decides, giving "gz" and "archive.tar". Slashes at the end
    // are dropped first, except that "/" stays itself.
    const Case cases[] = {
        {"/home/u/report.pdf", "report.pdf", "pdf", "report"},
        {"report", "report", "", "report"},
        {"/home/u/.bashrc", ".bashrc", "", ".bashrc"},          // a hidden name, not an extension
        {"/home/u/.config.json", ".config.json", "json", ".config"},
        {"/home/u/notes.", "notes.", "", "notes."},             // a trailing dot starts no extension
        {"/home/u/archive.tar.gz", "archive.tar.gz", "gz", "archive.tar"},
        {"/home/u/Photo.JPG", "Photo.JPG", "JPG", "Photo"},     // case as written
        {"/home/u.d/README", "README", "", "README"},           // a dot in a folder is not the file's
        {"/home/u/folder/", "folder", "", "folder"},
        {"/home/u//deep//", "deep", "", "deep"},
        {"..", "..", "", ".."},
        {"/", "/", "", "/"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PathText::lastComponent(QString::fromUtf8(c.path)), QString::fromUtf8(c.last));
        EXPECT_EQ(PathText::extensionOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.extension));
        EXPECT_EQ(PathText::stemOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.stem));
    }
}

// The extension that says a file's type: lower case, white space at the end
// of the name left out; renaming keeps extensionOf's form as written.
TEST(PathText, TypeExtensionIgnoresWhiteSpaceAtTheEnd) {
    // White space goes before the dot is looked for: "notes. " becomes "notes.", whose final dot
    // starts no extension, and ".bashrc " becomes a plain hidden name.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/report.pdf ", "pdf"},  {"/home/u/name.txt  ", "txt"}, {"/home/u/Notes.MD\t", "md"},
        {"/home/u/Photo.JPG", "jpg"},     {"/home/u/report", ""},         {"/home/u/notes. ", ""},
        {"/home/u/.bashrc ", ""},         {"/home/u/a.tar.gz ", "gz"},
    };
    for (const auto& [path, extension] : cases)
        EXPECT_EQ(PathText::typeExtensionOf(QString::fromUtf8(path)), QString::fromUtf8(extension)) << path;
    // Here the space stays part of the extension, so the two functions cannot stand in for each
    // other.
    EXPECT_EQ(PathText::extensionOf(QStringLiteral("/home/u/report.pdf ")), QStringLiteral("pdf "));
}

TEST(PathText, StandardizedTakesRelativePathsFromTheWorkingDirectory) {
    TempFolder folder;
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    // Read back instead of reusing folder.path(), so the expected texts match the working
    // directory as Qt reports it, even if the temporary path runs through a link.
    const QString here = QDir::currentPath();
    // ".." at the root stays at the root: in "/../../x/.." the first two change nothing, then x is
    // added and dropped, leaving "/". "..name" is an ordinary name, and empty input stays empty
    // instead of becoming the working directory.
    const std::pair<const char*, QString> cases[] = {
        {"./ff", here + "/ff"},
        {"ff/", here + "/ff"},
        {"a/../b/./c", here + "/b/c"},
        {"/abs//x/../y/", "/abs/y"},
        {"/", "/"},
        {"/../a", "/a"},
        {"/..", "/"},
        {"/../../x/..", "/"},
        {"//a//b/", "/a/b"},
        {"/..name/x", "/..name/x"},
        {"", ""},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(PathText::standardized(QString::fromUtf8(input)), expected) << input;
    // The working directory belongs to the whole process, so later tests would otherwise start in
    // a folder that is removed when this test ends.
    QDir::setCurrent(saved);
}

TEST(FileSystem, ExistsCountsDanglingLinksAndMakeFolderReportsWhatStoppedIt) {
    TempFolder folder;
    const QString link = folder.file("dangling");
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(link).constData()), 0);
    EXPECT_TRUE(FileSystem::exists(link));
    EXPECT_FALSE(FileSystem::exists(folder.file("absent")));

    FileSystem::makeFolder(folder.file("a/b/c"));
    EXPECT_TRUE(FileSystem::isDirectory(folder.file("a/b/c")));
    FileSystem::makeFolder(folder.file("a/b/c"));  // already there: fine
    const QString file = folder.write("plain", "x");
    // Caught by hand so the error code can be checked; ADD_FAILURE covers the case where nothing
    // is thrown. "plain" is a file, so making a folder below it must report ENOTDIR.
    try {
        FileSystem::makeFolder(file + "/below");
        ADD_FAILURE() << "a folder below a file was made";
    } catch (const SystemError& error) {
        EXPECT_EQ(error.code(), ENOTDIR);
    }
}
