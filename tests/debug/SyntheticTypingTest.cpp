// The typing chain over a panel controller: it waits for the final results
// of the whole text (results of a partly typed text do not count), starts
// the next text a second later, and gives up on a text whose results never
// come at its deadline, saying so in app.log, instead of hanging the run.
#include "debug/SyntheticInput.h"

#include "../panel/PanelFakes.h"
#include "support/TestSupport.h"
#include "appcore/AppLog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

namespace {

bool spinUntil(const std::function<bool()>& condition, int milliseconds = 30000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

} // namespace

TEST(SyntheticTyping, WaitsForTheWholeTextThenGoesOnAndEndsAtTheDeadline) {
    TempFolder folder;
    AppLog::shared().open(folder.path());
    PanelRig rig;
    bool finished = false;
    SyntheticInput::type({QStringLiteral("kite"), QStringLiteral("barn")}, *rig.panel, 0, [&finished] { finished = true; },
                         0.5);
    ASSERT_TRUE(rig.panel->onFinalResults);

    // Results for "kit" are not those of "kite": the hook stays.
    rig.panel->setQuery(QStringLiteral("kit"));
    rig.panel->onFinalResults();
    ASSERT_TRUE(rig.panel->onFinalResults);
    rig.panel->setQuery(QStringLiteral("kite"));
    rig.panel->onFinalResults();
    EXPECT_FALSE(rig.panel->onFinalResults);

    // A second later "barn" is typed; its results never come.
    ASSERT_TRUE(spinUntil([&rig] { return bool(rig.panel->onFinalResults); }));
    EXPECT_FALSE(finished);
    ASSERT_TRUE(spinUntil([&finished] { return finished; }));
    EXPECT_FALSE(rig.panel->onFinalResults);

    QFile log(folder.file(QStringLiteral("app.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(lines.contains(QStringLiteral("debug: typed \"barn\" but the panel showed no final results for it within "
                                              "0.5 s; going on")))
        << lines.toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("typed \"kite\"")));
}

TEST(SyntheticTyping, NoTextsEndAtOnce) {
    PanelRig rig;
    bool finished = false;
    SyntheticInput::type({}, *rig.panel, 0.09, [&finished] { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_FALSE(rig.panel->onFinalResults);
}
