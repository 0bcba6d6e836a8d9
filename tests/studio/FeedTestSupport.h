// Helpers of the feed tests: a model over the scripted engine and clock with
// its own defaults, hits made from a path, and waiting (event loop running)
// for work that went to the thread pool.
#pragma once

#include "panel/PanelFakes.h"
#include "searchstate/SearchModel.h"

#include "Platform/UserDefaults.h"
#include "Platform/TempFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

struct FeedFixture {
    TempFolder dir;
    UserDefaults defaults{QStringLiteral("studio-feeds"), dir.path()};
    FakeEngine engine;
    FakeClock clock;
    std::unique_ptr<SearchModel> model = std::make_unique<SearchModel>(engine, clock, defaults);

    // Puts the model on a section without the navigation that a change of
    // section runs (as navigation itself does while syncing).
    void show(const StudioNavSection& section)
    {
        model->syncingNavigation = true;
        model->setNavSection(section);
        model->syncingNavigation = false;
    }

    // Answers the newest feed page request.
    void answerLast(const std::vector<SearchHit>& hits)
    {
        auto reply = engine.feedCalls.back().reply;
        reply(hits);
    }
};

inline SearchHit feedHit(const QString& path, double modified = 100, qint64 size = 10,
                         FileKind kind = FileKind::doc)
{
    SearchHit hit;
    hit.path = path;
    hit.kind = kind;
    hit.modified = modified;
    hit.size = size;
    return hit;
}

// Runs the event loop until `done` holds; false after a generous time-out.
template <typename Predicate>
bool waitUntil(Predicate done, int milliseconds = 30'000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}
