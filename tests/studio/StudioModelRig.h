// A browsing window model over the scripted engine and the hand-moved clock,
// with defaults of its own in a scratch folder, the lines its searches log,
// and the fields it announced.
#pragma once

#include "panel/PanelFakes.h"
#include "searchstate/SearchModel.h"

#include "Platform/UserDefaults.h"
#include "Platform/TempFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <functional>
#include <memory>

struct StudioModelRig {
    explicit StudioModelRig(const std::function<void(UserDefaults&)>& seed = {})
    {
        defaults = std::make_unique<UserDefaults>(QStringLiteral("studio"), dir.path());
        if (seed) seed(*defaults);
        model = std::make_unique<SearchModel>(engine, clock, *defaults);
        model->searchLog = [this](const QString& line) { log.append(line); };
        model->timingLog = [this](const QString& line) { timings.append(line); };
        QObject::connect(model.get(), &SearchModel::changed,
                         [this](SearchModel::Field field) { announced.push_back(field); });
    }

    int announcedCount(SearchModel::Field field) const
    {
        return int(std::count(announced.begin(), announced.end(), field));
    }
    std::vector<int> searches() const { return engine.indexes(FakeEngine::Kind::search); }
    const FakeEngine::Call& call(int index) const { return engine.calls.at(index); }
    // The open search requests sent with these arguments, oldest first.
    std::vector<int> open(bool prefixLast, int limit) const
    {
        std::vector<int> found;
        for (int i : engine.openSearches())
            if (engine.calls[i].prefixLast == prefixLast && engine.calls[i].limit == limit) found.push_back(i);
        return found;
    }
    std::vector<int> openWords() const { return open(true, 60); }
    std::vector<int> openMain() const { return open(false, 120); }
    // Runs queued work of other threads until `done` holds or `limitMs` pass.
    static bool spinUntil(const std::function<bool()>& done, int limitMs = 10'000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    TempFolder dir;
    std::unique_ptr<UserDefaults> defaults;
    FakeEngine engine;
    FakeClock clock;
    std::unique_ptr<SearchModel> model;
    QStringList log;
    QStringList timings;
    std::vector<SearchModel::Field> announced;
};

inline QStringList rankedPaths(const SearchModel& model)
{
    QStringList paths;
    for (const ResultRow& row : model.results().ranked) paths.append(row.url);
    for (const ResultRow& row : model.results().weaker) paths.append(row.url);
    return paths;
}
