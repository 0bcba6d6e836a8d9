/*
 * Pins the numbers that Estimator gives for lists of candidate files. Most tests need no files on
 * disk: candidates are built from bare values, and page counts and durations come from maps that
 * stand in for the probes. Each candidate passes through the options and costs into counts,
 * seconds for now, seconds for later and seconds by kind, and a table checks these rule by rule.
 * Further tests cover the page cap, the adding of estimates and the grouping by subfolder. The
 * last test writes a real WAV and PDF, byte by byte, to check the header readers and the
 * estimator's default probes.
 */
#include "extract/MediaInfo.h"
#include "extract/libraries/PdfFacts.h"
#include "indexing/TimeEstimate.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The size matters for documents and code, whose chunks and stretches come from it; pictures, PDFs
// and media leave it at 0. The last three fields are always 0 here.
Candidate file(const QString& path, FileKind kind, std::int64_t size = 0) { return Candidate{path, kind, size, 0, 0, 0}; }

// Page counts and durations keyed by file name.
Estimator::Probes probes(std::map<QString, int> pages, std::map<QString, double> durations) {
    Estimator::Probes result;
    // The map is captured by copy because the probe outlives this call. Keys are matched as whole
    // paths, such as "/r/p.pdf", and a path not in the map answers like a file that can't be read.
    result.pageCount = [pages](const QString& path) -> std::optional<int> {
        auto it = pages.find(path);
        return it == pages.end() ? std::nullopt : std::optional<int>(it->second);
    };
    result.duration = [durations](const QString& path) -> std::optional<double> {
        auto it = durations.find(path);
        return it == durations.end() ? std::nullopt : std::optional<double>(it->second);
    };
    return result;
}

// A mono 8-bit PCM WAV file of `seconds` at 8000 samples a second.
QByteArray wav(int seconds) {
    // One byte a sample, so 2 seconds make 16000 bytes of data and, with the 44 bytes of headers,
    // a file of 16044.
    const quint32 data = quint32(8000 * seconds);
    QByteArray out;
    auto u32 = [&](quint32 v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](quint16 v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    out.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make the 36.
    u32(36 + data);
    out.append("WAVEfmt ");
    // In order: chunk length 16, format 1 (PCM), one channel, 8000 samples a second, 8000 bytes a
    // second, 1 byte a sample frame, 8 bits a sample.
    u32(16); u16(1); u16(1); u32(8000); u32(8000); u16(1); u16(8);
    out.append("data");
    u32(data);
    // Samples of 8 bits are unsigned in WAV, so 0x80 is the middle value: silence.
    out.append(QByteArray(int(data), char(0x80)));
    return out;
}

// A small PDF with `pages` empty pages and a correct cross-reference table.
QByteArray pdf(int pages) {
    QList<QByteArray> objects;
    QByteArray kids;
    // Objects 1 and 2 are the catalog and the page tree, so pages are numbered from 3: three pages
    // give "3 0 R 4 0 R 5 0 R ". The objects must be added in this same order below.
    for (int i = 0; i < pages; ++i) kids += QByteArray::number(3 + i) + " 0 R ";
    objects << "<< /Type /Catalog /Pages 2 0 R >>";
    objects << "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>";
    for (int i = 0; i < pages; ++i) objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>";
    QByteArray out = "%PDF-1.4\n";
    QList<int> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Taken before the object is written, since the table needs the byte at which each object
        // starts.
        offsets << int(out.size());
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const int xref = int(out.size());
    // The table also counts the free entry 0: three pages make 5 objects and a count of 6.
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Each entry has to be exactly 20 bytes, which is why the number is padded to 10 digits and a
    // space stands before the line end.
    for (int offset : offsets) out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

} // namespace

TEST(TimeEstimate, EmptyListGivesTheEmptyEstimate) {
    EXPECT_EQ(Estimator::estimate({}, IndexOptions(), Costs()), Estimate());
}

TEST(TimeEstimate, CountsEveryKindByItsRule) {
    IndexOptions options;  // bigPDFPages 50, pdfStep 30, maxPages 5000, docStep 40, maxChunks 5000
    const Costs costs;
    struct Case {
        const char* name;
        Candidate candidate;
        std::map<QString, int> pages;
        std::map<QString, double> durations;
        Estimate expected;
    };
    // Lets a table row build its expected estimate in one expression. Fields a row doesn't set
    // keep their defaults and are compared too, so a count that should stay at zero is also
    // checked.
    auto make = [](auto fill) {
        Estimate e;
        fill(e);
        return e;
    };
    const std::vector<Case> cases{
        {"picture", file("/r/a.jpg", FileKind::image), {}, {},
         make([&](Estimate& e) { e.files[FileKind::image] = 1; e.seconds = e.kindSeconds[FileKind::image] = 0.12; })},
        {"screenshot", file("/r/s.png", FileKind::screenshot), {}, {},
         make([&](Estimate& e) { e.files[FileKind::screenshot] = 1; e.seconds = e.kindSeconds[FileKind::screenshot] = 0.32; })},
        {"small doc is one chunk", file("/r/a.txt", FileKind::doc, 1999), {}, {},
         make([&](Estimate& e) { e.files[FileKind::doc] = 1; e.docChunks = 1; e.seconds = e.kindSeconds[FileKind::doc] = 0.045; })},
        {"empty doc is one chunk", file("/r/e.txt", FileKind::doc, 0), {}, {},
         make([&](Estimate& e) { e.files[FileKind::doc] = 1; e.docChunks = 1; e.seconds = e.kindSeconds[FileKind::doc] = 0.045; })},
        {"long doc", file("/r/l.txt", FileKind::doc, 2000 * 100), {}, {},
         make([&](Estimate& e) {
             // 200000 bytes make 100 chunks of 2000. The first docStep of 40 are counted now, at
             // 0.045 s each: 1.8 s.
             e.files[FileKind::doc] = 1; e.docChunks = 40; e.seconds = e.kindSeconds[FileKind::doc] = 0.045 * 40;
             // The other 60 chunks, 2.7 s, go into laterSeconds and are not part of `seconds`.
             e.longFiles = 1; e.laterSeconds = 0.045 * 60; })},
        {"PDF at the big limit is never split", file("/r/p.pdf", FileKind::pdf), {{"/r/p.pdf", 50}}, {},
         make([&](Estimate& e) {
             // 50 pages don't exceed bigPDFPages, so all are counted now, 4.5 s, and nothing is
             // left for later.
             e.files[FileKind::pdf] = 1; e.pdfPages = 50; e.pdfPagesTotal = 50; e.seconds = e.kindSeconds[FileKind::pdf] = 0.09 * 50; })},
        {"big PDF is split", file("/r/b.pdf", FileKind::pdf), {{"/r/b.pdf", 51}}, {},
         make([&](Estimate& e) {
             // One page more crosses the limit: pdfStep gives 30 pages now, 2.7 s, and leaves 21
             // for later, 1.89 s.
             e.files[FileKind::pdf] = 1; e.pdfPages = 30; e.pdfPagesTotal = 51; e.seconds = e.kindSeconds[FileKind::pdf] = 0.09 * 30;
             e.longFiles = 1; e.laterSeconds = 0.09 * 21; })},
        {"unreadable PDF counts one page", file("/r/x.pdf", FileKind::pdf), {}, {},
         make([&](Estimate& e) {
             // The probe has no answer for this path; one page is assumed, so the file still costs
             // 0.09 s.
             e.files[FileKind::pdf] = 1; e.pdfPages = 1; e.pdfPagesTotal = 1; e.seconds = e.kindSeconds[FileKind::pdf] = 0.09; })},
        {"sound", file("/r/s.mp3", FileKind::audio), {}, {{"/r/s.mp3", 100}},
         make([&](Estimate& e) { e.files[FileKind::audio] = 1; e.audioSeconds = 100; e.seconds = e.kindSeconds[FileKind::audio] = 0.89; })},
        {"sound without duration", file("/r/n.mp3", FileKind::audio), {}, {},
         make([&](Estimate& e) { e.files[FileKind::audio] = 1; e.kindSeconds[FileKind::audio] = 0; })},
        {"video", file("/r/v.mp4", FileKind::video), {}, {{"/r/v.mp4", 10}},
         make([&](Estimate& e) { e.files[FileKind::video] = 1; e.videoSeconds = 10; e.seconds = e.kindSeconds[FileKind::video] = 0.19; })},
        {"empty code file", file("/r/e.py", FileKind::code, 0), {}, {},
         make([&](Estimate& e) {
             // No bytes still make one stretch, with its 1600 bytes of index and its 0.037 s.
             e.files[FileKind::code] = 1; e.codeStretches = 1; e.bytes = 1600; e.seconds = e.kindSeconds[FileKind::code] = 0.037; })},
        {"notebook reads an eighth", file("/r/n.IPYNB", FileKind::code, 8000), {}, {},
         make([&](Estimate& e) {
             // 8000 bytes count as 1000, which fit in one stretch: 2400 + 1600 = 4000 bytes. The
             // extension is in capitals to show that its case doesn't matter.
             e.files[FileKind::code] = 1; e.codeStretches = 1; e.bytes = 2.4 * 1000 + 1600;
             e.seconds = e.kindSeconds[FileKind::code] = 0.037; })},
        {"code rounds stretches up", file("/r/c.py", FileKind::code, 1401), {}, {},
         make([&](Estimate& e) {
             // 1401 bytes need a second stretch, so the index grows by 3362.4 + 2 * 1600 = 6562.4
             // bytes.
             e.files[FileKind::code] = 1; e.codeStretches = 2; e.bytes = 2.4 * 1401 + 3200;
             e.seconds = e.kindSeconds[FileKind::code] = 0.074; })},
    };
    for (const Case& c : cases) {
        const Estimate got = Estimator::estimate({c.candidate}, options, costs, probes(c.pages, c.durations));
        EXPECT_EQ(got.files, c.expected.files) << c.name;
        EXPECT_EQ(got.pdfPages, c.expected.pdfPages) << c.name;
        EXPECT_EQ(got.pdfPagesTotal, c.expected.pdfPagesTotal) << c.name;
        EXPECT_EQ(got.docChunks, c.expected.docChunks) << c.name;
        EXPECT_EQ(got.longFiles, c.expected.longFiles) << c.name;
        EXPECT_EQ(got.codeStretches, c.expected.codeStretches) << c.name;
        EXPECT_DOUBLE_EQ(got.audioSeconds, c.expected.audioSeconds) << c.name;
        EXPECT_DOUBLE_EQ(got.videoSeconds, c.expected.videoSeconds) << c.name;
        EXPECT_DOUBLE_EQ(got.seconds, c.expected.seconds) << c.name;
        // Compared with a small absolute tolerance, since the same remainder reached by another
        // order of sums can differ in its last digits.
        EXPECT_NEAR(got.laterSeconds, c.expected.laterSeconds, 1e-12) << c.name;
        EXPECT_DOUBLE_EQ(got.bytes, c.expected.bytes) << c.name;
        // Sizes first, so that a kind too many is noticed as well. A sound without a duration
        // still has its entry, with 0 seconds.
        ASSERT_EQ(got.kindSeconds.size(), c.expected.kindSeconds.size()) << c.name;
        for (const auto& [kind, seconds] : c.expected.kindSeconds)
            EXPECT_DOUBLE_EQ(got.kindSeconds.at(kind), seconds) << c.name;
    }
}

TEST(TimeEstimate, PagesAboveTheMaximumAreNeverCounted) {
    IndexOptions options;
    options.maxPages = 40;
    options.bigPDFPages = 10;
    // 100 pages are past bigPDFPages, so the step applies; its 60 pages are then cut to the 40 of
    // maxPages.
    options.pdfStep = 60;
    const Estimate e = Estimator::estimate({file("/r/p.pdf", FileKind::pdf)}, options, Costs(), probes({{"/r/p.pdf", 100}}, {}));
    EXPECT_EQ(e.pdfPages, 40);  // the step is past the cap: nothing is left for later
    // The total keeps the file's own page count, untouched by the cap.
    EXPECT_EQ(e.pdfPagesTotal, 100);
    EXPECT_EQ(e.longFiles, 0);
}

TEST(TimeEstimate, SumsAddFieldByFieldAndMergeKinds) {
    Estimate a, b;
    a.files[FileKind::image] = 2;
    a.kindSeconds[FileKind::image] = 1;
    a.seconds = 1;
    b.files[FileKind::image] = 1;
    b.files[FileKind::pdf] = 4;
    b.kindSeconds[FileKind::pdf] = 3;
    b.pdfPages = 7;
    const Estimate sum = a + b;
    // A kind in both estimates is added, 2 + 1 pictures; a kind in only one of them is taken over
    // as it is.
    EXPECT_EQ(sum.files, (std::map<FileKind, int>{{FileKind::image, 3}, {FileKind::pdf, 4}}));
    EXPECT_EQ(sum.kindSeconds, (std::map<FileKind, double>{{FileKind::image, 1}, {FileKind::pdf, 3}}));
    EXPECT_EQ(sum.pdfPages, 7);
    // b.seconds was left at 0 although its PDFs have 3 kindSeconds. The sum is 1, not 4: `seconds`
    // is added as it stands and not worked out again from the kinds.
    EXPECT_EQ(sum.seconds, 1);
}

TEST(TimeEstimate, GroupsByFirstLevelSubfolderUnderTheRootAsPassed) {
    TempFolder tree;
    QDir().mkpath(tree.file("real/sub"));
    // The root is passed as a symbolic link, so the same file can turn up under the link's path or
    // under the real one.
    ASSERT_EQ(symlink(tree.file("real").toUtf8().constData(), tree.file("link").toUtf8().constData()), 0);
    const QString root = tree.file("link");
    const QString real = tree.file("real");
    EXPECT_EQ(Estimator::subfolderKey(root + "/a.txt", root, real), root);
    // Deeper levels count towards the first: sub/x/a.txt belongs to sub.
    EXPECT_EQ(Estimator::subfolderKey(root + "/sub/x/a.txt", root, real), root + "/sub");
    // A path under the real folder is keyed under the root as passed, so both spellings land in
    // one group.
    EXPECT_EQ(Estimator::subfolderKey(real + "/sub/a.txt", root, real), root + "/sub");
    // A path under neither spelling falls back to the root's own group.
    EXPECT_EQ(Estimator::subfolderKey("/elsewhere/a.txt", root, real), root);
    // A slash at the end of the root must not be doubled in a subfolder's key, yet the root's own
    // key keeps it, as the next check shows.
    EXPECT_EQ(Estimator::subfolderKey(root + "/sub/a.txt", root + "/", real), root + "/sub");
    EXPECT_EQ(Estimator::subfolderKey(root + "/a.txt", root + "/", real), root + "/");

    const auto groups = Estimator::estimates({file(real + "/sub/a.jpg", FileKind::image), file(root + "/b.jpg", FileKind::image),
                                              file(root + "/sub/c.jpg", FileKind::image)},
                                             root, IndexOptions(), Costs());
    ASSERT_EQ(groups.size(), 2);
    // One picture came by the real path and one through the link; both count under the same
    // subfolder.
    EXPECT_EQ(groups.value(root + "/sub").files.at(FileKind::image), 2);
    EXPECT_EQ(groups.value(root).files.at(FileKind::image), 1);
}

TEST(Estimator, ReadsDurationsAndPageCountsFromHeaders) {
    TempFolder folder;
    const QString sound = folder.write("tone.wav", wav(2));
    const auto seconds = MediaInfo::duration(sound);
    ASSERT_TRUE(seconds);
    EXPECT_NEAR(*seconds, 2.0, 0.01);
    // The name says mp3 but the bytes hold no sound, so there is no duration; a missing file
    // answers the same way.
    EXPECT_FALSE(MediaInfo::duration(folder.write("noise.mp3", QByteArray(4000, 'z'))));
    EXPECT_FALSE(MediaInfo::duration(folder.file("missing.mp4")));

    EXPECT_EQ(PdfFactsReader::pageCount(folder.write("three.pdf", pdf(3))), 3);
    EXPECT_FALSE(PdfFactsReader::pageCount(folder.write("broken.pdf", "not a pdf")));
    // Through the estimator's default probes.
    const Estimate e = Estimator::estimate({file(sound, FileKind::audio, 16044), file(folder.file("three.pdf"), FileKind::pdf)},
                                           IndexOptions(), Costs());
    // No probes were passed in, so these 2 seconds and the 3 pages below were read from the files
    // written above.
    EXPECT_NEAR(e.audioSeconds, 2.0, 0.01);
    EXPECT_EQ(e.pdfPagesTotal, 3);
}
