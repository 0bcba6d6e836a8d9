// Which runs of furrow-verbs get the GUI application: the ones that may draw
// text (a vector picture among their files, a folder, a caption), never a
// usage error, a help or the embedding worker, and not a run whose files are
// plainly raster pictures, PDFs or films.
#include "TextDrawing.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <vector>

namespace {

const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
const QByteArray heif("\0\0\0\x18" "ftypheic\0\0\0\0", 16);
const QByteArray svg("<svg xmlns=\"http://www.w3.org/2000/svg\"><text>a</text></svg>");

bool mayDraw(const QStringList& arguments) {
    std::vector<QByteArray> words{"furrow-verbs"};
    for (const QString& argument : arguments) words.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return TextDrawing::mayDraw(int(words.size()), argv.data());
}

} // namespace

TEST(TextDrawing, DecidesFromTheArgumentsAndTheFilesTheyName) {
    TempFolder folder;
    const QString picture = folder.write(QStringLiteral("photo.png"), png);
    const QString photo = folder.write(QStringLiteral("photo.heic"), heif);
    const QString jpeg = folder.write(QStringLiteral("photo.jpg"), QByteArray("\xff\xd8\xff\xe0\0\x10JFIF", 10));
    const QString pdf = folder.write(QStringLiteral("notes.pdf"), "%PDF-1.4\n");
    const QString drawing = folder.write(QStringLiteral("drawing.svg"), svg);
    // The picture readers go by content too: a drawing under a raster name,
    // and a raster picture under a drawing's name, which the vector reader
    // is handed first.
    const QString disguised = folder.write(QStringLiteral("drawing.png"), svg);
    const QString misnamed = folder.write(QStringLiteral("photo.SVG"), png);
    const QString page = folder.write(QStringLiteral("page.html"), "<p>a page</p>");
    const QString empty = folder.write(QStringLiteral("empty.png"), "");
    const QString film = folder.write(QStringLiteral("film.mp4"), QByteArray("\0\0\0\x20" "ftypisom", 12));
    const QString missing = folder.file(QStringLiteral("missing.png"));
    QDir(folder.path()).mkdir(QStringLiteral("frames"));
    const QString frames = folder.file(QStringLiteral("frames"));
    struct Case {
        QStringList arguments;
        bool draws;
    };
    const std::vector<Case> cases{
        // Usage errors and help draw nothing; the worker alone serves pictures.
        {{}, false},
        {{"index"}, false},
        {{"extract"}, false},
        {{"estimate"}, false},
        {{"extract", "--help"}, false},
        {{"index", "-h"}, false},
        {{"worker"}, false},
        {{"worker", "--text-only"}, false},
        // Folders may hold anything; the estimate's probe draws text.
        {{"index", folder.path(), "--index", folder.file(QStringLiteral("index"))}, true},
        {{"index-service", "--index", folder.file(QStringLiteral("index"))}, true},
        {{"estimate", folder.path()}, true},
        // Named files: by their first bytes and their names.
        {{"extract", picture}, false},
        {{"extract", photo, "--sha256"}, false},
        {{"cutout", jpeg, "--to", folder.file(QStringLiteral("out.png"))}, false},
        {{"verify-quote", pdf, "a quote"}, false},
        {{"compare-lines", pdf, picture}, false},
        {{"extract", drawing}, true},
        {{"compare-lines", pdf, drawing}, true},
        {{"extract", disguised}, true},
        {{"extract", misnamed}, true},
        {{"extract", page}, true},
        {{"extract", empty}, true},
        {{"extract", missing}, false},
        {{"extract", pdf, "--frames-to", frames}, true},
        {{"extract", pdf, "--frames-to", folder.file(QStringLiteral("new-frames"))}, false},
        {{"export-clip", film, "--to", folder.file(QStringLiteral("clip.mp4"))}, false},
        {{"export-clip", film, "--to", folder.file(QStringLiteral("clip.mp4")), "--caption", "Hello"}, true},
        // Verbs that read no pictures.
        {{"version"}, false},
        {{"search", drawing}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(mayDraw(c.arguments), c.draws);
    }
}

TEST(TextDrawing, KnowsTheFormatsNoVectorReaderTakes) {
    struct Case {
        QByteArray head;
        bool plainly;
    };
    const std::vector<Case> cases{
        {png, true},
        {heif, true},
        {QByteArray("GIF89a\1\0\1\0", 10), true},
        {QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16), true},
        {QByteArray("II*\0\x08\0\0\0", 8), true},
        {QByteArray("%PDF-1.7"), true},
        {QByteArray("\x1a\x45\xdf\xa3\x01", 5), true},
        {QByteArray(), false},
        {QByteArray("\x89PN"), false},
        {QByteArray("\x1f\x8b\x08\0", 4), false},  // a compressed drawing
        {QByteArray("<?xml version"), false},
        {QByteArray("   <svg"), false},
        {QByteArray("GIF90a"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head.toHex().toStdString());
        EXPECT_EQ(TextDrawing::isPlainlyNotVector(c.head), c.plainly);
    }
}
