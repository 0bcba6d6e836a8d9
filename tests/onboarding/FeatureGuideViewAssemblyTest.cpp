// The feature guide as the application assembles it: the controller's
// showFeatureGuide() opens the browsing window on the guide, and a sample
// search there lands in the window's library with the sample's text.
#include "onboarding/FeatureGuideView.h"

#include "Platform/UserDefaults.h"
#include "onboarding/FeatureGuideTryOutRow.h"
#include "assembly/AppAssembly.h"
#include "appcore/AppLog.h"
#include "searchstate/SearchModel.h"
#include "studio/window/SearchWindow.h"
#include "studio/window/SearchWindowController.h"
#include "studiowindow/StudioWindowRig.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Overrides nothing. The registrar below hands it out so that the assembly receives a non-null
// registration while no real key is grabbed.
class NoGrab : public HotkeyRegistration {};

} // namespace

TEST(FeatureGuideViewAssembly, ShowFeatureGuideOpensTheWindowOnTheGuide)
{
    // The folder and the store are declared before the assembly because the options keep a plain
    // pointer to the store. Both have to outlive the assembly.
    TempFolder dir;
    UserDefaults store(QStringLiteral("Guide"), dir.file(QStringLiteral("config")));
    AppSettings settings;
    settings.indexDirectory = dir.file(QStringLiteral("index"));
    settings.modelsDirectory = dir.file(QStringLiteral("models"));
    settings.onboarded = true;
    AppLog::shared().open(dir.file(QStringLiteral("log")));
    AppAssembly::Options options;
    options.helper = QStringLiteral("/bin/true");
    options.store = &store;
    // Fixed answers in place of the machine's own state keep the outcome the same wherever the
    // test runs.
    options.environment = {[] { return false; }, [] { return ThermalState::nominal; }, [] { return true; }};
    options.watchSystem = false;
    options.parts.hotkeyRegistrar = [](const KeyCombo&, std::function<void()>) -> std::unique_ptr<HotkeyRegistration> {
        return std::make_unique<NoGrab>();
    };
    options.parts.hotkeyAvailability = [] { return std::optional<QString>(); };
    auto assembly = std::make_unique<AppAssembly>(settings, std::move(options));

    assembly->app().showFeatureGuide();
    SearchWindow* window = assembly->window().window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    SearchModel& search = assembly->window().search();
    EXPECT_EQ(search.navSection(), StudioNavSection::featureGuide());
    // The section is already set here, but the page is waited for, since findChild() gives null
    // until the widget exists.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return window->findChild<FeatureGuideView*>() != nullptr; }));
    FeatureGuideView* guide = window->findChild<FeatureGuideView*>();
    EXPECT_EQ(guide->activeDemoTab(), VisualDemoTab::video);

    // A sample row leaves for the library with its text; back returns to the guide.
    guide->tryOutRows().last()->clicked();
    // The last row is the fifth sample, "meeting". Its clicked() is called directly, so this
    // covers the path from the row to the assembled model and leaves the mouse handling aside.
    EXPECT_EQ(search.navSection(), StudioNavSection::library());
    EXPECT_EQ(search.query(), QStringLiteral("meeting"));
    ASSERT_FALSE(search.backStack().isEmpty());
    EXPECT_EQ(search.backStack().last(), StudioNavSection::featureGuide());

    // Teardown runs in this order: hide the windows, destroy what was handed to deleteLater(),
    // then drop the assembly. No event loop runs after the test body, so without the explicit
    // delivery those objects could still be around when the assembly they were built on is gone.
    for (QWidget* top : QApplication::topLevelWidgets()) top->hide();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    assembly.reset();
}
