// The recognised-text overlay's state: placing boxes over a letterboxed
// picture, the recognition identity, dropping late results of superseded
// runs (with a recogniser held shut until the test opens it), loading from
// a file, and the copy report.
#include "previews/NormalisedBox.h"
#include "previews/OCRHighlightModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>

namespace {

// Each call makes a new image with a cache key of its own, even for equal sizes. The width matters
// most: LatchedRecognizer uses it to tell pictures apart.
QImage picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

RecognizedTextBlock block(const QString& id, const QString& text, QRectF box = QRectF(0.1, 0.1, 0.5, 0.2)) {
    return {id, text, box, 0.9f};
}

// A recogniser whose answers are held back per picture width until the test
// opens that gate.
class LatchedRecognizer {
public:
    // Announces the start, then waits for the gate of this picture's width. The cancel flag is
    // ignored, so a superseded run stays here until its gate opens; a test that starts a run must
    // open its width before it settles, or it hangs.
    QList<RecognizedTextBlock> recognize(const QImage& image, double timeout, const std::atomic<bool>* = nullptr) {
        std::unique_lock<std::mutex> hold(m_lock);
        m_timeouts.push_back(timeout);
        ++m_started;
        m_changed.notify_all();
        // Waiting releases the lock, which lets open() in. If the gate was opened beforehand the
        // condition already holds and the run does not wait.
        m_changed.wait(hold, [&] { return m_answers.count(image.width()) > 0; });
        // The answer stays in the map, so later pictures of the same width are answered at once.
        return m_answers[image.width()];
    }
    void open(int width, QList<RecognizedTextBlock> answer) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_answers[width] = std::move(answer);
        // Runs of several widths and waitForStarts share one condition variable, so all must be
        // woken; waking a single one could pick a waiter whose condition is still false.
        m_changed.notify_all();
    }
    // Counts starts over the recogniser's whole life, finished runs included: after one run, the
    // second is awaited with 2.
    void waitForStarts(int count) {
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [&] { return m_started >= count; });
    }
    // Returns a copy made under the lock, since pool threads append to the list. An empty list
    // proves that no recognition ran.
    std::vector<double> timeouts() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_timeouts;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::map<int, QList<RecognizedTextBlock>> m_answers;
    std::vector<double> m_timeouts;
    int m_started = 0;
};

// The order of the members matters on destruction: the model goes first, then the pool, which
// waits for its running work, and the recogniser that this work uses goes last. The services point
// back to this object, so it must not be moved.
struct Rig {
    LatchedRecognizer recognizer;
    QThreadPool pool;
    QStringList copies;
    std::unique_ptr<OCRHighlightModel> model;

    Rig() {
        // More than one thread is needed: an old run held at its gate occupies a thread while the
        // newer one has to start.
        pool.setMaxThreadCount(4);
        OCRHighlightModel::Services services;
        services.recognize = [this](const QImage& image, double timeout, const std::atomic<bool>* cancel) {
            return recognizer.recognize(image, timeout, cancel);
        };
        // Stands in for reading a file: a path ending in ".png" gives a 30 by 10 picture, anything
        // else a null image, as a failed load does.
        services.load = [](const QString& path) { return path.endsWith(".png") ? picture(30, 10) : QImage(); };
        services.schedule = [this](std::function<void()> work) { pool.start(std::move(work)); };
        // Each copy adds two entries, the text and then its message, so copy number n, from 0, is
        // at 2n and 2n + 1.
        services.copy = [this](const QString& text, const QString& message) { copies << text << message; };
        services.pillActions.copy = [](const QString&, const QString&) {};
        services.pillActions.open = [](const QUrl&) {};
        model = std::make_unique<OCRHighlightModel>(services);
    }
    // Runs the GUI thread's queue until the pool is idle and every posted
    // result has been delivered.
    void settle() {
        // Blocks the GUI thread, so every started width must have been opened before. Results are
        // delivered only afterwards, by the event passes; the second pass takes what handling the
        // first may have queued.
        pool.waitForDone();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

QStringList texts(const QList<RecognizedTextBlock>& blocks) {
    QStringList out;
    for (const auto& b : blocks) out << b.text;
    return out;
}

} // namespace

TEST(OCRHighlightModelTest, BoxesFollowTheFittedPictureNotTheBands) {
    struct Case {
        const char* name;
        QSizeF display;
        QSizeF source;
        QRectF box;       // normalised, lower-left origin
        QRectF expected;  // overlay coordinates, top-left origin
    };
    // First case: a 100 by 100 picture in 400 by 200 is scaled by 2 to 200 by 200, leaving a band
    // of 100 on each side. The box reaches from 0.9 to 1.0 measured from the bottom, so its top is
    // at 1 - 0.9 - 0.1 = 0, its width 0.5 × 200 = 100 and its height 0.1 × 200 = 20. In the third
    // case the scale is 0.5 and the band above is 75, which is where a box touching the top must
    // start.
    const Case cases[] = {
        {"square picture in a wide frame: bands left and right", {400, 200}, {100, 100}, {0, 0.9, 0.5, 0.1}, {100, 0, 100, 20}},
        {"wide picture in a square frame: bands above and below", {200, 200}, {400, 100}, {0, 0, 1, 1}, {0, 75, 200, 50}},
        {"box touching the top edge starts at the picture's top", {200, 200}, {400, 100}, {0.5, 0.8, 0.25, 0.2}, {100, 75, 50, 10}},
        {"box at the bottom-left corner", {300, 300}, {300, 300}, {0, 0, 0.1, 0.1}, {0, 270, 30, 30}},
        {"no picture size: the whole frame", {100, 50}, {0, 0}, {0, 0, 1, 0.5}, {0, 25, 100, 25}},
    };
    for (const Case& c : cases) {
        const QRectF frame = NormalisedBox::aspectFit(c.source, QRectF(QPointF(0, 0), c.display));
        const QRectF placed = NormalisedBox::toView(c.box, frame);
        // Compared with a margin because fractions such as 0.9 and 0.1 have no exact binary form.
        EXPECT_NEAR(placed.x(), c.expected.x(), 1e-9) << c.name;
        EXPECT_NEAR(placed.y(), c.expected.y(), 1e-9) << c.name;
        EXPECT_NEAR(placed.width(), c.expected.width(), 1e-9) << c.name;
        EXPECT_NEAR(placed.height(), c.expected.height(), 1e-9) << c.name;
    }
}

TEST(OCRHighlightModelTest, RectForUsesTheRecognisedPictureThenThePictureThenTheFrame) {
    Rig rig;
    OCRHighlightModel& model = *rig.model;
    model.setDisplaySize(QSizeF(200, 200));
    // No picture yet: the frame itself.
    EXPECT_EQ(model.rectFor(QRectF(0, 0, 1, 1)), QRectF(0, 0, 200, 200));
    // The picture shown (400 × 100) before any result.
    model.setSource(QString(), picture(400, 100), 0);
    // The recogniser is still held shut here, so this rectangle comes from the picture that was
    // set and not from a result.
    EXPECT_EQ(model.rectFor(QRectF(0, 0, 1, 1)), QRectF(0, 75, 200, 50));
    // The box is 0.2 wide and 0.05 high in the view. Its centre lies at 0.5005 × 200 = 100.1
    // across and 75 + (1 - 0.5005) × 50 = 99.975 down, which the enlarged rectangle must keep.
    rig.recognizer.open(400, {block("a", "thin", QRectF(0.5, 0.5, 0.001, 0.001))});
    rig.settle();
    ASSERT_EQ(model.blocks().size(), 1);
    EXPECT_EQ(*model.sourceImageSize(), QSizeF(400, 100));
    // A line narrower and lower than 10 is drawn 10 by 10 about its centre.
    const QRectF hit = model.hitRect(model.blocks().first());
    EXPECT_DOUBLE_EQ(hit.width(), 10);
    EXPECT_DOUBLE_EQ(hit.height(), 10);
    EXPECT_NEAR(hit.center().x(), 100.1, 1e-9);
    EXPECT_NEAR(hit.center().y(), 100 - 0.025, 1e-9);
    // Outside the thin line itself but inside the enlarged rectangle, which runs from 95.1 to
    // 105.1 across and from 94.975 to 104.975 down.
    EXPECT_EQ(model.blockAt(QPointF(97, 98))->id, "a");
    EXPECT_FALSE(model.blockAt(QPointF(10, 10)));
    // One entry, so the picture was recognised once, with a timeout of 120.
    EXPECT_EQ(rig.recognizer.timeouts(), std::vector<double>{120});
}

TEST(OCRHighlightModelTest, TaskIdentity) {
    const QImage image = picture(4, 4);
    // The parts are path, number and picture key, with "nil" for an empty path and "none" for a
    // null picture.
    EXPECT_EQ(OCRHighlightModel::taskIdentity(QString(), 0, QImage()), "nil:0:none");
    EXPECT_EQ(OCRHighlightModel::taskIdentity("/p/a.png", 3, image), "/p/a.png:3:" + QString::number(image.cacheKey()));
    // Another picture object of the same pixels is another identity.
    EXPECT_NE(OCRHighlightModel::taskIdentity("/p/a.png", 3, image), OCRHighlightModel::taskIdentity("/p/a.png", 3, picture(4, 4)));
}

TEST(OCRHighlightModelTest, LateResultOfAnEarlierPictureIsDropped) {
    // Both orders are tried, since dropping a late result must not depend on which run ends first.
    for (const bool olderFinishesFirst : {false, true}) {
        SCOPED_TRACE(olderFinishesFirst ? "older run finishes first" : "newer run finishes first");
        Rig rig;
        OCRHighlightModel& model = *rig.model;
        model.setDisplaySize(QSizeF(300, 300));
        model.setSource("/p/page.pdf", picture(100, 50), 0);
        model.setHighlightsEnabled(true);
        // Makes sure that the first run is inside the recogniser before the page changes;
        // otherwise it might not have begun, and there would be no late result to test.
        rig.recognizer.waitForStarts(1);
        // Paging: the old page's result must never show.
        model.setSource("/p/page.pdf", picture(200, 100), 1);
        // Each new identity raises the generation by one, and the blocks are empty at once, before
        // the new run has answered.
        EXPECT_EQ(model.generation(), 2u);
        EXPECT_TRUE(model.blocks().isEmpty());
        rig.recognizer.waitForStarts(2);
        if (olderFinishesFirst) {
            rig.recognizer.open(100, {block("old", "old page #abcdef")});
            // settle() would hang here because the newer run is still held shut. The event loop is
            // turned for 100 ms instead, giving the old result time to arrive and be wrongly
            // applied.
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 100) QCoreApplication::processEvents();
            EXPECT_TRUE(model.blocks().isEmpty());
            EXPECT_TRUE(model.pills().isEmpty());
            rig.recognizer.open(200, {block("new", "new page https://example.com")});
            rig.settle();
        } else {
            rig.recognizer.open(200, {block("new", "new page https://example.com")});
            // Waits for the newer result to show while the old run still holds its thread, so
            // settle() cannot be used yet. The 30 seconds only bound a failing test.
            QElapsedTimer clock;
            clock.start();
            while (model.blocks().isEmpty() && clock.elapsed() < 30000) QCoreApplication::processEvents();
            // Now the old result meets a model that already shows the newer one, and must not
            // replace it.
            rig.recognizer.open(100, {block("old", "old page #abcdef")});
            rig.settle();
        }
        EXPECT_EQ(texts(model.blocks()), QStringList{"new page https://example.com"});
        ASSERT_EQ(model.pills().size(), 1);
        EXPECT_EQ(model.pills().first().title, "example.com");
        // The size belongs to the second picture too, so nothing of the first run was applied.
        EXPECT_EQ(*model.sourceImageSize(), QSizeF(200, 100));
        // The switch keeps its state across pictures.
        EXPECT_TRUE(model.isHighlightsEnabled());
    }
}

TEST(OCRHighlightModelTest, SameIdentityDoesNotRecogniseAgainAndTheSwitchLeavesPills) {
    Rig rig;
    OCRHighlightModel& model = *rig.model;
    const QImage image = picture(60, 60);
    model.setSource("/p/a.png", image, 0);
    rig.recognizer.open(60, {block("x", "code 123456")});
    rig.settle();
    // Same path, number and image object, hence the same identity: the call is ignored and the
    // generation stays 1.
    model.setSource("/p/a.png", image, 0);
    EXPECT_EQ(model.generation(), 1u);
    ASSERT_EQ(model.pills().size(), 1);
    // Two toggles bring the switch back to where it began; neither the pills nor the blocks may be
    // lost on the way.
    model.toggleHighlights();
    model.toggleHighlights();
    EXPECT_EQ(model.pills().size(), 1);
    EXPECT_EQ(model.blocks().size(), 1);
}

TEST(OCRHighlightModelTest, PictureLoadedFromTheFileWhenNoneIsGiven) {
    Rig rig;
    OCRHighlightModel& model = *rig.model;
    // Opened in advance for width 30, the width of the picture that the rig's loader makes, so the
    // run is answered without waiting.
    rig.recognizer.open(30, {block("f", "from the file")});
    model.setSource("/p/shot.png", QImage(), 0);
    rig.settle();
    EXPECT_EQ(texts(model.blocks()), QStringList{"from the file"});
    EXPECT_EQ(*model.sourceImageSize(), QSizeF(30, 10));

    // A file that cannot be loaded: the overlay stays empty, silently.
    model.setSource("/p/broken.heic", QImage(), 0);
    rig.settle();
    EXPECT_TRUE(model.blocks().isEmpty());
    EXPECT_TRUE(model.pills().isEmpty());
    EXPECT_FALSE(model.isRecognizing());
}

TEST(OCRHighlightModelTest, ModelGoneBeforeTheResultArrives) {
    Rig rig;
    rig.model->setSource(QString(), picture(80, 80), 0);
    // The run must be inside the recogniser before the model goes, so that its result really
    // arrives afterwards. It can still finish, as the recogniser belongs to the rig and not to the
    // model.
    rig.recognizer.waitForStarts(1);
    rig.model.reset();
    rig.recognizer.open(80, {block("z", "late")});
    rig.settle();  // nothing to apply it to, and no crash
    SUCCEED();
}

TEST(OCRHighlightModelTest, CopyReportsAShortenedTextAndCopiesTheWholeText) {
    Rig rig;
    // 28 characters are the longest text reported whole. With 29 the message keeps the first 25,
    // "a" to "y", and adds an ellipsis, while the copied text stays complete.
    const QString twentyEight = QStringLiteral("abcdefghijklmnopqrstuvwxyz12");
    const QString twentyNine = twentyEight + QLatin1Char('3');
    rig.model->copyText(twentyEight);
    rig.model->copyText(twentyNine);
    ASSERT_EQ(rig.copies.size(), 4);
    EXPECT_EQ(rig.copies[0], twentyEight);
    EXPECT_EQ(rig.copies[1], "Copied: \"" + twentyEight + "\"");
    EXPECT_EQ(rig.copies[2], twentyNine);
    EXPECT_EQ(rig.copies[3], "Copied: \"abcdefghijklmnopqrstuvwxy" + QString(QChar(0x2026)) + "\"");
}

TEST(OCRHighlightModelTest, RebuiltOverlayOverTheSamePictureDoesNotRecogniseAgain) {
    // Created outside both rigs so that they share one image object and with it one cache key; a
    // second picture of the same size would be another identity.
    const QImage image = picture(90, 90);
    {
        // This rig and its model are gone at the closing brace, so what the second model shows
        // must come from results that outlive a model.
        Rig first;
        first.model->setSource("/p/card.png", image, 0);
        first.recognizer.open(90, {block("c", "code 4455")});
        first.settle();
        ASSERT_EQ(first.model->pills().size(), 1);
    }
    Rig rebuilt;
    rebuilt.model->setSource("/p/card.png", image, 0);
    // Applied at once, without a recognition.
    EXPECT_FALSE(rebuilt.model->isRecognizing());
    EXPECT_EQ(texts(rebuilt.model->blocks()), QStringList{"code 4455"});
    EXPECT_EQ(rebuilt.model->pills().size(), 1);
    // The second rig never opens width 90, so a recognition started by mistake would hang here
    // instead of passing unnoticed.
    rebuilt.settle();
    EXPECT_TRUE(rebuilt.recognizer.timeouts().empty());
}

// A recognition takes long (seconds, more on a loaded machine); one nobody
// waits for any more must end early, or quitting waits for it. The
// recogniser here runs until it is told to stop, as a long pass would.
TEST(OCRHighlightModelTest, ARecognitionNobodyWaitsForIsToldToStop) {
    // The model is passed as a reference to its owning pointer, so that a case can destroy it as
    // well as call it.
    const struct {
        const char* name;
        std::function<void(std::unique_ptr<OCRHighlightModel>&)> leave;
    } cases[] = {
        {"the model is dropped (its preview closed, the application quitting)",
         [](std::unique_ptr<OCRHighlightModel>& model) { model.reset(); }},
        {"another picture is shown", [](std::unique_ptr<OCRHighlightModel>& model) {
             model->setSource(QString(), picture(40, 10), 0);
         }},
    };
    for (const auto& c : cases) {
        QThreadPool pool;
        std::mutex lock;
        std::condition_variable changed;
        int started = 0;
        bool firstStopped = false;
        OCRHighlightModel::Services services;
        services.recognize = [&](const QImage& image, double, const std::atomic<bool>* cancel) {
            std::unique_lock<std::mutex> hold(lock);
            // Only the first run is watched. Showing another picture starts a second one, which
            // returns at once with nothing.
            const bool first = ++started == 1;
            changed.notify_all();
            if (!first) return QList<RecognizedTextBlock>();
            // Bounded only so that a fault fails the test instead of hanging it.
            firstStopped = changed.wait_for(hold, std::chrono::seconds(60), [&] { return cancel && cancel->load(); });
            Q_UNUSED(image);
            return QList<RecognizedTextBlock>();
        };
        services.schedule = [&](std::function<void()> work) { pool.start(std::move(work)); };
        services.pillActions.copy = [](const QString&, const QString&) {};
        services.pillActions.open = [](const QUrl&) {};
        auto model = std::make_unique<OCRHighlightModel>(services);
        model->setSource(QString(), picture(30, 10), 0);
        {
            std::unique_lock<std::mutex> hold(lock);
            // Leaving before the run has started would test nothing: the recogniser must already
            // be waiting on its flag.
            changed.wait(hold, [&] { return started >= 1; });
        }
        c.leave(model);
        // The flag is read under the recogniser's lock: wake it to look.
        while (!pool.waitForDone(50)) {
            std::lock_guard<std::mutex> hold(lock);
            changed.notify_all();
        }
        // Read without the lock, which is fine once the pool is idle and no run can write it any
        // more.
        EXPECT_TRUE(firstStopped) << c.name;
        model.reset();
        // The recogniser uses the mutex and the condition variable of this scope, which are
        // destroyed before the pool, so no run may be left when the scope ends.
        pool.waitForDone();
        QCoreApplication::processEvents();
    }
}
