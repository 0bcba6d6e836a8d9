// The preview's file actions: the citation and table texts, the quote with
// its fallbacks and the shield's wording, reading a table from the shown
// page, and trashing with undo.
#include "PreviewsFixture.h"

#include "prefs/clipboard/SafeClipboard.h"
#include "search/SnippetCitationFormatter.h"

#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

// The row comes by value, so a caller's row stays as it was. All three place fields are
// overwritten, so leaving out locEnd clears an end the row already had.
ResultRow withPlace(ResultRow row, SegmentKind segment, std::optional<double> loc, std::optional<double> locEnd = {})
{
    row.segment = segment;
    row.loc = loc;
    row.locEnd = locEnd;
    return row;
}

// The excerpt goes through the cleaner first, with the code flag taken from the row's kind,
// because citationText is handed cleaned text here. That step drops the «» match marks, and for
// code it keeps the leading indentation, as the "  def run():" case expects.
QString cited(const ResultRow& row, const QString& excerpt)
{
    return PreviewFileActions::citationText(row, SnippetCitationFormatter::cleanExcerpt(excerpt, row.kind == FileKind::code));
}

} // namespace

TEST(PreviewFileActions, CitationTexts)
{
    const QString dash = QString(QChar(0x2014));
    const ResultRow pdf = withPlace(previewRow("/d/report.pdf", FileKind::pdf), SegmentKind::page, 3);
    struct Case {
        const char* name;
        ResultRow row;
        QString excerpt;
        QString expected;
    };
    // A single line is wrapped in quotation marks, while several lines get one "> " each and an
    // empty line becomes a bare ">" with no trailing space. Times drop their fraction and show
    // hours only when needed: 75.9 gives 1:15, and 3725 is 3600 + 2 * 60 + 5, so 1:02:05. A line
    // range whose ends are equal shrinks to one number, 12 to 12 giving ":12".
    const std::vector<Case> cases{
        {"blank lines only: the attribution alone", pdf, " \n\t\n", "report.pdf (Page 3)"},
        {"one line", pdf, "the «quick» fox", "> \"the quick fox\"\n\n" + dash + " report.pdf (Page 3)"},
        {"three lines, the middle empty", pdf, "first\n\nlast", "> first\n>\n> last\n\n" + dash + " report.pdf (Page 3)"},
        {"code range", withPlace(previewRow("/d/tool.py", FileKind::code), SegmentKind::lines, 12, 20),
         "  def run():\n      pass  ", "```py\n  def run():\n      pass\n```\n// tool.py:12\u201320"},
        {"code single line", withPlace(previewRow("/d/tool.py", FileKind::code), SegmentKind::lines, 12, 12), "x = 1",
         "```py\nx = 1\n```\n// tool.py:12"},
        {"video frame", withPlace(previewRow("/d/talk.mp4", FileKind::video), SegmentKind::frame, 75.9), "a slide",
         "> \"a slide\"\n\n" + dash + " talk.mp4 at 1:15"},
        {"audio moment", withPlace(previewRow("/d/pod.mp3", FileKind::audio), SegmentKind::audio, 3725), "hello",
         "> \"hello\"\n\n" + dash + " pod.mp3 (1:02:05)"},
        {"recognised text of a screenshot", withPlace(previewRow("/d/shot.png", FileKind::screenshot), SegmentKind::ocr, {}),
         "Total", "> \"Total\"\n\n" + dash + " shot.png (OCR)"},
        {"a document carries its name alone", withPlace(previewRow("/d/notes.txt", FileKind::doc), SegmentKind::chunk, 4),
         "hi", "> \"hi\"\n\n" + dash + " notes.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cited(c.row, c.excerpt), c.expected);
    }
}

TEST(PreviewFileActions, TableTextsAndTheirPage)
{
    // The middle row is one cell short and the first holds a pipe, the two places where the
    // formats differ. TSV leaves the row short and the pipe bare; Markdown pads the row with an
    // empty cell and escapes the pipe.
    const QList<QStringList> rows{{"a", "b|c", "d"}, {"e", "f"}, {"g", "h", "i"}};
    // The result carries both texts ready made, and the flag of tableText only picks one: true for
    // TSV, false for Markdown.
    TableExtractionResult table{rows, TableExtractor::tsv(rows), TableExtractor::markdown(rows)};
    EXPECT_EQ(PreviewFileActions::tableText(table, true), QStringLiteral("a\tb|c\td\ne\tf\ng\th\ti"));
    EXPECT_EQ(PreviewFileActions::tableText(table, false),
              QStringLiteral("| a | b\\|c | d |\n| --- | --- | --- |\n| e | f |  |\n| g | h | i |"));

    // The row's own page, 5, differs from the 2 and the 4 passed below, so each expected number
    // shows which source won.
    const ResultRow pdf = withPlace(previewRow("/d/a.pdf", FileKind::pdf), SegmentKind::page, 5);
    EXPECT_EQ(PreviewFileActions::tablePage(pdf, 2, 4), 2);             // the host's page first
    EXPECT_EQ(PreviewFileActions::tablePage(pdf, std::nullopt, 4), 4);  // then the remembered one
    EXPECT_EQ(PreviewFileActions::tablePage(pdf, std::nullopt, std::nullopt), 5);
    // This row has no place at all, so with no host page and no remembered page the answer falls
    // to page 1.
    EXPECT_EQ(PreviewFileActions::tablePage(previewRow("/d/a.png", FileKind::image), std::nullopt, std::nullopt), 1);
}

TEST(PreviewFileActions, QuoteFallsBackToThePassageThenThePath)
{
    PreviewServicesRig rig;
    QList<qint64> asked;
    // The loader answers before it returns, so the clipboard and the toast can be checked right
    // after each copy without waiting. Id 7 has a text; other ids get a present but empty string,
    // which is a different case from no answer at all.
    rig.services.passage = [&](qint64 id, bool, std::function<void(std::optional<QString>)> answer) {
        asked << id;
        answer(id == 7 ? std::optional<QString>("segment text") : std::optional<QString>(QString()));
    };
    PreviewFileActions actions(rig.services);

    const ResultRow excerpted = withPlace(previewRow("/d/report.pdf", FileKind::pdf, "the «quick» fox"), SegmentKind::page, 3);
    actions.copyQuoteWithCitation(excerpted);
    EXPECT_TRUE(asked.isEmpty());  // an excerpt needs no loading
    EXPECT_TRUE(rig.clipboardText().startsWith("> \"the quick fox\""));
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Copied quote with citation"));

    // No excerpt is given here, so the quote has to come from the passage loader under the
    // segment's id.
    ResultRow segment = previewRow("/d/plain.txt", FileKind::doc);
    segment.segment = SegmentKind::chunk;
    segment.segmentID = 7;
    actions.copyQuoteWithCitation(segment);
    EXPECT_TRUE(rig.clipboardText().startsWith("> \"segment text\""));

    ResultRow empty = previewRow("/d/empty.txt", FileKind::doc);
    empty.segment = SegmentKind::chunk;
    empty.segmentID = 8;  // the loader gives an empty text
    actions.copyQuoteWithCitation(empty);
    // An empty passage must not become an empty quote: the path is copied instead, and the toast
    // names the path.
    EXPECT_EQ(rig.clipboardText(), QStringLiteral("/d/empty.txt"));
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Copied path"));

    // Matched by its name: the name segment's folder words are no quote.
    ResultRow named = previewRow("/tmp/fx/docs/notes.txt", FileKind::doc, "«tmp» fx docs notes");
    // Id 7 would yield "segment text" if the loader were asked. The path on the clipboard shows
    // that neither the excerpt nor the passage was used for this row.
    named.segmentID = 7;
    actions.copyQuoteWithCitation(named);
    EXPECT_EQ(rig.clipboardText(), QStringLiteral("/tmp/fx/docs/notes.txt"));
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Copied path"));
    // Four copies led to just two requests: the row with a usable excerpt and the row matched by
    // its name never reached the loader.
    EXPECT_EQ(asked, (QList<qint64>{7, 8}));

    // Under the shield: masked (and called so) only when masking is on.
    rig.shield.setIsActive(true);
    // Active shield with masking off: the address stays readable, yet the toast already says
    // transient, so the two effects are separate.
    rig.shield.setRedactSensitiveText(false);
    const ResultRow mail = previewRow("/d/mail.txt", FileKind::doc, "write to anna@example.com");
    actions.copyQuoteWithCitation(mail);
    EXPECT_TRUE(rig.clipboardText().contains("anna@example.com"));
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Copied quote (transient)"));
    // The same actions object is used on both sides of this switch, so the setting has to be read
    // at each copy and not once at construction.
    rig.shield.setRedactSensitiveText(true);
    actions.copyQuoteWithCitation(mail);
    EXPECT_FALSE(rig.clipboardText().contains("anna@example.com"));
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Copied masked quote (transient)"));
    // Masking is still on, but a copied path is not described as masked; only the transient note
    // is added.
    actions.copyQuoteWithCitation(previewRow("/d/none.txt", FileKind::doc));
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Copied path (transient)"));
}

TEST(PreviewFileActions, TablesAreReadFromTheShownPage)
{
    PreviewServicesRig rig;
    QList<int> pages;
    // Empty at first, so the first two reads find no table. The reader captures it by reference,
    // and the test assigns it only after a finished signal, when no read is under way.
    std::optional<TableExtractionResult> answer;
    rig.services.readTable = [&](const QString&, int pageIndex) {
        pages << pageIndex;
        return answer;
    };
    // Page 4 is remembered for whatever row is asked about, the screenshot included, which
    // explains the index 3 recorded for a picture.
    rig.services.rememberedPage = [](const ResultRow&) { return std::optional<int>(4); };
    PreviewFileActions actions(rig.services);
    int finished = 0;
    // extractTable returns before its result is in, so each step waits for the count to rise by
    // one before it looks at the toast or starts the next read.
    QObject::connect(&actions, &PreviewFileActions::finished, [&] { ++finished; });

    const ResultRow pdf = previewRow("/d/Report.PDF", FileKind::pdf);
    // The host's page 3 wins over the remembered 4. Pages are counted from one in the toast and
    // from zero in the reader, so the reader is given 2.
    actions.extractTable(pdf, true, 3);
    ASSERT_TRUE(waitUntil([&] { return finished == 1; }));
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("No table detected on page 3"));
    actions.extractTable(previewRow("/d/shot.png", FileKind::screenshot), true, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return finished == 2; }));
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("No table detected in image"));

    const QList<QStringList> rows{{"x", "y"}, {"1", "2"}};
    answer = TableExtractionResult{rows, TableExtractor::tsv(rows), TableExtractor::markdown(rows)};
    actions.extractTable(pdf, false, std::nullopt);  // the remembered page 4
    ASSERT_TRUE(waitUntil([&] { return finished == 3; }));
    EXPECT_EQ(rig.clipboardText(), QStringLiteral("| x | y |\n| --- | --- |\n| 1 | 2 |"));
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Copied Table as Markdown"));
    actions.extractTable(pdf, true, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return finished == 4; }));
    EXPECT_EQ(rig.clipboardText(), QStringLiteral("x\ty\n1\t2"));
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Copied Table as TSV (Excel / Sheets)"));
    // The remembered page counts for any file; a picture's reader ignores it.
    EXPECT_EQ(pages, (QList<int>{2, 3, 3, 3}));
}

TEST(PreviewFileActions, TrashOffersUndoThatRestoresTheFile)
{
    PreviewServicesRig rig;
    PreviewFileActions actions(rig.services);
    int finished = 0;
    QObject::connect(&actions, &PreviewFileActions::finished, [&] { ++finished; });
    // A real file is written, since the checks below look at the disk before and after the undo.
    const ResultRow row = previewRow(rig.temp.write("docs/report.pdf", "x"), FileKind::pdf);

    actions.trashFile(row, {});
    ASSERT_TRUE(waitUntil([&] { return finished == 1; }));
    EXPECT_FALSE(QFileInfo::exists(row.url));
    ASSERT_TRUE(rig.toasts->currentToast());
    EXPECT_EQ(rig.toasts->currentToast()->message, QStringLiteral("Moved “report.pdf” to Trash"));
    EXPECT_EQ(rig.toasts->currentToast()->actionTitle, QStringLiteral("Undo"));
    // The toast's action is run directly, as a click on Undo would. The restore reports through
    // the same finished signal, hence the wait for a second one.
    rig.toasts->currentToast()->action();
    ASSERT_TRUE(waitUntil([&] { return finished == 2; }));
    EXPECT_TRUE(QFileInfo::exists(row.url));
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Restored “report.pdf”"));

    // A file that cannot be moved says why.
    actions.trashFile(previewRow(rig.temp.file("gone.pdf"), FileKind::pdf), {});
    // finished is emitted for a failure as well, so whoever waits on it is not left hanging. The
    // file was never created, which is what makes the move fail.
    ASSERT_TRUE(waitUntil([&] { return finished == 3; }));
    EXPECT_TRUE(rig.lastMessage().startsWith("Could not move to Trash: ")) << rig.lastMessage().toStdString();
}

TEST(PreviewFileActions, TrashReportsCancelAndFailureAndUndoNamesWhatCameBack)
{
    PreviewServicesRig rig;
    int finished = 0;
    // Held by a plain pointer because the object is deleted further down while a trash operation
    // is still on its way.
    auto* actions = new PreviewFileActions(rig.services);
    QObject::connect(actions, &PreviewFileActions::finished, [&] { ++finished; });

    // A failed batch says the manager's own words.
    actions->trashFile(previewRow(rig.temp.file("gone.pdf"), FileKind::pdf), {});
    ASSERT_TRUE(waitUntil([&] { return finished == 1; }));
    const BatchFailure failure{0, 1, false};
    // The expected text is built from the failure's own description, so rewording that description
    // does not break this check.
    EXPECT_EQ(rig.lastMessage(), "Could not move to Trash: " + failure.description());

    // Cancelled before the worker reached the file: every worker of the pool
    // is held until the cancel has been asked for.
    const QString kept = rig.temp.write("kept.pdf", "x");
    QSemaphore gate, started;
    // One blocking task per pool thread leaves no thread free to run the trash job queued after
    // them.
    const int workers = QThreadPool::globalInstance()->maxThreadCount();
    for (int i = 0; i < workers; ++i)
        QThreadPool::globalInstance()->start([&] {
            // Each task reports that it runs before it blocks. Acquiring as many permits as there
            // are workers therefore proves that the whole pool is held, not merely that the tasks
            // were queued.
            started.release();
            gate.acquire();
        });
    ASSERT_TRUE(started.tryAcquire(workers, 10000));
    actions->trashFile(previewRow(kept, FileKind::pdf), {});
    // The cancel has to come before the gate opens. The other way round a freed worker could move
    // the file first, and the outcome would depend on timing.
    rig.files->cancelActiveOperation();
    gate.release(workers);
    ASSERT_TRUE(waitUntil([&] { return finished == 2; }));
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Trash cancelled"));
    EXPECT_TRUE(QFileInfo::exists(kept));

    // report.pdf is trashed, the bar is replaced before the answer comes, and
    // another file is trashed after it: the toast still comes, and its Undo
    // brings back report.pdf itself, not the newer batch.
    const QString report = rig.temp.write("docs/report.pdf", "x");
    const QString notes = rig.temp.write("docs/notes.txt", "y");
    actions->trashFile(previewRow(report, FileKind::pdf), {});
    // Deleted before the event loop has run again, so the answer finds its sender gone. No
    // finished signal can be counted from here on, which is why the waits below look at the
    // toast's text.
    delete actions;
    ASSERT_TRUE(waitUntil([&] { return rig.lastMessage() == QStringLiteral("Moved “report.pdf” to Trash"); }));
    const auto toast = rig.toasts->currentToast();
    ASSERT_TRUE(toast);
    ASSERT_EQ(toast->actionTitle, QStringLiteral("Undo"));
    // A copy of the action is kept, so it can be called after the newer batch is done and without
    // going back to the current toast.
    const auto undo = toast->action;
    bool other = false;
    // Sent straight to the file manager, which makes notes.txt the latest batch. An undo that
    // simply reverted the last operation would bring back this file and fail the final checks.
    rig.files->trashItemsAsync({notes}, [&](TrashOutcome) { other = true; });
    ASSERT_TRUE(waitUntil([&] { return other; }));
    undo();
    ASSERT_TRUE(waitUntil([&] { return rig.lastMessage().startsWith(QStringLiteral("Restored")); }));
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Restored “report.pdf”"));
    EXPECT_TRUE(QFileInfo::exists(report));
    EXPECT_FALSE(QFileInfo::exists(notes));
}

TEST(PreviewFileActions, CopyToastsSayWhatTheClipboardGot)
{
    // "masked" when masking ran, "(transient)" when the markers went along.
    struct Case {
        bool shield, redact, transient;
        const char* quote;
        const char* path;
        bool markers;
    };
    // Masking needs shield and redact, the markers need shield and transient, and neither pair
    // depends on the other. The first case has both switches on with the shield off and must look
    // like an ordinary copy.
    const std::vector<Case> cases{
        {false, true, true, "Copied quote with citation", "Copied path", false},
        {true, false, true, "Copied quote (transient)", "Copied path (transient)", true},
        {true, true, true, "Copied masked quote (transient)", "Copied path (transient)", true},
        {true, true, false, "Copied masked quote", "Copied path", false},
        {true, false, false, "Copied quote with citation", "Copied path", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shield << c.redact << c.transient);
        // A fresh rig for each case keeps an earlier case's clipboard markers and toasts out of
        // the checks.
        PreviewServicesRig rig;
        rig.shield.setIsActive(c.shield);
        rig.shield.setRedactSensitiveText(c.redact);
        rig.shield.setTransientClipboard(c.transient);
        PreviewFileActions actions(rig.services);
        actions.copyQuoteWithCitation(previewRow("/d/mail.txt", FileKind::doc, "write to anna@example.com"));
        EXPECT_EQ(rig.lastMessage(), QString::fromUtf8(c.quote));
        EXPECT_EQ(SafeClipboard::containsSensitiveMarkers(rig.pasteboard), c.markers);
        // The address disappears exactly when masking ran; the transient switch has no say in it.
        EXPECT_EQ(rig.clipboardText().contains("anna@example.com"), !(c.shield && c.redact));
        actions.copyQuoteWithCitation(previewRow("/d/none.txt", FileKind::doc));
        EXPECT_EQ(rig.lastMessage(), QString::fromUtf8(c.path));
    }
}

TEST(PreviewFileActions, DuplicateNamesTheCopy)
{
    PreviewServicesRig rig;
    PreviewFileActions actions(rig.services);
    int finished = 0;
    QObject::connect(&actions, &PreviewFileActions::finished, [&] { ++finished; });
    const QString path = rig.temp.write("report.pdf", "x");
    // With "report copy.pdf" already taken, the duplicate has to move on to "report copy 2.pdf"
    // and leave the existing file's name alone.
    rig.temp.write("report copy.pdf", "y");
    actions.duplicate(previewRow(path, FileKind::pdf));
    ASSERT_TRUE(waitUntil([&] { return finished == 1; }));
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Duplicated “report copy 2.pdf”"));
    actions.duplicate(previewRow(rig.temp.file("missing.pdf"), FileKind::pdf));
    ASSERT_TRUE(waitUntil([&] { return finished == 2; }));
    // Only the start is compared, as the rest is the reason for the failure.
    EXPECT_TRUE(rig.lastMessage().startsWith("Failed to duplicate: "));
}
