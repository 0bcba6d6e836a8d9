// DebugHooks: the dispatcher, the window scenario and the timed actions.
#include "debug/DebugHooks.h"
#include "appcore/DebugLogSwitches.h"
#include "searchstate/StudioEnums.h"

#include "Platform/AppPaths.h"
#include "Platform/TempFolder.h"
#include "Platform/UserDefaults.h"
#include "companion/StatusMenuController.h"
#include "debug/DebugArguments.h"
#include "debug/DiagnosticChecks.h"
#include "debug/FolderChoicesCommands.h"
#include "debug/LayoutCheckRun.h"
#include "debug/PanelAutomation.h"
#include "debug/SettleProbe.h"
#include "debug/StatusPictures.h"
#include "debug/SidebarLayoutLog.h"
#include "debug/Snapshot.h"
#include "index/FolderSelection.h"
#include "onboarding/OnboardingController.h"
#include "onboarding/OnboardingState.h"
#include "shell/AddFoldersController.h"
#include "shell/AppController.h"
#include "appcore/AppQuit.h"
#include "appcore/FirstPicture.h"
#include "appcore/AppLog.h"
#include "shell/CrashReporter.h"
#include "recovery/FolderDiagnosticsHubView.h"
#include "appcore/FolderHealth.h"
#include "appcore/LogText.h"
#include "shell/Updates.h"
#include "files/ClipboardHistoryStore.h"
#include "components/StudioAnimation.h"
#include "shelf/RecentlyOpenedStore.h"
#include "components/ToastManager.h"
#include "files/FileContextMenu.h"
#include "files/FileMenuActions.h"
#include "panel/SearchPanelController.h"
#include "searchstate/SearchModel.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>
#include <nlohmann/json.hpp>

namespace DebugHooks {

using namespace DebugArguments;

namespace {

void logLine(const QString& line) {
    AppLog::shared().write(line);
}

const QStringList drivingKeys{"debugOnboarding", "debugWindow", "debugQuery", "debugLoginItem", "debugWaitForIndex",
                              "debugMenu",       "debugMenuView", "debugIcon", "debugKeys", "debugType",
                              "debugSettingsTab", "debugTrayPopup", "debugLayoutCheck",
};

// A report as the crash handler writes it, for photographing the prompt.
CrashReporter::CrashReportSummary sampleCrash() try {
    const TempFolder dir{QStringLiteral("tallowmere-crash")};
    const QString path = dir.write(QStringLiteral("Tallowmere-sample.ips"), QByteArrayLiteral(
            "{\"app_name\":\"Tallowmere\",\"app_version\":\"" TALLOWMERE_VERSION "\",\"build_version\":\"" TALLOWMERE_VERSION
            "\",\"os_version\":\"Linux 6.1.0 (x86_64)\",\"timestamp\":\"2026-12-16 09:05:03 +0000\"}\n"
            "{\"exception\":{\"type\":\"EXC_BAD_ACCESS\",\"signal\":\"SIGSEGV\"},\"termination\":{\"indicator\":\"SIGSEGV\"},"
            "\"faultingThread\":0,\"threads\":[{\"frames\":[{\"imageIndex\":0,\"imageOffset\":4096},"
            "{\"imageIndex\":1,\"symbol\":\"QWidget::event(QEvent*)\",\"symbolLocation\":56},"
            "{\"imageIndex\":2,\"imageOffset\":165432}]}],"
            "\"usedImages\":[{\"name\":\"tallowmere\"},{\"name\":\"libQt6Widgets.so.6\"},{\"name\":\"libc.so.6\"}]}\n"));
    return CrashReporter::parseIPS(path, 0, qEnvironmentVariable("USER"), AppPaths::home()).value_or(CrashReporter::CrashReportSummary{});
} catch (const std::runtime_error&) {
    // No temporary folder: the prompt shows an empty report.
    return {};
}

struct Target {
    std::function<bool()> ready = [] { return true; };
    std::function<QString(const QString&)> writer;
    std::function<void()> close;
    AddFoldersController* sheet = nullptr;
    // The first-run window's folder choice, on its folders step.
    QPointer<FolderChoices> choices;
};

// The moment the application finished launching: run() reads it first.
QDateTime launched() {
    static const QDateTime moment = QDateTime::currentDateTime();
    return moment;
}

// 2 until a walk of the first-run window took a step, then 4: the first
// index's panel picture is named after it.
int onboardingStepCount = 2;

void stamp(const QString& text) {
    const double seconds = double(launched().msecsTo(QDateTime::currentDateTime())) / 1000.0;
    AppLog::shared().write(QStringLiteral("first launch: %1 at %2 s").arg(text, QString::number(seconds, 'f', 1)));
}


bool allEstimated(AddFoldersController& sheet) {
    FolderChoices* choices = sheet.choices();
    if (!choices) return false;
    for (const QString& row : choices->rows())
        if (!choices->estimates().contains(row)) return false;
    return true;
}

// "-debugChoices open:Documents;click:Documents/Receipts" on a folder chooser.
void actOnChoices(FolderChoices& choices) {
    const auto commands = textArgument(QStringLiteral("debugChoices"));
    if (!commands) return;
    for (const QString& line : FolderChoicesCommands::act(*commands, choices)) AppLog::shared().write(line);
}

QWidget* hostWindow(QWidget* content, const QString& title, const QSize& size) {
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    window->resize(size);
    return window;
}

void present(QWidget* window) {
    if (AppController::offscreen()) {
        window->ensurePolished();
        window->adjustSize();
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

// "-debugWindow menu": the result context menu open over the application's
// window, photographed with the screen (a menu is a window of its own), so
// the picture shows the menu in the appearance the desktop asks for.
Target openMenu(AppController& controller) {
    Target result;
    controller.showBrowsingWindow();
    BrowsingWindowLink* link = controller.services().window;
    QPointer<QWidget> host = link ? link->window() : nullptr;
    const QString clicked = controller.model().settings().roots.value(0, AppPaths::home());
    FileMenuFacts facts;
    facts.isFolder = true;
    static FileMenuActions* actions = new FileMenuActions(qApp);
    QPointer<QMenu> menu = FileContextMenu::build(FileContextMenu::entries(clicked, QStringLiteral("Open"), {}, facts),
                                                  clicked, {clicked}, *actions, host);
    after(0.8, [menu, host] {
        if (!menu) return;
        const QPoint at = host && host->isVisible() ? host->mapToGlobal(QPoint(host->width() / 3, 40)) : QPoint(200, 120);
        menu->popup(at);
    });
    result.ready = [menu] { return menu && menu->isVisible(); };
    result.writer = [](const QString& file) { return Snapshot::writeScreen(file); };
    result.close = [menu] {
        if (menu) menu->close();
    };
    return result;
}

Target open(const QString& target, const QString& option, AppController& controller) {
    Target result;
    if (target == u"settings") {
        const QString tab = option == u"add" ? QStringLiteral("folders") : option == u"addcode" ? QStringLiteral("code")
                            : option.isEmpty() ? QStringLiteral("general") : option;
        controller.showSettings(tab);
        if (option == u"add" || option == u"addcode") {
            AddFoldersController& sheet = option == u"add" ? controller.addFoldersSheet() : controller.addCodeFoldersSheet();
            sheet.begin(nullptr);
            result.sheet = &sheet;
            result.ready = [&sheet] { return allEstimated(sheet); };
            result.writer = [&sheet](const QString& file) { return Snapshot::write(sheet.sheet(), file); };
            result.close = [&sheet] { sheet.end(); };
        } else {
            // The settings page in the browsing window.
            BrowsingWindowLink* window = controller.services().window;
            result.writer = [window](const QString& file) {
                return Snapshot::write(window ? window->window() : nullptr, file);
            };
        }
        return result;
    }
    if (target == u"hub") {
        const bool compact = option == u"compact";
        auto* hub = new FolderDiagnosticsHubView(controller.model(), controller, compact);
        QPointer<QWidget> window = hostWindow(hub, QStringLiteral("Tallow"), compact ? QSize(460, 520) : QSize(720, 600));
        present(window);
        result.ready = [&controller] {
            for (const QString& root : controller.model().settings().roots)
                if (FolderHealth::shared().isChecking(root) || !FolderHealth::shared().answer(root)) return false;
            return true;
        };
        result.writer = [window](const QString& file) { return Snapshot::write(window, file); };
        result.close = [window] {
            if (window) window->close();
        };
        return result;
    }
    if (target == u"crash") {
        QPointer<QWidget> prompt = CrashReporter::makeCrashPrompt(sampleCrash(), QString());
        present(prompt);
        result.writer = [prompt](const QString& file) { return Snapshot::write(prompt, file); };
        result.close = [prompt] {
            if (prompt) prompt->close();
        };
        return result;
    }
    if (target == u"updates") {
        static Updates* updates = new Updates(controller.model());
        QPointer<QWidget> alert = updates->makeUnavailableAlert();
        present(alert);
        result.writer = [alert](const QString& file) { return Snapshot::write(alert, file); };
        result.close = [alert] {
            if (alert) alert->close();
        };
        return result;
    }
    if (target == u"menu") return openMenu(controller);
    if (target == u"onboarding") {
        controller.showOnboarding();
        QPointer<OnboardingController> onboarding = controller.onboarding();
        if (!onboarding) return result;
        OnboardingState& state = onboarding->state();
        if (const auto step = OnboardingState::stepNamed(option)) state.go(*step);
        if (state.step() == OnboardingState::Step::folders) result.choices = &state.folders();
        result.ready = [onboarding] { return !onboarding || !onboarding->state().isVerifying(); };
        result.writer = [onboarding](const QString& file) {
            return Snapshot::write(onboarding ? onboarding->window() : nullptr, file);
        };
        result.close = [onboarding] {
            if (onboarding && onboarding->window()) onboarding->window()->close();
        };
        return result;
    }
    // The browsing window; "-debugQuery TEXT" opens it searching.
    BrowsingWindowLink* window = controller.services().window;
    if (const auto query = textArgument(QStringLiteral("debugQuery")); query && window) {
        window->show(*query, std::nullopt);
    } else {
        controller.showBrowsingWindow();
    }
    if (DebugLogSwitches::studioRows() && window) SidebarLayoutLog::follow(window->window());
    result.writer = [window](const QString& file) { return Snapshot::write(window ? window->window() : nullptr, file); };
    result.close = [window] {
        if (window && window->window()) window->window()->close();
    };
    return result;
}

// After the page is ready (or given up on): the settle, the picture, the
// add and close switches, and the quit when asked.
void finishWindow(AppController& controller, const QString& value, const std::shared_ptr<Target>& shown) {
    // Let layouts and repaints settle before the picture; pages
    // whose pictures load in the background ask for longer.
    const double settle = 0.6 + secondsArgument(QStringLiteral("debugSnapshotSettle"));
    after(settle, [&controller, value, shown] {
        if (const auto file = snapshotPath(std::nullopt); file && shown->writer) {
            const QString failure = boolArgument(QStringLiteral("debugSnapshotScreen")) ? Snapshot::writeScreen(*file)
                                                                                        : shown->writer(*file);
            AppLog::shared().write(failure.isEmpty() ? QStringLiteral("snapshot: %1 \u2192 %2").arg(value, *file)
                                                     : QStringLiteral("snapshot of %1 failed: %2").arg(value, failure));
        }
        if (boolArgument(QStringLiteral("debugAdd")) && shown->sheet && shown->sheet->choices()) {
            const bool code = shown->sheet->code();
            shown->sheet->add();
            const AppSettings& s = controller.model().settings();
            AppLog::shared().write(code ? QStringLiteral("debug: added; code folders %1 \u00B7 skipping %2")
                                              .arg(LogText::list(s.codeRoots), LogText::list(s.codeExcluded))
                                        : QStringLiteral("debug: added; folders %1 \u00B7 skipping %2")
                                              .arg(LogText::list(s.roots), LogText::list(s.excludedFolders)));
        }
        if (boolArgument(QStringLiteral("debugCloseWindow")) && shown->close) {
            shown->close();
            AppLog::shared().write(QStringLiteral("window: closed"));
        }
        quitIfAsked();
    });
}

void showWindow(const QString& value, AppController& controller) {
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    const QStringList pieces = value.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const QString target = pieces.value(0), option = pieces.value(1);
    const double delay = 0.5 + secondsArgument(QStringLiteral("debugWindowAfter"));
    after(delay, [&controller, value, target, option, started] {
        auto shown = std::make_shared<Target>(open(target, option, controller));
        waitUntil(shown->ready, QDateTime::currentDateTime().addSecs(30), [&controller, value, shown, started] {
            if (!shown->ready()) {
                // Said once and not waited for again: a page that never
                // becomes ready is photographed (and the run ended) as it is.
                AppLog::shared().write(QStringLiteral("window: %1 not ready after 30 s").arg(value));
                finishWindow(controller, value, shown);
                return;
            }
            AppLog::shared().write(QStringLiteral("window: %1 loaded in %2 ms (after a 0.5 s launch delay)")
                                       .arg(value)
                                       .arg(QDateTime::currentMSecsSinceEpoch() - started));
            if (shown->sheet && shown->sheet->choices()) actOnChoices(*shown->sheet->choices());
            else if (shown->choices) actOnChoices(*shown->choices);
            waitUntil(shown->ready, QDateTime::currentDateTime().addSecs(30),
                      [&controller, value, shown] { finishWindow(controller, value, shown); });
        });
    });
}

// "-debugWindowIndexed YES": the window opens once the chosen folders are
// indexed (the crawl idle, nothing pending, something searchable; at most
// 60 s), so its picture shows the settled index, not a moment of the crawl.
void showWindowWhenIndexed(const QString& value, AppController& controller) {
    auto indexed = [&controller] {
        const IndexStatus& status = controller.model().status();
        return status.activity.kind == IndexActivity::Kind::idle && status.pending == 0 && status.searchable > 0;
    };
    waitUntil(indexed, QDateTime::currentDateTime().addSecs(60), [&controller, value, indexed] {
        if (!indexed()) AppLog::shared().write(QStringLiteral("window: the index did not settle in 60 s"));
        else AppLog::shared().write(QStringLiteral("window: the index settled"));
        showWindow(value, controller);
    });
}

// "-debugLayoutCheck all": the layout check over the browsing window's
// pages, once the chosen folders are indexed when "-debugWindowIndexed YES"
// asks for it (at most 60 s), so the pages show their files.
void runLayoutCheck(const QString& value, AppController& controller) {
    const QStringList pages = LayoutCheckRun::shareOf(
        value == u"all" ? LayoutCheckRun::allPages() : value.split(QLatin1Char(','), Qt::SkipEmptyParts),
        textArgument(QStringLiteral("debugLayoutCheckPart")).value_or(QString()));
    const QList<QSize> sizes = LayoutCheckRun::sizesFrom(
        textArgument(QStringLiteral("debugLayoutCheckSizes")).value_or(QStringLiteral("880x579,1140x740,1440x900")));
    const QString launchTheme = controller.model().settings().appearanceMode == AppearanceMode::dark ? QStringLiteral("dark")
                                                                                                      : QStringLiteral("light");
    const QStringList themes =
        textArgument(QStringLiteral("debugLayoutCheckThemes")).value_or(launchTheme).split(QLatin1Char(','), Qt::SkipEmptyParts);
    auto indexed = [&controller] {
        if (!boolArgument(QStringLiteral("debugWindowIndexed"))) return true;
        const IndexStatus& status = controller.model().status();
        return status.activity.kind == IndexActivity::Kind::idle && status.pending == 0 && status.searchable > 0;
    };
    after(0.5, [&controller, pages, sizes, themes, indexed] {
        waitUntil(indexed, QDateTime::currentDateTime().addSecs(60), [&controller, pages, sizes, themes, indexed] {
            if (!indexed()) AppLog::shared().write(QStringLiteral("window: the index did not settle in 60 s"));
            LayoutCheckRun::start(controller, pages, sizes, themes, [] { quitIfAsked(); });
        });
    });
}

void scheduleQuitAfter() {
    if (!argument(QStringLiteral("debugQuitAfter"))) return;
    after(secondsArgument(QStringLiteral("debugQuitAfter")), [] {
        quitWhenDone([] {
            if (AppController* app = AppController::shared(); app && app->statusMenu())
                AppLog::shared().write(QStringLiteral("debug: menu ") + app->statusMenu()->describeMenu());
        });
    });
}

// The model present and a first index done, or the deadline passed (45
// minutes, or "-debugIndexDeadline SECONDS"): a line says which, then the
// panel searches "-debugQuery" (or "zebra") and is photographed.
void waitForFirstIndex(AppController& controller) {
    const QDateTime started = QDateTime::currentDateTime();
    const double limit = argument(QStringLiteral("debugIndexDeadline")) ? secondsArgument(QStringLiteral("debugIndexDeadline"))
                                                                         : 2700.0;
    const QDateTime deadline = started.addMSecs(qint64(limit * 1000));
    auto lastReport = std::make_shared<QDateTime>(started);
    auto done = [&controller] {
        const IndexStatus& status = controller.model().status();
        return controller.download().phase().kind == ModelDownload::Phase::Case::ready
               && status.activity.kind == IndexActivity::Kind::idle && status.pending == 0 && status.searchable > 0;
    };
    waitUntil(
        [&controller, lastReport, done] {
            if (lastReport->secsTo(QDateTime::currentDateTime()) > 10) {
                *lastReport = QDateTime::currentDateTime();
                AppLog::shared().write(QStringLiteral("first launch: waiting \u00B7 %1 \u00B7 model %2")
                                           .arg(controller.model().statusLine(), controller.download().progressText()));
            }
            return done();
        },
        deadline, [&controller, done, limit] {
            if (!done())
                AppLog::shared().write(QStringLiteral("first launch: gave up waiting for the first index after %1 s")
                                           .arg(QString::number(limit, 'f', 0)));
            stamp(QStringLiteral("model ready and first index done (%1)").arg(controller.model().statusLine()));
            const QString query = textArgument(QStringLiteral("debugQuery")).value_or(QStringLiteral("zebra"));
            const auto file = snapshotPath(QStringLiteral("%1-panel").arg(onboardingStepCount + 1));
            PanelAutomation::searchInPanel(query, controller, file, [query] {
                stamp(QStringLiteral("searched \"%1\"").arg(query));
                quitIfAsked();
            });
        });
}

// One step of the walk: wait while access is being checked, act on the
// folder choice on the folders step, photograph the step, then its forward
// action; the fifth call hands over to the first-index wait.
void onboardingStep(int index, QPointer<OnboardingController> onboarding, AppController& controller) {
    onboardingStepCount = 4;
    if (index > 3 || !onboarding) {
        waitForFirstIndex(controller);
        return;
    }
    const QString label = QStringLiteral("%1-%2").arg(index + 1).arg(OnboardingState::stepName(onboarding->state().step()));
    auto idle = [onboarding] { return !onboarding || !onboarding->state().isVerifying(); };
    waitUntil(idle, QDateTime::currentDateTime().addSecs(60), [index, onboarding, &controller, label, idle] {
        if (onboarding && onboarding->state().step() == OnboardingState::Step::folders)
            actOnChoices(onboarding->state().folders());
        waitUntil(idle, QDateTime::currentDateTime().addSecs(60), [index, onboarding, &controller, label] {
            PanelAutomation::whenPicturesSettle([index, onboarding, &controller, label] {
                if (!onboarding) {
                    AppLog::shared().write(QStringLiteral("first launch: the first-run window closed during ") + label);
                    onboardingStep(4, onboarding, controller);
                    return;
                }
                if (const auto file = snapshotPath(label)) {
                    const QString failure = Snapshot::write(onboarding->window(), *file);
                    AppLog::shared().write(failure.isEmpty() ? QStringLiteral("snapshot: %1 \u2192 %2").arg(label, *file)
                                                             : QStringLiteral("snapshot of %1 failed: %2").arg(label, failure));
                }
                if (onboarding->state().step() == OnboardingState::Step::folders)
                    AppLog::shared().write(QStringLiteral("choices: ") + FolderChoicesCommands::describe(onboarding->state().folders()));
                stamp(QStringLiteral("step %1 done").arg(label));
                // The last step's forward action closes the window and with
                // it the controller: the walk holds it weakly.
                onboarding->state().next();
                after(0.3, [index, onboarding, &controller] { onboardingStep(index + 1, onboarding, controller); });
            });
        });
    });
}

void runOnboarding(AppController& controller) {
    after(0.5, [&controller] {
        QPointer<OnboardingController> onboarding = controller.onboarding();
        if (!onboarding) {
            AppLog::shared().write(QStringLiteral("first launch: onboarding didn't open (folders or onboarded already set?)"));
            AppQuit::quit();
            return;
        }
        stamp(QStringLiteral("onboarding open"));
        onboardingStep(0, onboarding, controller);
    });
}

} // namespace

void logStudioRows(SearchModel& model) {
    auto pending = std::make_shared<bool>(false);
    // One publication changes several fields: one line for all of them.
    auto logSoon = [&model, pending] {
        if (*pending) return;
        *pending = true;
        QTimer::singleShot(0, &model, [&model, pending] {
            *pending = false;
            QStringList names;
            const std::vector<ResultRow> rows = model.visibleRows();
            for (std::size_t i = 0; i < rows.size() && i < 5; ++i) names << rows[i].name;
            AppLog::shared().write(QStringLiteral("debug: studio rows: ") + names.join(QStringLiteral(", ")));
        });
    };
    // The recently opened files are read from their store as they change.
    QObject::connect(&RecentlyOpenedStore::shared(), &RecentlyOpenedStore::itemsChanged, &model, logSoon);
    QObject::connect(&model, &SearchModel::changed, &model, [&model, logSoon](SearchModel::Field field) {
        using F = SearchModel::Field;
        if (field == F::selection) {
            const auto row = model.selectedRow();
            AppLog::shared().write(QStringLiteral("debug: studio selection: ") + (row ? row->name : QStringLiteral("none")));
            return;
        }
        if (field == F::imageQueryState) {
            // The picture a search by picture is keyed to and how far its
            // vector has come: "preparing", "idle" (it has one) or "failed".
            static const char* const states[] = {"idle", "preparing", "failed"};
            const std::optional<QImage>& picture = model.queryImageThumbnail();
            AppLog::shared().write(QStringLiteral("debug: studio picture query: %1 %2x%3 file=%4")
                                       .arg(QString::fromLatin1(states[int(model.imageQueryState())]))
                                       .arg(picture ? picture->width() : 0)
                                       .arg(picture ? picture->height() : 0)
                                       .arg(model.queryImageURL() ? QFileInfo(*model.queryImageURL()).fileName()
                                                                  : QStringLiteral("none")));
            return;
        }
        if (field == F::showsPreview) {
            AppLog::shared().write(QStringLiteral("debug: studio preview pane: ") +
                                   (model.showsPreview() ? QStringLiteral("shown") : QStringLiteral("hidden")));
            return;
        }
        static const std::vector<F> listed{F::results,           F::allRecentRows, F::showWeaker, F::sortOrder,
                                           F::groupMode,         F::hasResults,    F::navSection, F::isSearchLoading,
                                           F::collapsedSections, F::searchProblem};
        if (std::find(listed.begin(), listed.end(), field) == listed.end()) return;
        logSoon();
    });
}

void logClipboardHistory(ClipboardHistoryStore& store) {
    QObject::connect(&store, &ClipboardHistoryStore::itemsChanged, &store, [&store] {
        AppLog::shared().write(QStringLiteral("debug: clipboard history: %1 entries").arg(store.items().size()));
    });
}

void logToasts(ToastManager& toasts) {
    QObject::connect(&toasts, &ToastManager::announced, &toasts, [](const QString& message) {
        AppLog::shared().write(QStringLiteral("debug: toast: ") + message);
    });
}

namespace {

// Writes the items a menu offers once it is shown: the ones the arrow keys
// step through (shown, enabled, not separators), in order, and then each
// item the menu's highlight moves to.
class MenuShownLog : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show && event->type() != QEvent::Paint) return false;
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu) return false;
        // Told at its first paint after it is shown: by then its window is
        // mapped and holds the keyboard, so the keys a check sends on reach it.
        if (event->type() == QEvent::Show) {
            menu->setProperty("debugMenuToTell", true);
            return false;
        }
        if (!menu->property("debugMenuToTell").toBool()) return false;
        menu->setProperty("debugMenuToTell", false);
        QStringList items;
        for (const QAction* action : menu->actions())
            if (action->isVisible() && action->isEnabled() && !action->isSeparator()) items << action->text();
        AppLog::shared().write(QStringLiteral("debug: menu shown: ") + items.join(QStringLiteral(" | ")));
        // The item the keys or the pointer are on, so that a check steps to
        // one and sees it reached before it presses Return.
        if (!menu->property("debugMenuAtLogged").toBool()) {
            menu->setProperty("debugMenuAtLogged", true);
            QObject::connect(menu, &QMenu::hovered, menu, [](QAction* action) {
                AppLog::shared().write(QStringLiteral("debug: menu at: ") + action->text());
            });
        }
        return false;
    }
};

} // namespace

void logMenus() {
    static MenuShownLog* log = nullptr;
    if (log || !qApp) return;
    log = new MenuShownLog(qApp);
    qApp->installEventFilter(log);
}

bool drivesUI() {
    for (const QString& key : drivingKeys)
        if (argument(key)) return true;
    return false;
}

std::optional<QString> snapshotPath(const QString& setting, const std::optional<QString>& suffix) {
    const QString path = expandTilde(setting);
    if (!suffix) return path;
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString folder = path.left(path.size() - name.size());
    return folder + stem + QLatin1Char('-') + *suffix + QStringLiteral(".png");
}

std::optional<QString> snapshotPath(const std::optional<QString>& suffix) {
    const auto setting = textArgument(QStringLiteral("debugSnapshot"));
    if (!setting) return std::nullopt;
    return snapshotPath(*setting, suffix);
}

void waitUntil(std::function<bool()> condition, const QDateTime& deadline, std::function<void()> then) {
    if (condition() || QDateTime::currentDateTime() > deadline) {
        then();
        return;
    }
    QTimer::singleShot(250, qApp, [condition, deadline, then] { waitUntil(condition, deadline, then); });
}

void armFirstPaintQuit() {
    if (!boolArgument(QStringLiteral("debugQuitAtFirstPaint"))) return;
    FirstPicture::then([] {
        logLine(QStringLiteral("debug: first window painted"));
        AppQuit::quit();
    });
}

void run(AppController& controller) {
    launched();
    if (boolArgument(QStringLiteral("debugSettle"))) SettleProbe::install();
    // A driven run is photographed, as is any run while pictures are taken
    // (one driven from outside by keystrokes): the text caret stays lit
    // rather than blinking, so a picture does not catch it in either phase.
    if (drivesUI() || argument(QStringLiteral("debugSnapshot")) || TempFolder::takingPictures())
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    // "-debugOnboarding auto": the first launch as a new user meets it, step
    // by step, then the wait for the first index. "-debugQuitAfter" still
    // ends the run, so an unattended walk never hangs.
    if (textArgument(QStringLiteral("debugOnboarding")) == u"auto") {
        runOnboarding(controller);
        scheduleQuitAfter();
        return;
    }
    if (const auto pages = textArgument(QStringLiteral("debugLayoutCheck"))) {
        // Every stop is measured as it rests, never halfway through a fade.
        StudioAnimation::setInstant(true);
        runLayoutCheck(*pages, controller);
        return;
    }
    if (const auto window = textArgument(QStringLiteral("debugWindow"))) {
        if (boolArgument(QStringLiteral("debugWindowIndexed"))) showWindowWhenIndexed(*window, controller);
        else showWindow(*window, controller);
        return;
    }
    // "-debugSettingsTab privacy": the settings page at that tab (an unknown
    // name gives the General tab).
    if (const auto tab = textArgument(QStringLiteral("debugSettingsTab"))) {
        controller.showSettings(SettingsTabs::fromRaw(*tab) ? *tab : QStringLiteral("general"));
        scheduleQuitAfter();
        return;
    }
    if (boolArgument(QStringLiteral("debugWaitForIndex"))) {
        waitForFirstIndex(controller);
        scheduleQuitAfter();
        return;
    }
    if (boolArgument(QStringLiteral("debugLoginItem"))) {
        DiagnosticChecks::loginItem({[&controller](bool on) { return controller.setLaunchAtLogin(on); },
                                     &DiagnosticChecks::loginItemStatus, QCoreApplication::applicationFilePath()},
                                    logLine, &quitIfAsked);
        return;
    }
    if (argument(QStringLiteral("debugPauseAfter")))
        after(secondsArgument(QStringLiteral("debugPauseAfter")), [&controller] {
            AppLog::shared().write(QStringLiteral("debug: Pause"));
            if (controller.services().engine) controller.services().engine->setPaused(true);
        });
    if (argument(QStringLiteral("debugResumeAfter")))
        after(secondsArgument(QStringLiteral("debugResumeAfter")), [&controller] {
            AppLog::shared().write(QStringLiteral("debug: Resume"));
            if (controller.services().engine) controller.services().engine->setPaused(false);
        });
    if (const auto folders = textArgument(QStringLiteral("debugFolders")))
        after(secondsArgument(QStringLiteral("debugFoldersAfter")), [&controller, value = *folders] {
            AppLog::shared().write(QStringLiteral("debug: folders \u2192 ") + value);
            controller.applyFolders(pathsOf(value), std::nullopt, std::nullopt);
        });
    if (const auto folders = textArgument(QStringLiteral("debugCodeFolders")))
        after(secondsArgument(QStringLiteral("debugCodeFoldersAfter")), [&controller, value = *folders] {
            AppLog::shared().write(QStringLiteral("debug: code folders \u2192 ") + value);
            controller.applyCodeFolders(value == u"off" ? QStringList() : pathsOf(value), {});
        });
    if (boolArgument(QStringLiteral("debugUpdateCheck"))) after(1.0, [] { DiagnosticChecks::updateCheck(logLine); });
    scheduleQuitAfter();
    if (const auto file = textArgument(QStringLiteral("debugIcon"))) logLine(StatusPictures::drawIcons(expandTilde(*file)));
    if (const auto keys = textArgument(QStringLiteral("debugHotkeyCheck"))) {
        HotkeyCenter& hotkeys = controller.hotkeys();
        const auto current = hotkeys.isRegistered() ? hotkeys.combo() : std::nullopt;
        for (const QString& line : DiagnosticChecks::hotkeyCheck(*keys, current, DiagnosticChecks::HotkeyProbe::live())) logLine(line);
    }
    if (const auto file = textArgument(QStringLiteral("debugMenuView")))
        after(secondsArgument(QStringLiteral("debugMenuViewAfter")),
              [&controller, file = expandTilde(*file)] { logLine(StatusPictures::drawMenuHeader(controller.model(), file)); });
    if (boolArgument(QStringLiteral("debugMenu")))
        after(1.5, [&controller] { DiagnosticChecks::statusMenuCheck(controller.statusMenu(), logLine); });
    // "-debugTrayPopup YES": the tray item's popup open by the pointer, as a
    // left click on the item opens it (for photographs of the desktop).
    if (boolArgument(QStringLiteral("debugTrayPopup")))
        after(secondsArgument(QStringLiteral("debugTrayPopupAfter")), [&controller] {
            if (StatusMenuController* menu = controller.statusMenu()) {
                menu->openPopup(menu->tray().geometry());
                logLine(QStringLiteral("tray: popup open"));
            }
        });
    // "-debugQuery TEXT": the panel search and the steps its arguments
    // switch on; an offscreen run hides the panel at the end.
    if (const auto query = textArgument(QStringLiteral("debugQuery")))
        after(0.3, [&controller, query = *query] {
            PanelAutomation::searchInPanel(query, controller, snapshotPath(std::nullopt), [&controller] {
                if (AppController::offscreen())
                    if (SearchPanelController* panel = PanelAutomation::panelOf(controller)) panel->hide();
                quitIfAsked();
            });
        });
}

} // namespace DebugHooks
