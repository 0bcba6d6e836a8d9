// The timeline export: rows to clips, the time texts, the file names, the
// drag file in the scratch folder and a save through a fake file dialog.
#include "tools/NLEExportModel.h"
#include "tools/NLEExportSheet.h"

#include "collections/FilePicker.h"
#include "components/AppTypography.h"
#include "components/SmoothActionButton.h"
#include "components/ToastManager.h"
#include "documents/FCPXMLExporter.h"
#include "support/TestSupport.h"
#include "support/EventLoopWaits.h"
#include "components/SegmentedPicker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>
#include <QFontMetricsF>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Format = NLEExportModel::NLEFormat;

// Only the name and kind are required; leaving out both times gives a row with no moment. The end
// is set after the row is built because `fromFile` is handed the start alone.
ResultRow media(const QString& name, FileKind kind, std::optional<double> loc = std::nullopt,
                std::optional<double> end = std::nullopt) {
    ResultRow row = ResultRow::fromFile(QStringLiteral("/media/clips/") + name, kind, loc);
    row.locEnd = end;
    return row;
}

// Stands in for the save dialog: it records each request and returns a preset answer, so a test
// can check what was asked and steer what happens next. The file and folder choosers return
// nothing, so only saving can be scripted.
class FakePicker : public FilePicker {
public:
    // Empty until a test sets it, which makes a fresh picker behave like a dialog the user
    // cancelled.
    std::optional<QString> answer;
    // Copies in call order, so a test can count the requests and still read them after the call
    // has returned.
    std::vector<FilePickerRequest> asked;
    std::optional<QString> chooseFile(const FilePickerRequest&) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const FilePickerRequest&) override { return std::nullopt; }
    std::optional<QString> chooseSaveLocation(const FilePickerRequest& request) override {
        asked.push_back(request);
        return answer;
    }
};

// Covers how a row's optional start and end turn into a finite, forward-running clip, then how the
// clip is named and which rows enter the sequence.
TEST(NLEExport, RowsBecomeClipsTimedByTheirMoments) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::optional<double> loc, end;
        double start, stop;
    };
    // A missing end gives a five-second clip, counted from the start as given: -2 becomes 0, but
    // the end is -2 + 5 = 3. An end that isn't later than the start is moved to 0.1 after it, so
    // 10 to 10 becomes 10 to 10.1. Starts that aren't finite count as 0, which is why the infinite
    // one runs from 0 to 5.
    const std::vector<Case> cases{
        {"no moment", std::nullopt, std::nullopt, 0, 5},
        {"start only", 12, std::nullopt, 12, 17},
        {"negative start", -2, std::nullopt, 0, 3},
        {"end not after start", 10, 10, 10, 10.1},
        {"matched stretch", 3.5, 9.25, 3.5, 9.25},
        {"not a number", nan, nan, 0, 0.1},
        {"infinite", std::numeric_limits<double>::infinity(), std::nullopt, 0, 5},
    };
    for (const Case& c : cases) {
        const TimelineClip clip = NLEExportModel::clip(media(QStringLiteral("a.mov"), FileKind::video, c.loc, c.end));
        // Compared with a tolerance because sums such as 10 + 0.1 have no exact binary form.
        EXPECT_NEAR(clip.startTime, c.start, 1e-9) << c.name;
        EXPECT_NEAR(clip.endTime, c.stop, 1e-9) << c.name;
    }
    ResultRow quoted = media(QStringLiteral("talk.mp3"), FileKind::audio, 1.0, 2.0);
    // An excerpt becomes the clip's name, guillemets included, while the file name stays that of
    // the media. Without an excerpt the name falls back to the file name.
    quoted.excerpt = QStringLiteral("the «harbour» plan");
    EXPECT_EQ(NLEExportModel::clip(quoted).name, QStringLiteral("the «harbour» plan"));
    EXPECT_EQ(NLEExportModel::clip(quoted).fileName, QStringLiteral("talk.mp3"));
    EXPECT_EQ(NLEExportModel::clip(media(QStringLiteral("b.mov"), FileKind::video)).name, QStringLiteral("b.mov"));

    // Other kinds are left out; the order of the rest is kept.
    NLEExportModel model({media(QStringLiteral("one.mov"), FileKind::video), media(QStringLiteral("p.png"), FileKind::image),
                          media(QStringLiteral("two.wav"), FileKind::audio)});
    const TimelineSequence sequence = model.sequence();
    // Asserted rather than expected, so that a wrong count ends the test before the indexing below
    // can read past the list.
    ASSERT_EQ(sequence.clips.size(), 2);
    EXPECT_EQ(sequence.clips[0].fileName, QStringLiteral("one.mov"));
    EXPECT_EQ(sequence.clips[1].fileName, QStringLiteral("two.wav"));
    // The model was given nothing but rows, so the size, name and frame rate here are its
    // defaults.
    EXPECT_EQ(sequence.width, 1920);
    EXPECT_EQ(sequence.height, 1080);
    EXPECT_EQ(sequence.name, QStringLiteral("Tallow Rough Cut"));
    EXPECT_DOUBLE_EQ(sequence.frameRate, 24);
}

// The two time texts differ in rounding: durations below a minute are rounded to a tenth, while
// clip times are cut to a tenth.
TEST(NLEExport, TimeTextsAndFormats) {
    const double inf = std::numeric_limits<double>::infinity();
    // The form is chosen from the unrounded value, so 59.96 stays in the seconds form and reads
    // 60.0s. From 60 on, the seconds are cut to whole ones (125.9 gives 2m 5s), and minutes run on
    // without hours: 3725 = 62 * 60 + 5. Infinity reads as zero.
    for (const auto& [seconds, text] : std::vector<std::pair<double, const char*>>{
             {0, "0.0s"}, {59.96, "60.0s"}, {60, "1m 0s"}, {125.9, "2m 5s"}, {3725, "62m 5s"}, {inf, "0.0s"}})
        EXPECT_EQ(NLEExportModel::formatDuration(seconds), QString::fromUtf8(text)) << seconds;
    // 10.1 guards the cutting: 10.1 - 10 is slightly less than 0.1 in binary, so cutting that
    // fraction directly would show 00:10.0. The huge value shows an upper bound of 1,000,000,000
    // seconds, which is 16666666 * 60 + 40; without a bound, converting 1e300 to an integer would
    // overflow.
    for (const auto& [seconds, text] : std::vector<std::pair<double, const char*>>{
             {0, "00:00.0"}, {10.1, "00:10.1"}, {65.37, "01:05.3"}, {6000, "100:00.0"}, {9.99, "00:09.9"}, {1e300, "16666666:40.0"}})
        EXPECT_EQ(NLEExportModel::formatTime(seconds), QString::fromUtf8(text)) << seconds;
    // Formats are looked up by their full title; a bare extension finds nothing.
    EXPECT_EQ(NLEExportModel::nleFormat(QStringLiteral("CMX 3600 EDL (.edl)")), Format::edl);
    EXPECT_FALSE(NLEExportModel::nleFormat(QStringLiteral("edl")));
    EXPECT_EQ(NLEExportModel::supportedFrameRates().size(), 8);
    // A label rounded to whole frames would make these two rates look the same.
    EXPECT_NE(NLEExportModel::frameRateLabel(23.976), NLEExportModel::frameRateLabel(24));
}

// The scratch name has to be a single path component, so its slash becomes a dash, whereas the
// name suggested to the dialog keeps the slash. Both take their extension from the current format.
TEST(NLEExport, FileNamesForTheDragAndTheSaveDialog) {
    NLEExportModel model({});
    model.setSequenceName(QStringLiteral("a/b"));
    EXPECT_EQ(model.scratchFileName(), QStringLiteral("a-b.fcpxml"));
    EXPECT_EQ(model.saveRequest().suggestedName, QStringLiteral("a/b.fcpxml"));
    model.setFormat(Format::edl);
    EXPECT_EQ(model.saveRequest().title, QStringLiteral("Save CMX 3600 EDL (.edl)"));
    EXPECT_EQ(model.saveRequest().suggestedName, QStringLiteral("a/b.edl"));
    EXPECT_EQ(model.saveRequest().prompt, QStringLiteral("Save Sequence"));
    // A blank name would make a hidden file the scratch flush keeps.
    model.setSequenceName(QStringLiteral("  "));
    EXPECT_EQ(model.scratchFileName(), QStringLiteral("Tallow Timeline.edl"));
    // A long name is cut to fit a file name, between characters.
    model.setSequenceName(QString(300, QChar(0x00E9)));
    EXPECT_LE(model.scratchFileName().toUtf8().size(), 255);
    // The cut has to come out of the name, not off the end of the finished file name, or the
    // extension would be lost.
    EXPECT_TRUE(model.scratchFileName().endsWith(QStringLiteral(".edl")));
}

TEST(NLEExport, DragFileLiesInTheScratchFolderAndSaveWritesTheDocument) {
    TempFolder folder;
    const QString scratch = folder.file(QStringLiteral("Scratch"));
    // The PDF row is left out, so the count and lines below cover two clips. They last 5 and 0.1
    // seconds, which gives the runtime of 5.1.
    NLEExportSheet sheet({media(QStringLiteral("one.mov"), FileKind::video, 12), media(QStringLiteral("p.pdf"), FileKind::pdf),
                          media(QStringLiteral("two.mov"), FileKind::video, 10, 10)});
    // Set before the drag file is prepared, so the file lands in the test's own folder.
    sheet.model().setScratchFolder(scratch);
    EXPECT_EQ(sheet.clipCountText(), QStringLiteral("2 Clips Selected"));
    EXPECT_EQ(NLEExportSheet({media(QStringLiteral("one.mov"), FileKind::video, 12)}).clipCountText(),
              QStringLiteral("1 Clip Selected"));
    EXPECT_EQ(sheet.runtimeText(), QStringLiteral("Total Runtime: 5.1s"));
    EXPECT_EQ(sheet.clipLines(), (QStringList{QStringLiteral("one.mov 00:12.0 → 00:17.0 (5.0s)"),
                                              QStringLiteral("two.mov 00:10.0 → 00:10.1 (0.1s)")}));
    EXPECT_EQ(sheet.width(), 520);
    EXPECT_EQ(sheet.height(), 430);

    sheet.model().prepareDragFile();
    // The path appears only once the file is ready, so events are run until it is there.
    ASSERT_TRUE(waitForEvents([&] { return sheet.model().dragFilePath().has_value(); }, 20000, 20, 2));
    // Copied out of the optional, since the rename further down empties it.
    const QString dragged = *sheet.model().dragFilePath();
    EXPECT_EQ(QFileInfo(dragged).absolutePath(), scratch);
    EXPECT_EQ(QFileInfo(dragged).fileName(), QStringLiteral("Tallow Rough Cut.fcpxml"));
    // A change makes the written file stale until it is written again.
    sheet.model().setSequenceName(QStringLiteral("Cut 2"));
    EXPECT_FALSE(sheet.model().dragFilePath());

    FakePicker picker;
    sheet.setFilePicker(&picker);
    sheet.saveFile();  // cancelled: nothing happens
    // The dialog was asked exactly once, so the cancelled save did get as far as the picker.
    ASSERT_EQ(picker.asked.size(), 1u);
    EXPECT_EQ(picker.asked[0].suggestedName, QStringLiteral("Cut 2.fcpxml"));
    // Shown before the save because the wait below looks for the sheet to close; a sheet that was
    // never shown would pass it at once.
    sheet.show();
    const QString target = folder.file(QStringLiteral("out.fcpxml"));
    picker.answer = target;
    // Taken before the click, so the file is compared with the text of the model as it stood when
    // the save began.
    const QString expected = sheet.model().documentText();
    sheet.saveButton()->click();
    ASSERT_TRUE(waitForEvents([&] { return !sheet.isVisible(); }, 20000, 20, 2));
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The bytes are the writer's.
    EXPECT_EQ(QString::fromUtf8(written.readAll()), expected);
}

TEST(NLEExport, EveryFormatTitleShowsWholeInTheSheet) {
    // At the sheet's fixed size each segment of the format picker holds its
    // whole title (in the chosen, wider weight) with a clear margin, whichever
    // format is chosen; the segments stay inside the picker and in order.
    NLEExportSheet sheet({media(QStringLiteral("one.mov"), FileKind::video)});
    sheet.show();
    ASSERT_TRUE(waitForEvents([&] { return sheet.isVisible(); }, 20000, 20, 2));
    EXPECT_EQ(sheet.size(), QSize(520, 430));
    auto* picker = sheet.findChild<SegmentedPicker*>();
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->titles().size(), 2);
    EXPECT_EQ(picker->titles().first(), QStringLiteral("Final Cut Pro XML (.fcpxml)"));
    const QFontMetricsF chosenWeight(AppTypography::system(12, QFont::Medium));
    for (int chosen = 0; chosen < picker->titles().size(); ++chosen) {
        // The format is changed on the model, not on the picker, so the index check proves that
        // the picker follows the model. Using one number for both relies on formats and titles
        // being in the same order.
        sheet.model().setFormat(NLEExportModel::allFormats().value(chosen));
        QCoreApplication::processEvents();
        ASSERT_EQ(picker->currentIndex(), chosen);
        // Right edge of the previous segment. Each segment must start at or after it, with 0.01
        // allowed for rounding.
        double right = 0;
        for (int index = 0; index < picker->titles().size(); ++index) {
            const QRectF box = picker->segmentRect(index);
            const QString& title = picker->titles()[index];
            EXPECT_GE(box.width(), chosenWeight.horizontalAdvance(title) + 12)
                << title.toStdString() << " in " << box.width() << " of a picker " << picker->width() << " wide";
            EXPECT_GE(box.left(), right - 0.01);
            right = box.right();
        }
        EXPECT_LE(right, double(picker->width()) + 0.01);
    }
}

TEST(NLEExport, PickerSegmentsShareEquallyWhileEveryTitleFits) {
    SegmentedPicker picker({QStringLiteral("Final Cut Pro XML (.fcpxml)"), QStringLiteral("EDL")});
    // Wide: equal shares, as for every short-titled picker.
    picker.resize(600, 26);
    EXPECT_DOUBLE_EQ(picker.segmentRect(0).width(), picker.segmentRect(1).width());
    // Narrow for equal shares but wide enough for both titles: each whole.
    picker.resize(int(std::ceil(picker.titleRoom(0) + picker.titleRoom(1))) + 4, 26);
    EXPECT_GE(picker.segmentRect(0).width(), picker.titleRoom(0) - 0.01);
    EXPECT_GE(picker.segmentRect(1).width(), picker.titleRoom(1) - 0.01);
    EXPECT_NEAR(picker.segmentRect(1).right(), picker.width() - 2, 0.01);
}

TEST(NLEExport, AFailedSaveSaysSoAndKeepsTheSheet) {
    TempFolder folder;
    NLEExportSheet sheet({media(QStringLiteral("one.mov"), FileKind::video)});
    FakePicker picker;
    // A file stands where the folder should be: no write can succeed.
    QFile blocker(folder.file(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path runs through a plain file as if it were a folder, so opening it for writing fails
    // whatever the user's rights.
    picker.answer = folder.file(QStringLiteral("blocker/out.edl"));
    sheet.setFilePicker(&picker);
    sheet.show();
    QStringList toasts;
    // The toast manager is shared and the handler refers to a local list, so the connection is
    // kept for the disconnect below.
    auto connection = QObject::connect(&ToastManager::shared(), &ToastManager::announced,
                                       [&](const QString& message) { toasts << message; });
    sheet.saveFile();
    ASSERT_TRUE(waitForEvents([&] { return !toasts.isEmpty(); }, 20000, 20, 2));
    QObject::disconnect(connection);
    EXPECT_TRUE(toasts.first().startsWith(QStringLiteral("Export failed: "))) << toasts.first().toStdString();
    // The sheet was shown before the save, so being visible now means that the failure did not
    // close it.
    EXPECT_TRUE(sheet.isVisible());
}

} // namespace
