// furrow's timeline, filmstrip, table, analysis and comparison verbs as a
// user runs them: outputs and exit statuses.
#include "extract/Fixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// A status of -1 marks a run that crashed, apart from the exit codes the verbs give themselves.
struct VerbRun {
    int status = -1;
    QByteArray out, err;
};

// Runs the real program and waits up to two minutes for it. The arguments go as a list without a
// shell, so "Action Items" stays one argument. Output and errors are kept apart, so that a message
// on stderr does not disturb the exact comparisons of out.
VerbRun furrow(const QStringList& args) {
    QProcess process;
    process.start(furrowPath(), args);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

}  // namespace

// The statuses follow one pattern: 0 for success, 1 when the content fails (broken JSON, a quote
// that is not there) and 2 when the call itself is wrong (no output format, an unknown recipe).
TEST(AnalysisVerbs, TimelineCompareAndVerify) {
    TempFolder folder;
    const QString timeline = folder.write("t.json", R"({"name": "Cut", "frameRate": 25, "clips": [
        {"path": "/m/a.mov", "start": 1, "end": 3}, {"path": "/m/b.mp3", "start": 0, "end": 0.5, "name": "note"}]})");
    const VerbRun edl = furrow({"timeline", timeline, "--edl"});
    EXPECT_EQ(edl.status, 0);
    // At 25 frames a second the second clip's 0.5 s is 12.5 frames, rounded up to 13. Clips follow
    // one another on the timeline: the first fills 0 to 2 s, so the second runs from 2:00 to 2:13.
    // The .mov becomes a V event and the .mp3 an A event; a clip's own name appears only as a
    // comment.
    EXPECT_EQ(edl.out, QByteArray("TITLE: Cut\nFCM: NON-DROP FRAME\n"
                                  "001  AX       V     C        00:00:01:00 00:00:03:00 00:00:00:00 00:00:02:00\n"
                                  "* FROM CLIP NAME: a.mov\n* SOURCE FILE: /m/a.mov\n\n"
                                  "002  AX       A     C        00:00:00:00 00:00:00:13 00:00:02:00 00:00:02:13\n"
                                  "* FROM CLIP NAME: b.mp3\n* SOURCE FILE: /m/b.mp3\n* COMMENT: note\n\n"));
    EXPECT_TRUE(furrow({"timeline", timeline, "--fcpxml"}).out.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
    EXPECT_EQ(furrow({"timeline", folder.write("bad.json", "{not json"), "--edl"}).status, 1);
    EXPECT_EQ(furrow({"timeline", timeline}).status, 2);
    // Sizes, rates and times far out of range become the defaults, never an overflow.
    const VerbRun wild = furrow({"timeline", folder.write("wild.json", R"({"frameRate": 1e308, "width": 1e30, "height": -7,
        "clips": [{"path": "/m/a.mov", "start": 1e300, "end": 1e308}]})"), "--fcpxml"});
    EXPECT_EQ(wild.status, 0) << wild.err.toStdString();
    // 100/2400 s is one frame at 24 a second, the rate used in place of 1e308.
    EXPECT_TRUE(wild.out.contains("frameDuration=\"100/2400s\" width=\"1920\" height=\"1080\"")) << wild.out.toStdString();
    // The clip is kept, but starts at 0 and lasts 200/2400 s, which is two frames.
    EXPECT_TRUE(wild.out.contains("offset=\"0s\" start=\"0s\" duration=\"200/2400s\"")) << wild.out.toStdString();

    const QString a = folder.write("a.txt", "x\ny\nz\n"), b = folder.write("b.txt", "y\nz\nw\n");
    const VerbRun compared = furrow({"compare-lines", a, b});
    EXPECT_EQ(compared.status, 0);
    // Two lines, y and z, are shared out of four different ones, which gives the 50%. A removed
    // line has its number in the first file and an added one its number in the second.
    EXPECT_EQ(compared.out, QByteArray("Compared 'a.txt' and 'b.txt': 1 additions, 1 removals. Similarity: 50%.\n- 1: x\n+ 3: w\n"));
    EXPECT_NE(furrow({"compare-lines", folder.file("missing.txt"), b}).status, 0);

    const QString contract = folder.write("c.txt", "The fee of 250 is final.\nTODO sign the lease.\n");
    EXPECT_EQ(furrow({"verify-quote", contract, "the fee of 25O is fina1"}).status, 1);  // a changed number never passes
    // The same misread "fina1" is in both quotes, so the letter O in the number is what makes the
    // one above fail.
    EXPECT_EQ(furrow({"verify-quote", contract, "the fee of 250 is fina1"}).status, 0);
    const VerbRun analyzed = furrow({"analyze", contract, "--recipe", "Action Items"});
    EXPECT_EQ(analyzed.status, 0);
    EXPECT_TRUE(analyzed.out.startsWith("- [ ] TODO sign the lease.\n\n[Ground-Truth Verified]")) << analyzed.out.toStdString();
    EXPECT_EQ(furrow({"analyze", contract, "--recipe", "nonsense"}).status, 2);
}

TEST(AnalysisVerbs, FilmstripAndTable) {
    // The video is made by ffmpeg, so without it the whole test is skipped, the table part
    // included.
    if (!Fixtures::haveFfmpeg()) GTEST_SKIP() << "ffmpeg is missing";
    TempFolder folder;
    const QString video = folder.file("v.mp4");
    // Four seconds at 10 frames a second are 40 frames, plenty for the five pictures asked for.
    ASSERT_TRUE(Fixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc=d=4:s=320x240:r=10", "-c:v", "mpeg4", video}));
    const VerbRun strip = furrow({"filmstrip", video, "--to", folder.file("strip"), "--count", "5"});
    EXPECT_EQ(strip.status, 0) << strip.err.toStdString();
    EXPECT_EQ(QDir(folder.file("strip")).entryList({"frame-*.png"}).size(), 5);
    EXPECT_EQ(furrow({"filmstrip", folder.write("n.mp4", "nothing"), "--to", folder.file("none")}).status, 1);
    // An endless start time is refused as a wrong argument, hence 2, while the unreadable video
    // above gives 1.
    EXPECT_EQ(furrow({"filmstrip", video, "--to", folder.file("x"), "--start", "inf"}).status, 2);
    EXPECT_EQ(furrow({"table", folder.write("junk.png", "junk")}).status, 1);

    // A two-column table drawn as a picture, read back as Markdown.
    QImage picture(1200, 360, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it has to be filled before anything is drawn.
    picture.fill(Qt::white);
    {
        // The block ends the painter before the picture is saved.
        QPainter painter(&picture);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(40);
        painter.setFont(font);
        // The wide gap between x 80 and x 800 is what sets the columns apart, as no lines are
        // drawn. The upper row becomes the Markdown header.
        painter.drawText(80, 120, QStringLiteral("City"));
        painter.drawText(800, 120, QStringLiteral("Rain"));
        painter.drawText(80, 260, QStringLiteral("Bergen"));
        painter.drawText(800, 260, QStringLiteral("2250"));
    }
    const QString png = folder.file("rain.png");
    ASSERT_TRUE(Fixtures::savePicture(picture, png));
    const VerbRun table = furrow({"table", png, "--markdown"});
    EXPECT_EQ(table.status, 0) << table.err.toStdString();
    EXPECT_EQ(table.out, QByteArray("| City | Rain |\n| --- | --- |\n| Bergen | 2250 |\n"));
}
