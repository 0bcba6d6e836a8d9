// The acted-on set of a file action started from one result, and the titles
// and tests that follow it.
#include "files/ContextualFileActionResolver.h"

#include <gtest/gtest.h>

namespace {

// The id joins path and position, so two moments of one file stay distinct rows: /r/v.mp4 at 3
// becomes "/r/v.mp4#3" and at 9 "/r/v.mp4#9", while both keep the same url. A row without a
// position gets "#0", the same id as a row at position 0.
ResultRow row(const QString& path, FileKind kind, SegmentKind segment = SegmentKind::name,
              std::optional<double> loc = std::nullopt)
{
    ResultRow made;
    made.url = path;
    made.id = path + QStringLiteral("#") + QString::number(loc.value_or(0));
    // Section -1 is the text after the last slash, which is what the compress titles quote further
    // down.
    made.name = path.section(u'/', -1);
    made.kind = kind;
    made.segment = segment;
    made.loc = loc;
    return made;
}

// Each case pairs a clicked row with a selection. The selection counts only if it holds the
// clicked row; otherwise the set is the clicked row alone, as when c is clicked while a and b are
// selected.
TEST(ContextualFileActionResolver, ActsOnTheSelectionOnlyWhenTheRowIsOneOfSeveralSelected)
{
    const ResultRow a = row(QStringLiteral("/r/a.png"), FileKind::image);
    const ResultRow b = row(QStringLiteral("/r/b.png"), FileKind::image);
    const ResultRow c = row(QStringLiteral("/r/c.png"), FileKind::image);
    // The same file twice (two moments of one video) counts once.
    const ResultRow v1 = row(QStringLiteral("/r/v.mp4"), FileKind::video, SegmentKind::frame, 3);
    const ResultRow v2 = row(QStringLiteral("/r/v.mp4"), FileKind::video, SegmentKind::frame, 9);
    struct Case {
        const char* name;
        ResultRow clicked;
        std::vector<ResultRow> selected;
        QStringList urls;
        // Counted apart from the urls because the two can differ: v1, v2 and a are three rows but
        // only two files, so rows is 3 while urls holds /r/v.mp4 and /r/a.png.
        qsizetype rows;
    } cases[] = {
        {"nothing selected", a, {}, {a.url}, 1},
        {"only the clicked row selected", a, {a}, {a.url}, 1},
        {"clicked outside a selection", c, {a, b}, {c.url}, 1},
        {"clicked inside a selection", b, {a, b, c}, {a.url, b.url, c.url}, 3},
        {"two rows of one file", v1, {v1, v2, a}, {v1.url, a.url}, 3},
    };
    for (const Case& test : cases) {
        const ContextualFileActionResolver set(test.clicked, test.selected);
        EXPECT_EQ(set.urls(), test.urls) << test.name;
        // The vector's size is unsigned and the expected count signed, so the cast keeps the
        // comparison between like types.
        EXPECT_EQ(qsizetype(set.rows().size()), test.rows) << test.name;
        // Compared by id, not by url, because v1 and v2 share a url and a mix-up between them
        // would otherwise pass.
        EXPECT_EQ(set.primaryRow().id, test.clicked.id) << test.name;
    }
}

// A single row takes its open title from its kind and position, and its compress title from its
// name; two or more rows get counted titles instead.
TEST(ContextualFileActionResolver, TitlesFollowTheKindAndTheSizeOfTheSet)
{
    ResultRow folder = row(QStringLiteral("/r/Projects"), FileKind::doc);
    // The row keeps the kind doc, so the flag alone has to bring about the folder's own open
    // title.
    folder.isFolder = true;
    ResultRow app = row(QStringLiteral("/usr/share/applications/editor.desktop"), FileKind::doc);
    app.info.insert(QStringLiteral("isApp"), QStringLiteral("true"));
    // A position is set as well, to show that an application is launched and never opened "at"
    // something. It is set after the row was made, so the id still ends in "#0".
    app.loc = 12;
    struct Case {
        ResultRow clicked;
        // An empty compress text stands for no title at all, since the check below turns a missing
        // title into an empty string. Single archives expect this, whatever the case of their
        // extension: Bundle.ZIP, disk.ISO and archive.tar.gz alike. Audio and video positions are
        // seconds: 75 reads 1:15, and 3725 is 3600 + 120 + 5, so 1:02:05. Positions of 0 or below
        // give plain "Open", and so does a position on a doc.
        QString open, compress;
    } cases[] = {
        {row(QStringLiteral("/r/song.mp3"), FileKind::audio, SegmentKind::audio, 75), u"Open at 1:15"_qs,
         u"Compress “song.mp3”"_qs},
        {row(QStringLiteral("/r/song.mp3"), FileKind::audio), u"Open"_qs, u"Compress “song.mp3”"_qs},
        {row(QStringLiteral("/r/talk.mp4"), FileKind::video, SegmentKind::frame, 3725), u"Open at 1:02:05"_qs,
         u"Compress “talk.mp4”"_qs},
        {row(QStringLiteral("/r/talk.mp4"), FileKind::video, SegmentKind::frame, 0), u"Open"_qs, u"Compress “talk.mp4”"_qs},
        {row(QStringLiteral("/r/deck.pdf"), FileKind::pdf, SegmentKind::page, 12), u"Open at Page 12"_qs,
         u"Compress “deck.pdf”"_qs},
        {row(QStringLiteral("/r/main.cpp"), FileKind::code, SegmentKind::name, 40.0), u"Open at Line 40"_qs,
         u"Compress “main.cpp”"_qs},
        {row(QStringLiteral("/r/main.cpp"), FileKind::code, SegmentKind::name, -3), u"Open"_qs, u"Compress “main.cpp”"_qs},
        {row(QStringLiteral("/r/notes.docx"), FileKind::doc, SegmentKind::name, 7), u"Open"_qs, u"Compress “notes.docx”"_qs},
        {row(QStringLiteral("/r/abcdefghijklmnopqrstuvwxyz0123456789.txt"), FileKind::doc), u"Open"_qs,
         u"Compress “abcdefghijklmnop…z0123456789.txt”"_qs},
        {row(QStringLiteral("/r/abcdefghijklmnopqrstuvwxyz01.txt"), FileKind::doc), u"Open"_qs,
         u"Compress “abcdefghijklmnopqrstuvwxyz01.txt”"_qs},
        {row(QStringLiteral("/r/Bundle.ZIP"), FileKind::doc), u"Open"_qs, QString()},
        {row(QStringLiteral("/r/archive.tar.gz"), FileKind::doc), u"Open"_qs, QString()},
        {row(QStringLiteral("/r/deck.pdf"), FileKind::pdf, SegmentKind::page, 4), u"Open at Page 4"_qs,
         u"Compress “deck.pdf”"_qs},
        {row(QStringLiteral("/r/main.cpp"), FileKind::code, SegmentKind::name, 12), u"Open at Line 12"_qs,
         u"Compress “main.cpp”"_qs},
        {row(QStringLiteral("/r/bundle.zip"), FileKind::doc), u"Open"_qs, QString()},
        {row(QStringLiteral("/r/disk.ISO"), FileKind::doc), u"Open"_qs, QString()},
        {folder, u"Open in Tallow"_qs, u"Compress “Projects”"_qs},
        {app, u"Launch Application"_qs, u"Compress “editor.desktop”"_qs},
    };
    // Two cases pin the length limit of a quoted name. The name of 40 characters is cut to its
    // first 16, an ellipsis and its last 15, which makes 32; the name of exactly 32 characters is
    // left whole.
    for (const Case& test : cases) {
        // With no selection the set is the clicked row alone, so the titles checked here are the
        // uncounted ones.
        const ContextualFileActionResolver one(test.clicked, {});
        EXPECT_EQ(one.openTitle(), test.open) << test.clicked.url.toStdString();
        EXPECT_EQ(one.compressTitle().value_or(QString()), test.compress) << test.clicked.url.toStdString();
        EXPECT_EQ(one.copyTitle(), u"Copy"_qs);
        EXPECT_EQ(one.trashTitle(), u"Move to Trash"_qs);
        EXPECT_EQ(one.newFolderTitle(), u"New Folder with Item"_qs);
    }

    // One of five selected rows: every title counts the five.
    std::vector<ResultRow> five;
    for (int i = 1; i <= 5; ++i) five.push_back(row(QStringLiteral("/r/f%1.png").arg(i), FileKind::image));
    // The clicked row is /r/f4.png, neither first nor last, so primaryURL has to come from the
    // click and not from an end of the selection.
    const ContextualFileActionResolver fifth(five[3], five);
    EXPECT_EQ(fifth.openTitle(), u"Open 5 Items"_qs);
    EXPECT_EQ(fifth.trashTitle(), u"Move 5 Items to Trash"_qs);
    EXPECT_EQ(fifth.newFolderTitle(), u"New Folder with Selection (5 Items)"_qs);
    EXPECT_EQ(fifth.primaryURL(), five[3].url);

    // Two archives together are compressed into one.
    const ResultRow zipA = row(QStringLiteral("/r/a.zip"), FileKind::doc);
    const ResultRow zipB = row(QStringLiteral("/r/b.zip"), FileKind::doc);
    // Either archive alone would have no compress title, as the table above shows, so that
    // exception holds for a set of one only.
    const ContextualFileActionResolver two(zipA, {zipA, zipB});
    EXPECT_EQ(two.openTitle(), u"Open 2 Items"_qs);
    EXPECT_EQ(two.quickLookTitle(), u"Preview 2 Items"_qs);
    EXPECT_EQ(two.duplicateTitle(), u"Duplicate 2 Items"_qs);
    // Falling back to an empty string lets a missing title fail as a plain mismatch instead of
    // throwing on an empty optional.
    EXPECT_EQ(two.compressTitle().value_or(QString()), u"Compress 2 Items"_qs);
    EXPECT_EQ(two.newFolderTitle(), u"New Folder with Selection (2 Items)"_qs);
    EXPECT_EQ(two.copyTitle(), u"Copy 2 Items"_qs);
    EXPECT_EQ(two.trashTitle(), u"Move 2 Items to Trash"_qs);
}

// Every row is tried twice: alone, where each tool must match its column, and beside a second
// file, where the four single-file tools must all be refused.
TEST(ContextualFileActionResolver, PictureAndTextToolsNeedOneFileOfTheirKind)
{
    ResultRow quoted = row(QStringLiteral("/r/notes.txt"), FileKind::doc);
    quoted.excerpt = QStringLiteral("a matched line");
    ResultRow cited = row(QStringLiteral("/r/paper.docx"), FileKind::doc);
    // The segment id is the only thing set here, so it must be enough on its own to count as a
    // citation.
    cited.segmentID = 4;
    ResultRow emptyExcerpt = row(QStringLiteral("/r/empty.docx"), FileKind::doc);
    // An excerpt that is assigned but empty must count the same as having none.
    emptyExcerpt.excerpt = QString();
    // An image kind on a folder separates the checks: isImage follows the kind and stays true,
    // while the search, table and rename tools are refused, and the folder can still be opened in
    // the editor.
    ResultRow folder = row(QStringLiteral("/r/Shots"), FileKind::image);
    folder.isFolder = true;
    struct Case {
        ResultRow clicked;
        // The similar column serves both the visual search and the crop search, which must agree
        // for every row. A PDF can be renamed smartly only under a name like "Screenshot 2024" or
        // "IMG_0042", not as "deck". A code row has text without any excerpt, while table.CSV
        // opens in the editor yet has none. README has no extension and is not offered the editor.
        bool image, similar, table, smartRename, editor, excerpt;
    } cases[] = {
        {row(QStringLiteral("/r/beach.png"), FileKind::image), true, true, true, true, false, false},
        {row(QStringLiteral("/r/Screenshot 1.png"), FileKind::screenshot), true, true, true, true, false, false},
        {row(QStringLiteral("/r/deck.pdf"), FileKind::pdf), false, true, true, false, false, false},
        {row(QStringLiteral("/r/clip.mp4"), FileKind::video), false, true, false, false, false, false},
        {row(QStringLiteral("/r/song.mp3"), FileKind::audio), false, false, false, false, false, false},
        {row(QStringLiteral("/r/main.cpp"), FileKind::code), false, false, false, false, true, true},
        {quoted, false, false, false, false, true, true},
        {cited, false, false, false, false, false, true},
        {emptyExcerpt, false, false, false, false, false, false},
        {row(QStringLiteral("/r/Screenshot 2024.pdf"), FileKind::pdf), false, true, true, true, false, false},
        {row(QStringLiteral("/r/IMG_0042.pdf"), FileKind::pdf), false, true, true, true, false, false},
        {row(QStringLiteral("/r/table.CSV"), FileKind::doc), false, false, false, false, true, false},
        {row(QStringLiteral("/r/config.yml"), FileKind::doc), false, false, false, false, true, false},
        {row(QStringLiteral("/r/README"), FileKind::doc), false, false, false, false, false, false},
        {folder, true, false, false, false, true, false},
    };
    for (const Case& test : cases) {
        const ContextualFileActionResolver one(test.clicked, {});
        EXPECT_EQ(one.isImage(), test.image) << test.clicked.url.toStdString();
        EXPECT_EQ(one.canFindVisuallySimilar(), test.similar) << test.clicked.url.toStdString();
        EXPECT_EQ(one.canCropSearch(), test.similar) << test.clicked.url.toStdString();
        EXPECT_EQ(one.canExtractTable(), test.table) << test.clicked.url.toStdString();
        EXPECT_EQ(one.canSmartRename(), test.smartRename) << test.clicked.url.toStdString();
        EXPECT_EQ(one.canOpenInEditor(), test.editor) << test.clicked.url.toStdString();
        EXPECT_EQ(one.hasTextExcerptOrCitation(), test.excerpt) << test.clicked.url.toStdString();

        // As one of two selected files none of the single-file tools apply.
        const ResultRow other = row(QStringLiteral("/r/other.png"), FileKind::image);
        const ContextualFileActionResolver two(test.clicked, {test.clicked, other});
        EXPECT_FALSE(two.canFindVisuallySimilar() || two.canCropSearch() || two.canExtractTable() || two.canSmartRename())
            << test.clicked.url.toStdString();
    }
}

} // namespace
