// The home's "Grant Access" walk through the application's own link over a
// real AppController with a scripted folder picker: one request at a time
// for each folder the engine reports unreadable, stopping at the first
// refusal, and the count of grants handed back.
#include "shell/AppControllerStudioLink.h"

#include "Platform/UserDefaults.h"
#include "shell/AppController.h"
#include "appcore/AppModel.h"
#include "shell/ShellLinkRecorder.h"

#include "HomeTestSupport.h"
#include "Platform/TempFolder.h"
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

TEST(HomeAccessWalk, AsksForEachUnreadableFolderInTurnAndCountsTheGrants)
{
    AppController::setOffscreenForTesting(true);
    struct Case {
        const char* name;
        QList<bool> answers;  // the picker's answer to each request: chosen or cancelled
        int asked;
        int granted;
    };
    for (const Case& c : {Case{"all granted", {true, true, true}, 3, 3}, Case{"first refused", {false, true, true}, 1, 0},
                          Case{"second refused", {true, false, true}, 2, 1}}) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        UserDefaults store{QStringLiteral("AccessWalk"), dir.file(QStringLiteral("config"))};
        ShellLinkRecorder shellLinks{false};
        AppSettings settings;
        settings.onboarded = true;
        QStringList unreadable;
        for (int i = 0; i < 3; ++i) {
            const QString folder = dir.file(QStringLiteral("Locked%1").arg(i));
            QDir().mkpath(folder);  // readable again once the user says so
            settings.roots << folder;
            unreadable << folder;
        }
        const QString gone = dir.file(QStringLiteral("Gone"));  // missing, not unreadable: never asked for
        settings.roots << gone;
        PowerPolicy::Environment calm{[] { return false; }, [] { return ThermalState::nominal; }, [] { return true; }};
        AppController app(settings, shellLinks.services(), store, calm, false);
        IndexStatus status;
        status.unreadableRoots = unreadable;
        app.model().setStatus(status);

        // The picker answers on a later turn; a second request while one is
        // open would be a fault.
        int asked = 0;
        bool open = false;
        bool overlapped = false;
        app.setFolderPicker([&](QWidget*, const QString& prompt, std::function<void(const QStringList&)> then) {
            EXPECT_EQ(prompt, QStringLiteral("Grant Access"));
            overlapped = overlapped || open;
            open = true;
            const bool chosen = c.answers.value(asked++);
            QTimer::singleShot(0, [&open, then, chosen, unreadable] {
                open = false;
                then(chosen ? QStringList{unreadable.first()} : QStringList{});
            });
        });
        AppControllerStudioLink link(app);
        std::optional<int> granted;
        link.unlockAllUnreadableFolders(nullptr, [&](int count) { granted = count; });
        ASSERT_TRUE(HomeTest::spinUntil([&] { return granted.has_value(); }));
        EXPECT_EQ(*granted, c.granted);
        EXPECT_EQ(asked, c.asked);
        EXPECT_FALSE(overlapped);
    }
    AppController::setOffscreenForTesting(false);
}

TEST(HomeAccessWalk, NothingUnreadableAsksNothingAndReportsNone)
{
    AppController::setOffscreenForTesting(true);
    TempFolder dir;
    UserDefaults store{QStringLiteral("AccessWalk"), dir.file(QStringLiteral("config"))};
    ShellLinkRecorder shellLinks{false};
    AppSettings settings;
    settings.onboarded = true;
    settings.roots = {dir.file(QStringLiteral("Missing"))};
    PowerPolicy::Environment calm{[] { return false; }, [] { return ThermalState::nominal; }, [] { return true; }};
    AppController app(settings, shellLinks.services(), store, calm, false);
    int asked = 0;
    app.setFolderPicker([&](QWidget*, const QString&, std::function<void(const QStringList&)>) { ++asked; });
    AppControllerStudioLink link(app);
    std::optional<int> granted;
    link.unlockAllUnreadableFolders(nullptr, [&](int count) { granted = count; });
    ASSERT_TRUE(granted.has_value());
    EXPECT_EQ(*granted, 0);
    EXPECT_EQ(asked, 0);
    AppController::setOffscreenForTesting(false);
}
