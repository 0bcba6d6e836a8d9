// The render worker with a latched fake renderer: six slots, newest parked
// request first, one render per key, cancellation of shares, slots freed at
// once by cancellation, and no delivery after shutdown.
#include "components/ThumbnailWorker.h"

#include <QElapsedTimer>
#include <QSet>
#include <QThread>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// Renders block until the test opens their latch; starts are recorded.
struct LatchedRenderer {
    std::mutex lock;
    std::condition_variable changed;
    QStringList started;
    QSet<QString> open;
    int renders = 0;
    std::atomic<int> returned{0};
    // Like a thumbnailer process or a PDF page: notices no cancellation.
    bool stubborn = false;

    QImage operator()(const QString& path, int bucket, const std::atomic<bool>& cancelled) {
        std::unique_lock guard(lock);
        started << path;
        ++renders;
        changed.notify_all();
        changed.wait(guard, [&] { return open.contains(path) || (cancelled && !stubborn); });
        ++returned;
        if (cancelled && !stubborn)
            return {};
        QImage image(bucket, bucket / 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    }
    void release(const QString& path) {
        std::lock_guard guard(lock);
        open.insert(path);
        changed.notify_all();
    }
    bool waitStarted(int count) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(5), [&] { return started.size() >= count; });
    }
    // Wakes renders so they see a cancellation.
    void poke() {
        std::lock_guard guard(lock);
        changed.notify_all();
    }
    QStringList startedNow() {
        std::lock_guard guard(lock);
        return started;
    }
};

struct Results {
    std::mutex lock;
    QHash<QString, QImage> images;
    int calls = 0;
    ThumbnailWorker::Callback into(const QString& name) {
        return [this, name](const QImage& image) {
            std::lock_guard guard(lock);
            images.insert(name, image);
            ++calls;
        };
    }
    int count() {
        std::lock_guard guard(lock);
        return calls;
    }
};

bool eventually(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 5000)
            return false;
        QThread::msleep(2);
    }
    return true;
}

} // namespace

TEST(ThumbnailWorker, SixSlotsAndNewestParkedFirst) {
    auto renderer = std::make_shared<LatchedRenderer>();
    Results results;
    ThumbnailWorker worker([renderer](const QString& p, int b, const std::atomic<bool>& c) { return (*renderer)(p, b, c); });
    std::vector<std::shared_ptr<ThumbnailWorker::Request>> requests;
    for (int i = 0; i < 6; ++i)
        requests.push_back(worker.generate(QString("/f%1").arg(i), 96, QString("k%1").arg(i), results.into(QString::number(i))));
    ASSERT_TRUE(renderer->waitStarted(6));
    for (const char* name : {"A", "B", "C"})
        requests.push_back(worker.generate(QString("/") + name, 96, name, results.into(name)));
    EXPECT_EQ(worker.activeJobs(), 6);
    EXPECT_EQ(worker.parkedJobs(), 3);
    QThread::msleep(20);
    EXPECT_EQ(renderer->startedNow().size(), 6);

    renderer->release("/f0");
    ASSERT_TRUE(renderer->waitStarted(7));
    EXPECT_EQ(renderer->startedNow().last(), "/C");
    renderer->release("/f1");
    ASSERT_TRUE(renderer->waitStarted(8));
    EXPECT_EQ(renderer->startedNow().last(), "/B");
    renderer->release("/f2");
    ASSERT_TRUE(renderer->waitStarted(9));
    EXPECT_EQ(renderer->startedNow().last(), "/A");
    EXPECT_EQ(worker.activeJobs(), 6);
    for (const QString& path : {"/f3", "/f4", "/f5", "/A", "/B", "/C"})
        renderer->release(path);
    ASSERT_TRUE(eventually([&] { return results.count() == 9; }));
    EXPECT_EQ(worker.activeJobs(), 0);
    EXPECT_EQ(worker.peakActiveJobs(), 6);
    EXPECT_EQ(results.images.value("C").width(), 96);
}

TEST(ThumbnailWorker, SameKeySharesOneRenderAndCancellationOfShares) {
    auto renderer = std::make_shared<LatchedRenderer>();
    Results results;
    ThumbnailWorker worker([renderer](const QString& p, int b, const std::atomic<bool>& c) { return (*renderer)(p, b, c); });
    auto first = worker.generate("/same", 160, "key", results.into("first"));
    auto second = worker.generate("/same", 160, "key", results.into("second"));
    ASSERT_TRUE(renderer->waitStarted(1));
    EXPECT_EQ(worker.inFlightKeys(), 1);
    renderer->release("/same");
    ASSERT_TRUE(eventually([&] { return results.count() == 2; }));
    EXPECT_EQ(renderer->renders, 1);
    EXPECT_EQ(results.images.value("first").width(), 160);
    EXPECT_EQ(results.images.value("second").width(), 160);
    EXPECT_EQ(worker.inFlightKeys(), 0);

    // One of two joined shares cancelled: the other still gets the picture.
    auto a = worker.generate("/two", 96, "two", results.into("a"));
    auto b = worker.generate("/two", 96, "two", results.into("b"));
    ASSERT_TRUE(renderer->waitStarted(2));
    a->cancel();
    EXPECT_TRUE(results.images.contains("a"));
    EXPECT_TRUE(results.images.value("a").isNull());
    renderer->release("/two");
    ASSERT_TRUE(eventually([&] { return results.count() == 4; }));
    EXPECT_FALSE(results.images.value("b").isNull());

    // Both cancelled: the render stops and its entry goes at once.
    auto c = worker.generate("/three", 96, "three", results.into("c"));
    auto d = worker.generate("/three", 96, "three", results.into("d"));
    ASSERT_TRUE(renderer->waitStarted(3));
    c->cancel();
    d->cancel();
    EXPECT_EQ(worker.inFlightKeys(), 0);
    renderer->poke();
    ASSERT_TRUE(eventually([&] { return worker.activeJobs() == 0; }));
    EXPECT_EQ(results.count(), 6);
}

TEST(ThumbnailWorker, CancelledParkedRequestNeverTakesASlot) {
    auto renderer = std::make_shared<LatchedRenderer>();
    Results results;
    ThumbnailWorker worker([renderer](const QString& p, int b, const std::atomic<bool>& c) { return (*renderer)(p, b, c); });
    std::vector<std::shared_ptr<ThumbnailWorker::Request>> running;
    for (int i = 0; i < 6; ++i)
        running.push_back(worker.generate(QString("/r%1").arg(i), 96, QString("r%1").arg(i), results.into(QString::number(i))));
    ASSERT_TRUE(renderer->waitStarted(6));
    auto parked = worker.generate("/p", 96, "p", results.into("p"));
    EXPECT_EQ(worker.parkedJobs(), 1);
    parked->cancel();
    EXPECT_EQ(worker.parkedJobs(), 0);
    EXPECT_EQ(worker.activeJobs(), 6);
    EXPECT_TRUE(results.images.value("p").isNull());
    for (int i = 0; i < 6; ++i)
        renderer->release(QString("/r%1").arg(i));
    ASSERT_TRUE(eventually([&] { return worker.activeJobs() == 0; }));
    EXPECT_FALSE(renderer->startedNow().contains("/p"));
}

TEST(ThumbnailWorker, ACancelledRenderFreesItsSlotAtOnceAndItsLateResultIsDropped) {
    auto renderer = std::make_shared<LatchedRenderer>();
    renderer->stubborn = true;
    Results results;
    ThumbnailWorker worker([renderer](const QString& p, int b, const std::atomic<bool>& c) { return (*renderer)(p, b, c); });
    std::vector<std::shared_ptr<ThumbnailWorker::Request>> running;
    for (int i = 0; i < 6; ++i)
        running.push_back(worker.generate(QString("/r%1").arg(i), 96, QString("r%1").arg(i), results.into(QString::number(i))));
    ASSERT_TRUE(renderer->waitStarted(6));
    auto parked = worker.generate("/p", 96, "p", results.into("p"));
    EXPECT_EQ(worker.parkedJobs(), 1);

    // The render of /r0 is cancelled but goes on (a slow thumbnailer): the
    // parked request starts now, not when /r0 finally ends.
    running[0]->cancel();
    EXPECT_TRUE(results.images.value("0").isNull());
    ASSERT_TRUE(renderer->waitStarted(7));
    EXPECT_EQ(renderer->startedNow().last(), "/p");
    EXPECT_EQ(worker.activeJobs(), 6);
    EXPECT_EQ(worker.parkedJobs(), 0);

    // A request for the same picture after the cancellation is a new render.
    auto again = worker.generate("/r0b", 96, "r0", results.into("again"));
    EXPECT_EQ(worker.parkedJobs(), 1);

    // /r0's old render ends late: nothing is delivered for it, and it frees
    // no second slot (the parked render stays parked).
    renderer->release("/r0");
    ASSERT_TRUE(eventually([&] { return renderer->returned == 1; }));
    QThread::msleep(100);
    EXPECT_FALSE(renderer->startedNow().contains("/r0b"));
    EXPECT_EQ(worker.activeJobs(), 6);
    EXPECT_EQ(worker.parkedJobs(), 1);
    EXPECT_EQ(results.count(), 1);
    for (const char* path : {"/r1", "/r2", "/r3", "/r4", "/r5", "/p", "/r0b"})
        renderer->release(path);
    ASSERT_TRUE(eventually([&] { return results.count() == 8; }));
    ASSERT_TRUE(eventually([&] { return worker.activeJobs() == 0; }));
    EXPECT_TRUE(results.images.value("0").isNull());  // the cancelled share kept its null picture
    EXPECT_FALSE(results.images.value("again").isNull());
    EXPECT_EQ(worker.peakActiveJobs(), 6);
}

TEST(ThumbnailWorker, NothingIsDeliveredAfterShutdown) {
    // At quit the receivers of results (the GUI thread's inbox) are deleted
    // while renders may still run; after shutdown no callback may touch them.
    auto renderer = std::make_shared<LatchedRenderer>();
    renderer->stubborn = true;
    std::atomic<int> delivered{0};
    auto* receiver = new Results;
    ThumbnailWorker worker([renderer](const QString& p, int b, const std::atomic<bool>& c) { return (*renderer)(p, b, c); });
    const auto into = [&](const QString& name) {
        return [&delivered, receiver, name](const QImage& image) {
            ++delivered;
            receiver->into(name)(image);  // a use after free under the sanitizer if it ran late
        };
    };
    auto running = worker.generate("/a", 96, "a", into("a"));
    std::vector<std::shared_ptr<ThumbnailWorker::Request>> more;
    for (int i = 0; i < 7; ++i)
        more.push_back(worker.generate(QString("/m%1").arg(i), 96, QString("m%1").arg(i), into(QString::number(i))));
    ASSERT_TRUE(renderer->waitStarted(6));
    worker.shutdown();
    delete receiver;
    // Renders end after the receiver is gone; shares are cancelled late.
    for (const QString& path : renderer->startedNow())
        renderer->release(path);
    running->cancel();
    worker.waitForDone();
    EXPECT_EQ(delivered.load(), 0);
    EXPECT_EQ(worker.inFlightKeys(), 0);
    EXPECT_EQ(worker.parkedJobs(), 0);
    // A request after shutdown is born finished and never calls back.
    auto late = worker.generate("/late", 96, "late", [&](const QImage&) { ++delivered; });
    late->cancel();
    worker.waitForDone();
    EXPECT_EQ(delivered.load(), 0);
}
