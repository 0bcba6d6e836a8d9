/*
 * Pins the index's small text rules with tables of input and expected result: the names of kinds,
 * the kind a path suggests, the fingerprint of the options, typed extension lists, and the prompt
 * and code query forms. The tests create no files, as the rules here work on the text they are
 * given. Several results are compared letter for letter, so a changed space or letter in them
 * fails a test.
 */
#include "index/Model.h"
#include "index/NameSets.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

// fromText takes the exact raw word, so "Image" gives nothing. fromTitleOrRaw trims, ignores case
// and takes titles as well: "  Documents\n" becomes doc and "videos" becomes video. Text that fits
// neither, such as "PDFs" or an empty string, gives nullopt.
TEST(FileKindText, RawValuesAreExactAndTitlesAreLenient) {
    struct Case { const char* text; std::optional<FileKind> raw; std::optional<FileKind> titleOrRaw; };
    const Case cases[] = {
        {"image", FileKind::image, FileKind::image},
        {"Image", std::nullopt, FileKind::image},
        {"  Documents\n", std::nullopt, FileKind::doc},
        {"Screenshots", std::nullopt, FileKind::screenshot},
        {"PDFs", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"videos", std::nullopt, FileKind::video},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(fromText<FileKind>(text), c.raw) << c.text;
        EXPECT_EQ(FileKinds::fromTitleOrRaw(text), c.titleOrRaw) << c.text;
    }
    // Sends every listed kind to text and back, so a kind whose text can't be read again fails
    // here.
    for (FileKind kind : allFileKinds) EXPECT_EQ(fromText<FileKind>(toText(kind)), kind);
    EXPECT_EQ(toText(SegmentKind::pageImage), "page_image");
    EXPECT_EQ(fromText<SegmentKind>(u"visual_tag"), SegmentKind::visualTag);
}

TEST(FileKindClassify, JudgesByNameAlone) {
    struct Case { const char* path; FileKind kind; };
    // Extensions match in any case (photo.JPG), but whole file names match exactly: Dockerfile.dev
    // is code and dockerfile is not. What no rule knows falls back to doc, as Makefile.bak and
    // notes do.
    const Case cases[] = {
        {"/a/photo.JPG", FileKind::image},      {"/a/notes", FileKind::doc},
        {"/a/Dockerfile.dev", FileKind::code},  {"/a/Makefile", FileKind::code},
        {"/a/dockerfile", FileKind::doc},       {"/a/book.ipynb", FileKind::code},
        {"/a/clip.webm", FileKind::video},      {"/a/song.FLAC", FileKind::audio},
        {"/a/paper.pdf", FileKind::pdf},        {"/a/readme.md", FileKind::doc},
        {"/a/main.rs", FileKind::code},         {"/a/Makefile.bak", FileKind::doc},
        // Every picture the picture readers take is a picture, not text.
        {"/a/shot.avif", FileKind::image},      {"/a/shot.HEIF", FileKind::image},
        {"/a/raw.dng", FileKind::image},        {"/a/raw.cr2", FileKind::image},
        {"/a/layers.psd", FileKind::image},     {"/a/favicon.ico", FileKind::image},
        {"/a/talk.opus", FileKind::audio},      {"/a/clip.mpg", FileKind::video},
    };
    for (const Case& c : cases) EXPECT_EQ(FileKinds::classify(QString::fromUtf8(c.path)), c.kind) << c.path;
}

TEST(IndexOptionsFingerprint, OnlyContentShapingFieldsCount) {
    IndexOptions options;
    EXPECT_EQ(options.fingerprint(), "photo140 shot280 page280 frame70/3.0s audio30.0/25.0s");
    options.frameInterval = 2.5;
    // maxPages changes together with the interval, yet the text differs only in 3.0s becoming
    // 2.5s, so a page limit doesn't alter the fingerprint. Turning code on replaces the whole text
    // with the code form.
    options.maxPages = 1;
    EXPECT_EQ(options.fingerprint(), "photo140 shot280 page280 frame70/2.5s audio30.0/25.0s");
    options.code = true;
    options.codeStretch = 1200;
    EXPECT_EQ(options.fingerprint(), "code1 lines1200");
}

TEST(IndexOptionsExtensions, ParsesTypedLists) {
    // Commas and spaces both separate entries. Leading stars and dots are removed and the rest is
    // lowered, so "*.PSD" gives psd, while a lone "*" has nothing left and is dropped. Dots
    // further in stay, as in tar.gz.
    EXPECT_EQ(IndexOptions::extensions("*.PSD, .raw  tmp,,*"), (QSet<QString>{"psd", "raw", "tmp"}));
    EXPECT_EQ(IndexOptions::extensions("**..tar.gz"), (QSet<QString>{"tar.gz"}));
    EXPECT_TRUE(IndexOptions::extensions("").isEmpty());
}

TEST(PromptsAndCodeQuery, WrapExactly) {
    // A context of spaces is left out and any other is trimmed. A title that is absent or empty is
    // written as none.
    EXPECT_EQ(Prompts::document(std::nullopt, QString("   "), "x"), "title: none | text: x");
    EXPECT_EQ(Prompts::document(QString(), QString(" a "), "x"), "title: none | context: a | text: x");
    // The title is used unchanged: a title of one space stays, so three spaces stand before the bar.
    EXPECT_EQ(Prompts::document(QString(" "), std::nullopt, "x"), "title:   | text: x");
    EXPECT_EQ(Prompts::query("cats"), "task: search result | query: cats");
    EXPECT_EQ(CodeQuery::text("  CODE: parse json "), QString("parse json"));
    EXPECT_EQ(CodeQuery::text("code"), std::nullopt);
    EXPECT_EQ(CodeQuery::text("codex: a"), std::nullopt);
    // An empty string is not nullopt: the prefix was there with nothing after it, whereas "code"
    // without its colon is no code query at all.
    EXPECT_EQ(CodeQuery::text("code:"), QString(""));
}

TEST(NameSets, SizesAndExactComparison) {
    // The counts catch a name added or lost by accident, so an intended change to a set needs its
    // number changed here. One name swapped for another keeps the count and goes unnoticed.
    EXPECT_EQ(Rules::skippedFolderNames().size(), 18);
    EXPECT_EQ(Rules::codeSkippedFolderNames().size(), 23);
    EXPECT_EQ(Rules::imageExtensions().size(), 25);
    EXPECT_EQ(Rules::audioExtensions().size(), 16);
    EXPECT_EQ(Rules::videoExtensions().size(), 15);
    EXPECT_EQ(Rules::noiseExtensions().size(), 16);
    EXPECT_EQ(Rules::packageExtensions().size(), 12);
    EXPECT_EQ(Rules::docExtensions().size(), 10);
    EXPECT_EQ(Rules::codeTextExtensions().size(), 9);
    EXPECT_EQ(Rules::codeFileNames().size(), 14);
    EXPECT_EQ(Rules::codeExtensions().size(), 84);
    EXPECT_EQ(Rules::sourceExtensions().size(), 88);
    EXPECT_EQ(Rules::searchableDropExtensions().size(), 62);
    EXPECT_TRUE(Rules::skippedFolderNames().contains("Build"));
    EXPECT_FALSE(Rules::skippedFolderNames().contains("BUILD"));
    EXPECT_FALSE(Rules::projectBundleExtensions().contains("XCODEPROJ"));
}
