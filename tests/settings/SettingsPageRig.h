// What a settings page test is built over: the recording backend, the one
// settings model, an application model with the test's settings and the
// browsing window's model on the scripted engine, with its defaults in a
// scratch folder; `context` hands them to a pane, `makePage` builds the page
// with a close callback that counts.
#pragma once

#include "RecordingSettingsBackend.h"
#include "panel/PanelFakes.h"
#include "settings/SettingsContext.h"
#include "settings/SettingsPageView.h"
#include "settings/SettingsState.h"
#include "appcore/AppModel.h"
#include "searchstate/SearchModel.h"

#include "Platform/UserDefaults.h"
#include "Platform/TempFolder.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>
#include <memory>

// Runs the event loop for `ms` milliseconds (timers, animations, queued calls).
inline void settleFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct SettingsPageRig {
    explicit SettingsPageRig(const AppSettings& settings = AppSettings{})
    {
        defaults = std::make_unique<UserDefaults>(QStringLiteral("settings"), dir.path());
        search = std::make_unique<SearchModel>(engine, clock, *defaults);
        model = std::make_unique<AppModel>(settings);
        state = std::make_unique<SettingsState>(backend);
        context = std::make_unique<SettingsContext>(SettingsContext{*state, backend, *model, search.get(), {}});
    }
    ~SettingsPageRig()
    {
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    SettingsPageView& makePage(SettingsTab tab = SettingsTab::general)
    {
        search->setNavSection(StudioNavSection::settings(tab));
        StudioPageCallbacks callbacks;
        callbacks.onClose = [this] { ++closes; };
        page = std::make_unique<SettingsPageView>(*state, backend, *model, *search, callbacks, tab, true, false);
        page->resize(1100, 700);
        return *page;
    }

    TempFolder dir;
    std::unique_ptr<UserDefaults> defaults;
    FakeEngine engine;
    FakeClock clock;
    RecordingSettingsBackend backend;
    std::unique_ptr<SearchModel> search;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<SettingsState> state;
    std::unique_ptr<SettingsContext> context;
    std::unique_ptr<SettingsPageView> page;
    int closes = 0;
};
