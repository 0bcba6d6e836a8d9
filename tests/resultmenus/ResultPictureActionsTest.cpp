// The result menu's picture and table tools: what each puts on the
// clipboard and the one toast it says, the transient wording while the
// shield is on, the page a table is read from, the work kept off the GUI
// thread, and a failure leaving the clipboard as it was.
#include "previews/ResultPictureActions.h"

#include "Platform/Error.h"
#include "Platform/UserDefaults.h"
#include "components/FakeScheduler.h"
#include "components/ToastManager.h"
#include "documents/CutoutError.h"
#include "panel/PanelTestSupport.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/Pasteboard.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QMimeData>
#include <QSemaphore>
#include <QThread>
#include <gtest/gtest.h>
#include <atomic>
#include <mutex>

namespace {

// Gives each test its own defaults, shield, toasts and clipboard. A test fills in the service
// functions it needs, calls make, starts one action and waits with settle before it looks at the
// toasts and the clipboard.
class ResultPictureActionsTest : public ::testing::Test {
protected:
    // The table-driven tests call this again for each row to get fresh objects and a fresh
    // clipboard. It leaves the finished count and the announced list alone, so those loops reset
    // both themselves.
    void SetUp() override
    {
        isolateUserFolders();
        defaults = std::make_unique<UserDefaults>(QStringLiteral("PictureActions"), temp.file(QStringLiteral("defaults")));
        shield = std::make_unique<PrivacyShieldStore>(*defaults, center);
        toasts = std::make_unique<ToastManager>(std::make_unique<FakeScheduler>());
        QObject::connect(toasts.get(), &ToastManager::announced, [this](const QString& text) { announced << text; });
        // Something else was on the clipboard before.
        pasteboard.declareTypes({Pasteboard::stringType});
        // clipboardUntouched looks for exactly this text, so a failed action that cleared or
        // replaced the clipboard is noticed.
        pasteboard.setData("before", Pasteboard::stringType);
    }

    // Overwrites the toasts, shield and pasteboard in the given services, so a test sets only the
    // work functions. It takes raw pointers from the fixture's owners, so it must run after SetUp
    // and again after each further SetUp.
    void make(ResultPictureActions::Services services)
    {
        services.toasts = toasts.get();
        services.shield = shield.get();
        services.pasteboard = &pasteboard;
        actions = std::make_unique<ResultPictureActions>(services);
        QObject::connect(actions.get(), &ResultPictureActions::finished, [this] { ++finished; });
    }

    // Returns as soon as one action has finished. A count left over from an earlier row would end
    // the wait at once, before the new action had done its work.
    bool settle() { return waitFor([&] { return finished >= 1; }); }

    // Called from inside the fake services, which run on worker threads, so the list is guarded by
    // the mutex.
    void noteThread()
    {
        std::lock_guard lock(mutex);
        workThreads << QThread::currentThread();
    }
    // An empty list fails too, so a service that was never called does not pass as work done
    // elsewhere. The notes gather over a whole test: one from the GUI thread fails its own row and
    // the rows after it.
    bool workedOffTheGuiThread()
    {
        std::lock_guard lock(mutex);
        return !workThreads.isEmpty() && !workThreads.contains(QThread::currentThread());
    }

    QString clipboardText() const { return pasteboard.mimeData().text(); }
    // Both halves are needed, since a picture could be added while the old text stays readable.
    bool clipboardUntouched() const { return clipboardText() == QLatin1String("before") && !pasteboard.mimeData().hasImage(); }

    TempFolder temp;
    NotificationCenter center;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PrivacyShieldStore> shield;
    std::unique_ptr<ToastManager> toasts;
    MimePasteboard pasteboard;
    // Declared after the shield, toasts and pasteboard it points to, so it is destroyed before
    // them.
    std::unique_ptr<ResultPictureActions> actions;
    QStringList announced;
    int finished = 0;
    std::mutex mutex;
    QList<QThread*> workThreads;
};

QImage picture()
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

TEST_F(ResultPictureActionsTest, whichToolsEachKindOffers)
{
    struct Case {
        FileKind kind;
        bool folder;
        bool picture;  // desktop picture, cut-out and PNG
        bool table;
    };
    // The last row shows that the folder flag outranks the kind: an image row marked as a folder
    // offers none of the tools. A PDF offers the table tool but none of the picture tools.
    const Case cases[] = {
        {FileKind::image, false, true, true},  {FileKind::screenshot, false, true, true},
        {FileKind::pdf, false, false, true},   {FileKind::video, false, false, false},
        {FileKind::code, false, false, false}, {FileKind::image, true, false, false},
    };
    for (const Case& c : cases) {
        ResultRow row;
        row.url = QStringLiteral("/f/x");
        row.kind = c.kind;
        row.isFolder = c.folder;
        SCOPED_TRACE(ResultRow::kindLabel(c.kind).toStdString() + (c.folder ? " folder" : ""));
        EXPECT_EQ(ResultPictureActions::canSetDesktopPicture(row), c.picture);
        EXPECT_EQ(ResultPictureActions::canCopySubject(row), c.picture);
        EXPECT_EQ(ResultPictureActions::canCopyAsPNG(row), c.picture);
        EXPECT_EQ(ResultPictureActions::canExtractTable(row), c.table);
    }
}

TEST_F(ResultPictureActionsTest, aTableIsReadFromThePageShownAndSaysWhichPageHadNone)
{
    // The result carries the cells together with ready TSV and Markdown text. The two rows that
    // find a table expect one of these texts on the clipboard unchanged, as the format asks.
    const TableExtractionResult table{{{"a", "b"}, {"1", "2"}}, QStringLiteral("a\tb\n1\t2"),
                                      QStringLiteral("| a | b |\n| --- | --- |\n| 1 | 2 |")};
    struct Case {
        const char* name;
        QString file;
        FileKind kind;
        // Pages count from one and the reader's index from zero, so page 7 must arrive as index 6.
        // With no remembered page the index is 0, and the toast for a PDF says page 1.
        std::optional<int> shownPage;
        bool found;
        ResultPictureActions::TableFormat format;
        bool shield;
        int expectedIndex;
        QString toast;
        QString copied;
    };
    using Format = ResultPictureActions::TableFormat;
    const Case cases[] = {
        {"a PDF on page 7 reads index 6", "report.pdf", FileKind::pdf, 7, false, Format::tsv, false, 6,
         "No table detected on page 7", "before"},
        {"a PDF never previewed reads the first page", "report.PDF", FileKind::pdf, std::nullopt, false, Format::tsv,
         false, 0, "No table detected on page 1", "before"},
        {"an image without a table", "shot.png", FileKind::screenshot, std::nullopt, false, Format::markdown, false, 0,
         "No table detected in image", "before"},
        {"a found table as TSV", "report.pdf", FileKind::pdf, 2, true, Format::tsv, false, 1,
         "Copied Table as TSV (Excel / Sheets)", "a\tb\n1\t2"},
        {"as Markdown, worded the same with the shield on", "shot.png", FileKind::image, std::nullopt, true,
         Format::markdown, true, 0, "Copied Table as Markdown", "| a | b |\n| --- | --- |\n| 1 | 2 |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        finished = 0;
        announced.clear();
        shield->setIsActive(c.shield);
        std::optional<int> readIndex;
        ResultPictureActions::Services services;
        // The row is caught by value and the rest by reference. readIndex is written on a worker
        // thread and read only after settle has seen the action finish.
        services.readTable = [&, c](const QString&, int pageIndex) -> std::optional<TableExtractionResult> {
            noteThread();
            readIndex = pageIndex;
            if (!c.found) return std::nullopt;
            return table;
        };
        services.rememberedPage = [c](const ResultRow&) { return c.shownPage; };
        make(services);
        ResultRow row = ResultRow::fromFile(QStringLiteral("/f/") + c.file, c.kind);
        actions->copyTable(row, c.format);
        ASSERT_TRUE(settle());
        EXPECT_TRUE(workedOffTheGuiThread());
        // An optional that was never filled differs from every number, so this also fails when the
        // reader was not called.
        EXPECT_EQ(readIndex, c.expectedIndex);
        EXPECT_EQ(announced, QStringList{c.toast});
        EXPECT_EQ(clipboardText(), c.copied);
    }
}

TEST_F(ResultPictureActionsTest, universalPNGFallsBackToThePictureAndSaysWhenNeitherWorks)
{
    struct Case {
        const char* name;
        bool png;
        bool image;
        bool shield;
        QString toast;
        bool pngOnClipboard;
    };
    // The picture is the second choice: it counts only when no PNG data comes back, and the toast
    // then says Image in place of PNG. Either way the clipboard must offer the PNG type.
    const Case cases[] = {
        {"PNG data", true, true, false, "Copied Universal PNG", true},
        {"PNG data with the shield on", true, true, true, "Copied Universal PNG (transient)", true},
        {"only a picture", false, true, false, "Copied Universal Image", true},
        {"only a picture with the shield on", false, true, true, "Copied Universal Image (transient)", true},
        {"neither", false, false, false, "Failed to transcode image", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        finished = 0;
        announced.clear();
        shield->setIsActive(c.shield);
        ResultPictureActions::Services services;
        QByteArray encoded;
        {
            // The inner block closes the buffer before the encoded bytes are handed to the service
            // below.
            QBuffer buffer(&encoded);
            buffer.open(QIODevice::WriteOnly);
            picture().save(&buffer, "PNG");
        }
        // The bytes are caught by reference. They live until the end of the row, past the wait in
        // settle, so the worker can still read them.
        services.pngData = [&, c](const QString&) -> std::optional<QByteArray> {
            noteThread();
            if (c.png) return encoded;
            return std::nullopt;
        };
        services.universalImage = [c](const QString&) -> std::optional<QImage> {
            if (c.image) return picture();
            return std::nullopt;
        };
        make(services);
        actions->copyAsPNG(ResultRow::fromFile(QStringLiteral("/f/photo.heic"), FileKind::image));
        ASSERT_TRUE(settle());
        EXPECT_TRUE(workedOffTheGuiThread());
        EXPECT_EQ(announced, QStringList{c.toast});
        EXPECT_EQ(pasteboard.types().contains(Pasteboard::pngType), c.pngOnClipboard);
        if (!c.pngOnClipboard) EXPECT_TRUE(clipboardUntouched());
    }
}

TEST_F(ResultPictureActionsTest, theCutoutSaysTheServicesOwnWordsWhenItFails)
{
    struct Case {
        const char* name;
        // Either returns a picture or throws, so one table covers success and both errors.
        std::function<QImage()> cut;
        bool shield;
        QString toast;
        bool copied;
    };
    const Case cases[] = {
        {"a subject", [] { return picture(); }, false, "Copied Cutout (transparent PNG)", true},
        {"a subject with the shield on", [] { return picture(); }, true, "Copied Cutout (transient PNG)", true},
        {"no subject", []() -> QImage { throw CutoutError::noSubjectFound(); }, false,
         "No distinct foreground subject found in image.", false},
        {"an unreadable file", []() -> QImage { throw CutoutError::cannotReadImage(); }, false,
         "Could not load image file.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        finished = 0;
        announced.clear();
        shield->setIsActive(c.shield);
        ResultPictureActions::Services services;
        // A throw here happens on the worker thread. The action has to turn it into a toast and
        // still report that it finished, or settle would run out of time.
        services.cutout = [&, c](const QString&) {
            noteThread();
            return c.cut();
        };
        make(services);
        actions->copySubject(ResultRow::fromFile(QStringLiteral("/f/cat.jpg"), FileKind::image));
        ASSERT_TRUE(settle());
        EXPECT_TRUE(workedOffTheGuiThread());
        EXPECT_EQ(announced, QStringList{c.toast});
        EXPECT_EQ(pasteboard.types().contains(Pasteboard::pngType), c.copied);
        if (!c.copied) EXPECT_TRUE(clipboardUntouched());
    }
}

TEST_F(ResultPictureActionsTest, theDesktopPictureIsSetOffTheGuiThread)
{
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "refused" : "set");
        SetUp();
        finished = 0;
        announced.clear();
        ResultPictureActions::Services services;
        services.setDesktopPicture = [&, fails](const QString&) {
            noteThread();
            // The error's text must follow the fixed words "Failed to set desktop picture: ",
            // unlike the cut-out, whose error text stands alone in the toast.
            if (fails) throw TallowmereError(QStringLiteral("no desktop to set it on"));
        };
        make(services);
        actions->setDesktopPicture(ResultRow::fromFile(QStringLiteral("/f/sky.jpg"), FileKind::image));
        ASSERT_TRUE(settle());
        EXPECT_TRUE(workedOffTheGuiThread());
        EXPECT_EQ(announced, QStringList{fails ? QStringLiteral("Failed to set desktop picture: no desktop to set it on")
                                               : QStringLiteral("Desktop picture updated")});
    }
}

} // namespace

namespace {

TEST_F(ResultPictureActionsTest, atMostTwoTablesAreReadAtOnce)
{
    std::atomic<int> running{0}, most{0};
    // Starts with no permits, so each reader stops inside the service and the number running holds
    // still while it is measured.
    QSemaphore gate;
    ResultPictureActions::Services services;
    services.readTable = [&](const QString&, int) -> std::optional<TableExtractionResult> {
        const int now = ++running;
        // Raises the peak without losing an update from another thread. With a peak of 1 and now
        // at 2, the exchange stores 2. If another reader stored 2 first, the exchange fails, loads
        // 2 into seen, and the loop ends because 2 is not above 2.
        for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {}
        gate.acquire();
        --running;
        return std::nullopt;
    };
    make(services);
    // All four calls are made while the gate is shut, so copyTable has to return without waiting
    // for its reader, or the test would hang here.
    for (int i = 0; i < 4; ++i) actions->copyTable(ResultRow::fromFile(QStringLiteral("/f/p.pdf"), FileKind::pdf),
                                                   ResultPictureActions::TableFormat::tsv);
    // The pool takes two; the other two wait however long the first take.
    waitFor([&] { return running == 2; });
    // The condition never holds, so the full wait passes and a third reader has time to start if
    // the limit let it.
    waitFor([] { return false; }, 200);
    EXPECT_EQ(most.load(), 2);
    // Two permits free the readers already waiting and two are for the queued ones. A reader
    // counts itself out before it returns, so the second check of the peak also covers the
    // change-over.
    gate.release(4);
    // The readers use the gate and the counters of this function by reference, so all four must
    // have finished before it returns.
    ASSERT_TRUE(waitFor([&] { return finished == 4; }));
    EXPECT_EQ(most.load(), 2);
}

} // namespace
