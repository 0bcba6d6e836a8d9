// The whole menu bar over the browsing window's test pieces: a window model
// on the scripted engine, an application controller over logging stand-ins,
// the browsing window's controller (whose window is only laid out), and a
// builder of its own whose surfaces the test can take away. Rows are made
// from real files in a scratch folder; the toasts are recorded as announced
// (with their symbol when the toast is drawn).
#pragma once

#include "menus/MainMenuBuilder.h"

#include "Platform/UserDefaults.h"
#include "components/ToastManager.h"
#include "panel/PanelFakes.h"
#include "shell/AppController.h"
#include "shell/ShellLinkRecorder.h"
#include "searchstate/SearchModel.h"
#include "studio/window/SearchWindowController.h"
#include "studiowindow/StudioWindowRig.h"
#include "Platform/TempFolder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

struct MenuBarRig {
    explicit MenuBarRig(const AppSettings& settings = AppSettings{})
    {
        AppController::setOffscreenForTesting(true);
        defaults = std::make_unique<UserDefaults>(QStringLiteral("menus"), dir.file(QStringLiteral("prefs")));
        search = std::make_unique<SearchModel>(engine, clock, *defaults);
        PowerPolicy::Environment calm{[] { return false; }, [] { return ThermalState::nominal; }, [] { return true; }};
        app = std::make_unique<AppController>(settings, shellLinks.services(), *defaults, calm, false);
        window = std::make_unique<SearchWindowController>(*search, app->model(), link, *defaults);
        window->setSavesFrame(false);
        MainMenuBuilder::Surfaces surfaces;
        surfaces.app = [this] { return hasApp ? app.get() : nullptr; };
        surfaces.searchWindow = [this] { return hasModel ? window.get() : nullptr; };
        surfaces.searchModel = [this] { return hasModel ? search.get() : nullptr; };
        surfaces.panel = [this] { return panel; };
        surfaces.panelIsActive = [this] { return panelActive; };
        builder.setSurfaces(surfaces);
        bar.reset(builder.constructMainMenu());
        QObject::connect(&ToastManager::shared(), &ToastManager::announced, bar.get(),
                         [this](const QString& message) { toasts << message; });
        QObject::connect(&ToastManager::shared(), &ToastManager::currentToastChanged, bar.get(), [this] {
            if (const auto& current = ToastManager::shared().currentToast()) icons.insert(current->message, current->icon);
        });
    }
    ~MenuBarRig()
    {
        bar.reset();
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // As the menu is about to open.
    void open(QMenu* menu) { builder.menuNeedsUpdate(menu); }

    // The titles of a menu's items, "-" for a separator.
    static QStringList titles(const QMenu* menu)
    {
        QStringList out;
        for (const QAction* action : menu->actions()) out << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return out;
    }
    static QStringList checkedTitles(const QMenu* menu)
    {
        QStringList out;
        for (const QAction* action : menu->actions())
            if (action->isChecked()) out << action->text();
        return out;
    }
    static QAction* item(const QMenu* menu, const QString& title)
    {
        for (QAction* action : menu->actions())
            if (action->text() == title) return action;
        return nullptr;
    }
    // Chooses the item titled `title` (a failed lookup fails the test).
    static void choose(const QMenu* menu, const QString& title)
    {
        QAction* action = item(menu, title);
        EXPECT_NE(action, nullptr) << "no item " << title.toStdString();
        if (action) action->trigger();
    }

    // A real file in the scratch folder and its row.
    ResultRow row(const QString& name, FileKind kind = FileKind::doc)
    {
        const QString path = dir.file(QStringLiteral("files/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        if (!out.exists() && out.open(QIODevice::WriteOnly)) out.write("x");
        ResultRow made;
        made.url = path;
        made.id = path;
        made.name = name;
        made.folder = QFileInfo(path).absolutePath();
        made.kind = kind;
        return made;
    }
    // Shows `rows` as the window model's results and selects `selected` of them.
    void show(const std::vector<ResultRow>& rows, const std::vector<int>& selected = {})
    {
        search->setQuery(QStringLiteral("menu"));
        ResultSet results;
        results.ranked = rows;
        search->setResults(results);
        search->setHasResults(true);
        for (std::size_t i = 0; i < selected.size(); ++i)
            search->select(rows.at(selected[i]), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    }
    QString lastToast() const { return toasts.isEmpty() ? QString() : toasts.back(); }
    // The symbol of the last toast, when it was drawn.
    QString lastIcon() const { return icons.value(lastToast()); }
    QStringList calls(const QString& prefix) const
    {
        QStringList found;
        for (const QString& call : shellLinks.calls)
            if (call.startsWith(prefix)) found << call;
        return found;
    }

    TempFolder dir;
    std::unique_ptr<UserDefaults> defaults;
    FakeEngine engine;
    FakeClock clock;
    std::unique_ptr<SearchModel> search;
    ShellLinkRecorder shellLinks{false};
    std::unique_ptr<AppController> app;
    RecordingAppLink link;
    std::unique_ptr<SearchWindowController> window;
    SearchPanelController* panel = nullptr;
    bool panelActive = false;
    bool hasApp = true;
    bool hasModel = true;
    MainMenuBuilder builder;
    std::unique_ptr<QMenuBar> bar;
    QStringList toasts;
    QHash<QString, QString> icons;  // by message, for drawn toasts
};
