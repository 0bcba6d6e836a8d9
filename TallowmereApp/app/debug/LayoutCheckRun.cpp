// LayoutCheckRun: the stops of the walk, taken one after another from timers
// on the main thread.
#include "debug/LayoutCheckRun.h"

#include "appcore/AppLog.h"
#include "appcore/AppModel.h"
#include "appcore/FolderHealth.h"
#include "appcore/ShellLinks.h"
#include "components/ApplicationAppearance.h"
#include "components/KeyboardShortcutsCheatSheet.h"
#include "components/ProgramLaunch.h"
#include "components/ResultRow.h"
#include "components/TactileButton.h"
#include "components/ToastManager.h"
#include "debug/DebugArguments.h"
#include "debug/LayoutAudit.h"
#include "debug/Snapshot.h"
#include "media/MomentStudioState.h"
#include "media/MomentStudioView.h"
#include "previews/PreviewSheets.h"
#include "recovery/FolderDiagnosticsHubView.h"
#include "searchstate/StudioEnums.h"
#include "playback/PreviewPlayback.h"
#include "shelf/StagingShelfStore.h"
#include "shell/AppController.h"
#include "studio/window/StudioFilterPopover.h"
#include "studio/window/StudioHeaderView.h"
#include "workflows/stale/StaleCleanerView.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDateTime>
#include <QDirIterator>
#include <QPointer>
#include <QPushButton>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <memory>

namespace LayoutCheckRun {

namespace {

// The least time a page is given to lay itself out after it is shown and
// after each resize; then the walk waits until the window stops changing,
// since the pages fill themselves from queued answers that a loaded machine
// delivers late.
constexpr double pageSettle = 0.8;
constexpr double sizeSettle = 0.35;
constexpr double quietLook = 0.2;
constexpr int quietLooksNeeded = 2;
constexpr int mostLooks = 50;

struct Stop {
    QString theme;
    QString page;
    QSize size;
};

struct Run {
    AppController* controller = nullptr;
    std::vector<Stop> stops;
    std::size_t next = 0;
    int findings = 0;
    qint64 started = 0;
    QString theme, page;
    std::function<void()> done;
    // The sheet or dialog a stop opened over its page, checked with it and
    // closed before the next stop.
    QPointer<QWidget> overlay;
};

AppearanceMode modeNamed(const QString& theme) {
    return theme.startsWith(QStringLiteral("dark")) ? AppearanceMode::dark : AppearanceMode::light;
}

// The first file under the chosen folders, for the page with the drawer open.
QString someFile(AppController& controller) {
    for (const QString& root : controller.model().settings().roots) {
        QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
        if (files.hasNext()) return files.next();
    }
    return {};
}

// The first file under the chosen folders whose name ends in `suffix`.
QString fileEndingIn(AppController& controller, const QString& suffix) {
    for (const QString& root : controller.model().settings().roots) {
        QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            if (file.endsWith(suffix, Qt::CaseInsensitive)) return file;
        }
    }
    return {};
}

// ---- States opened over a page ("<page>+<state>"), each opened anew at
// every size as the user opens it. Each returns the window it opened (a
// sheet, a dialog), or null when what it shows lies inside the browsing
// window (a toast).

// "+sheet:<name>": one of the registry's sheets over a text file
// ("compare": the two copies of the recipe; "export": Cut Clip over a
// recording).
QWidget* openSheet(AppController& controller, QWidget* window, const QString& name) {
    PreviewSheets::Request request;
    request.parent = window;
    if (name == u"export") {
        const QString file = fileEndingIn(controller, QStringLiteral(".wav"));
        if (file.isEmpty()) return nullptr;
        request.row = ResultRow::fromFile(file, FileKind::audio, 0.0, 4.0);
    } else {
        const QString file = fileEndingIn(controller, QStringLiteral("recipe.txt"));
        if (file.isEmpty()) return nullptr;
        request.row = ResultRow::fromFile(file, FileKind::doc);
        request.rows = {request.row, ResultRow::fromFile(fileEndingIn(controller, QStringLiteral("recipe (1).txt")), FileKind::doc)};
    }
    QDialog* sheet = PreviewSheets::makeDialog(name, request);
    if (!sheet) return nullptr;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

// "+shortcuts": the keyboard shortcuts sheet, as Help opens it.
QWidget* openShortcuts(AppController& controller, QWidget* window) {
    auto* sheet = new KeyboardShortcutsCheatSheet(&controller.model(), window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

// "+failure:open", "+failure:reveal": the toast a failed open or reveal
// shows, over a file with a long name.
QWidget* showFailure(const QString& name) {
    const auto purpose = name == u"reveal" ? ProgramLaunch::Purpose::reveal : ProgramLaunch::Purpose::open;
    ProgramLaunch::report(purpose, QStringLiteral("meeting-notes-quarterly-review-1.txt"), {});
    return nullptr;
}

// "+recoveryHub": the search panel's compact recovery hub over the chosen
// folders the disk cannot give, in a window of the panel's hub size.
// "+recoveryHub:denied": the same hub over a copy of the application's
// state in which the system refuses to list the first chosen folder and the
// index service reports it unreadable, so its row is the one that asks for
// access (a walk run as root may read every folder).
QWidget* openRecoveryHub(AppController& controller, bool denied) {
    auto* window = new QWidget;
    window->setObjectName(QStringLiteral("recoveryHubWindow"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Tallow"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    const AppModel* model = &controller.model();
    FolderHealth* health = nullptr;
    if (denied && !model->settings().roots.isEmpty()) {
        const QString refused = model->settings().roots.front();
        health = new FolderHealth(window, [refused](const QString& path) {
            if (path != refused) return FolderHealth::check(path);
            return FolderHealth::Answer{true, FolderDiagnostic{path, FolderAccessIssue::permissionDenied}};
        });
        health->checkNow(refused);
        auto* copy = new AppModel(model->settings(), health, window);
        IndexStatus status = model->status();
        status.unreadableRoots = {refused};
        copy->setStatus(status);
        model = copy;
    }
    layout->addWidget(new FolderDiagnosticsHubView(*model, controller, true, health));
    window->resize(460, 520);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) window->move(screen->availableGeometry().topLeft());
    window->show();
    return window;
}

// "+searchFilter": the search field's filter popover, opened by a click
// on its button as the user opens it; "+searchFilter:applied" with a date
// then picked in it, as a click on the picker's item does (a date keeps the
// popover open; a file type moves to another section, which closes it), so
// its header shows Reset and its footer the count and the save button.
QWidget* openSearchFilter(QWidget* window, bool applied) {
    for (StudioHeaderView* header : window->findChildren<StudioHeaderView*>()) {
        if (!header->isVisible() || !header->filterButton() || !header->filterButton()->isVisible()) continue;
        if (!header->filterPopover()) header->filterButton()->click();
        StudioFilterPopover* popover = header->filterPopover();
        if (applied && popover) {
            QComboBox* date = popover->datePicker();
            const int index = date->findData(int(SearchDateFilter::past7Days));
            if (index >= 0 && date->currentIndex() != index) {
                date->setCurrentIndex(index);
                Q_EMIT date->activated(index);
            }
            QComboBox* type = popover->fileTypePicker();
            const int documents = type->findData(int(ResultGroupKind::documents));
            if (documents >= 0 && type->currentIndex() != documents) {
                type->setCurrentIndex(documents);
                Q_EMIT type->activated(documents);
            }
            // The file type moved the window to the documents; the user
            // opens the popover again there.
            if (!header->filterPopover() || !header->filterPopover()->isVisible()) header->filterButton()->click();
        }
        return header->filterPopover();
    }
    return nullptr;
}

// The overlay a stop opens over its page once the page is at rest (a sheet,
// a message, a popover); the cleaner's filter and the states the page is
// entered in (below) are none.
QString stateOf(const QString& page) {
    const QString state = page.section(QLatin1Char('+'), 1);
    static const QStringList entered{QStringLiteral("filter"), QStringLiteral("shelf"), QStringLiteral("clip"),
                                     QStringLiteral("reel"), QStringLiteral("playing"), QStringLiteral("screenshot")};
    return entered.contains(state) ? QString() : state;
}

QWidget* openState(AppController& controller, QWidget* window, const QString& state) {
    if (state.startsWith(QStringLiteral("sheet:"))) return openSheet(controller, window, state.section(QLatin1Char(':'), 1));
    if (state == u"shortcuts") return openShortcuts(controller, window);
    if (state == u"recoveryHub" || state == u"recoveryHub:denied")
        return openRecoveryHub(controller, state == u"recoveryHub:denied");
    if (state == u"searchFilter" || state == u"searchFilter:applied")
        return openSearchFilter(window, state == u"searchFilter:applied");
    if (state.startsWith(QStringLiteral("failure:"))) return showFailure(state.section(QLatin1Char(':'), 1));
    return nullptr;
}

void closeState(Run& run) {
    // A filter the stop applied goes with it, through the popover's Reset.
    if (auto* popover = qobject_cast<StudioFilterPopover*>(run.overlay.data()))
        if (auto* reset = popover->findChild<QPushButton*>(QStringLiteral("filterReset")); reset && reset->isVisible()) reset->click();
    if (run.overlay) {
        run.overlay->close();
        run.overlay->deleteLater();
    }
    run.overlay = nullptr;
    ToastManager::shared().dismiss();
}

// "<page>+filter": the page with its filter popover open, opened anew at
// each size as a click on the filter button opens it.
bool withFilter(const QString& page) { return page.endsWith(QStringLiteral("+filter")); }

StaleCleanerView* cleanerIn(QWidget* window) {
    if (!window) return nullptr;
    for (StaleCleanerView* view : window->findChildren<StaleCleanerView*>())
        if (view->isVisible()) return view;
    return nullptr;
}

void closeFilter(QWidget* window) {
    if (StaleCleanerView* view = cleanerIn(window); view && view->filterPopover()) view->filterPopover()->close();
}

// States a page is walked in beyond its first look, each named by a
// "+<state>" after the page: "+shelf", the page with the files of the
// Downloads folders staged (long names, as downloads have), so the staged
// files' bar floats over it; "+clip", the moment studio with a clip staged;
// "+reel", the studio with a clip and a recording staged and joined into one
// reel, so each card shows its order badge and move buttons; "+screenshot", the drawer previewing a screenshot; "+playing", the page
// with a clip in the inline player, so the now-playing bar shows. Each is
// entered when the walk arrives at the page and left when it moves on.
bool withState(const QString& page, QStringView state) { return page.section(QLatin1Char('+'), 1) == state; }

void enterState(AppController& controller, const QString& page) {
    BrowsingWindowLink* link = controller.services().window;
    if (!link) return;
    if (withState(page, u"shelf")) {
        // The files of a Downloads folder, whether it is a chosen folder or
        // lies in one; else the first files the chosen folders hold.
        QStringList downloads, others;
        for (const QString& root : controller.model().settings().roots) {
            QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString file = files.next();
                (QFileInfo(file).dir().dirName() == u"Downloads" ? downloads : others) << file;
            }
        }
        for (const QString& file : downloads.isEmpty() ? others.mid(0, 8) : downloads)
            StagingShelfStore::shared().stage(file);
    } else if (withState(page, u"reel")) {
        const QString clip = fileEndingIn(controller, QStringLiteral(".mp4"));
        const QString recording = fileEndingIn(controller, QStringLiteral(".wav"));
        if (clip.isEmpty() || recording.isEmpty()) {
            AppLog::shared().write(
                QStringLiteral("layout check: %1: the chosen folders hold no video and recording, so the page is shown without them")
                    .arg(page));
            return;
        }
        // Staged on the page's own state: a stage the walk filled before
        // would make the page ask first whether to replace it.
        link->browse(QStringLiteral("momentStudio"));
        QWidget* window = link->window();
        const QList<MomentStudioView*> studios = window ? window->findChildren<MomentStudioView*>() : QList<MomentStudioView*>();
        if (studios.isEmpty()) {
            AppLog::shared().write(QStringLiteral("layout check: %1: no moment studio to stage the reel in").arg(page));
            return;
        }
        MomentStudioState& state = studios.front()->state();
        state.clearAllStagedClips();
        state.appendStagedClips(MomentStudioState::clipsForRows(
            {ResultRow::fromFile(clip, FileKind::video), ResultRow::fromFile(recording, FileKind::audio)}));
        state.setBatchMode(BatchAssemblyMode::stitchedReel);
    } else if (withState(page, u"clip") || withState(page, u"playing") || withState(page, u"screenshot")) {
        const bool screenshot = withState(page, u"screenshot");
        const QString file = fileEndingIn(controller, screenshot ? QStringLiteral(".png") : QStringLiteral(".mp4"));
        if (file.isEmpty()) {
            // The page is still looked at, without its state: say so, so a
            // picture of it is not taken for the state.
            AppLog::shared().write(QStringLiteral("layout check: %1: the chosen folders hold no %2, so the page is shown without it")
                                       .arg(page, screenshot ? QStringLiteral("picture") : QStringLiteral("video")));
        } else if (screenshot) {
            link->inspect(file, QStringLiteral("screenshot"));
        } else if (withState(page, u"clip")) {
            link->openMomentStudio({ResultRow::fromFile(file, FileKind::video)});
        } else {
            PreviewPlayback::shared().play(ResultRow::fromFile(file, FileKind::video), PlaybackOwner::studio);
        }
    }
}

void leaveState(AppController& controller, const QString& page) {
    if (withState(page, u"shelf")) StagingShelfStore::shared().clear();
    if (withState(page, u"playing")) PreviewPlayback::shared().stop();
    // The reel's clips go with it, so a later "+clip" stages into an empty
    // studio instead of being asked whether to replace them.
    if (withState(page, u"reel")) {
        BrowsingWindowLink* link = controller.services().window;
        if (QWidget* window = link ? link->window() : nullptr)
            for (MomentStudioView* studio : window->findChildren<MomentStudioView*>()) studio->state().clearAllStagedClips();
    }
}

void show(AppController& controller, QString page) {
    BrowsingWindowLink* link = controller.services().window;
    if (!link) return;
    if (withState(page, u"clip") || withState(page, u"reel") || withState(page, u"screenshot")) {
        enterState(controller, page);
        return;
    }
    page = page.section(QLatin1Char('+'), 0, 0);
    if (page == u"drawer") {
        const QString file = someFile(controller);
        if (!file.isEmpty()) link->inspect(file, QStringLiteral("doc"));
        return;
    }
    link->browse(page);
}

void audit(Run& run, const Stop& stop) {
    BrowsingWindowLink* link = run.controller->services().window;
    QWidget* window = link ? link->window() : nullptr;
    QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const LayoutAudit audit(screen ? screen->geometry() : QRect());
    std::vector<LayoutAudit::Finding> findings = audit.check(window);
    if (run.overlay && run.overlay->isVisible())
        for (auto& finding : audit.check(run.overlay)) findings.push_back(finding);
    for (auto& finding : audit.checkWindows()) findings.push_back(finding);
    const QString where = QStringLiteral("layout: %1 %2x%3 %4: ").arg(stop.page).arg(stop.size.width()).arg(stop.size.height()).arg(stop.theme);
    for (const auto& finding : findings) AppLog::shared().write(where + LayoutAudit::describe(finding));
    run.findings += int(findings.size());
    // "-debugLayoutCheckPictures FOLDER": each stop photographed too, for
    // people to hold against what the check says.
    if (const auto folder = DebugArguments::textArgument(QStringLiteral("debugLayoutCheckPictures"))) {
        QString name = QStringLiteral("%1-%2x%3-%4.png").arg(stop.page).arg(stop.size.width()).arg(stop.size.height()).arg(stop.theme);
        name.replace(QLatin1Char(':'), QLatin1Char('-'));
        const QString file = DebugArguments::expandTilde(*folder) + QLatin1Char('/') + name;
        const QString failure = Snapshot::write(window, file);
        if (!failure.isEmpty()) AppLog::shared().write(QStringLiteral("snapshot of %1 failed: %2").arg(name, failure));
        if (run.overlay && run.overlay->isVisible()) Snapshot::write(run.overlay, file.chopped(4) + QStringLiteral("-over.png"));
    }
}

// What a person would see change: every visible widget's place, size and
// text, and whether a popup is open.
QByteArray layoutPrint(QWidget* window) {
    QByteArray print;
    if (!window) return print;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        if (!widget->isVisible()) continue;
        const QRect box(widget->mapTo(window, QPoint(0, 0)), widget->size());
        print += QByteArray::number(box.x()) + ',' + QByteArray::number(box.y()) + ',' + QByteArray::number(box.width())
            + ',' + QByteArray::number(box.height()) + ';';
        const QVariant text = widget->property("text");
        if (text.isValid()) print += text.toString().toUtf8() + ';';
    }
    if (QApplication::activePopupWidget()) print += "popup";
    return print;
}

// Runs `then` once the window has looked the same for a few looks in a row
// (or after many looks, so a page that never stops moving, an animation,
// still gets checked).
void whenQuiet(const std::shared_ptr<Run>& run, std::function<void()> then, QByteArray last = {}, int same = 0,
               int looks = 0) {
    BrowsingWindowLink* link = run->controller->services().window;
    const QByteArray now = layoutPrint(link ? link->window() : nullptr);
    same = (looks > 0 && now == last) ? same + 1 : 0;
    if (same >= quietLooksNeeded || looks >= mostLooks) {
        then();
        return;
    }
    DebugArguments::after(quietLook, [run, then = std::move(then), now, same, looks]() mutable {
        whenQuiet(run, std::move(then), now, same, looks + 1);
    });
}

void step(const std::shared_ptr<Run>& run) {
    if (run->next >= run->stops.size()) {
        AppLog::shared().write(QStringLiteral("layout check: %1 findings at %2 stops in %3 s")
                                   .arg(run->findings)
                                   .arg(run->stops.size())
                                   .arg(QString::number(double(QDateTime::currentMSecsSinceEpoch() - run->started) / 1000.0, 'f', 1)));
        leaveState(*run->controller, run->page);
        closeState(*run);
        if (run->done) run->done();
        return;
    }
    const Stop stop = run->stops[run->next++];
    double settle = sizeSettle;
    if (stop.theme != run->theme) {
        // The switch the General pane makes, with the page kept.
        if (!run->theme.isEmpty()) {
            run->controller->model().editSettings([&stop](AppSettings& s) { s.appearanceMode = modeNamed(stop.theme); });
            ApplicationAppearance::choose(modeNamed(stop.theme));
        }
        run->theme = stop.theme;
        settle = pageSettle;
    }
    if (stop.page != run->page) {
        leaveState(*run->controller, run->page);
        show(*run->controller, stop.page);
        if (withState(stop.page, u"shelf") || withState(stop.page, u"playing")) enterState(*run->controller, stop.page);
        run->page = stop.page;
        settle = pageSettle;
    }
    BrowsingWindowLink* link = run->controller->services().window;
    closeState(*run);
    if (QWidget* window = link ? link->window() : nullptr) {
        closeFilter(window);
        window->showNormal();
        // At the screen's corner, so the largest size fits on it.
        const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        if (screen) window->move(screen->availableGeometry().topLeft());
        window->resize(stop.size);
    }
    DebugArguments::after(settle, [run, stop] {
        whenQuiet(run, [run, stop] {
            const QString state = stateOf(stop.page);
            if (!withFilter(stop.page) && state.isEmpty()) {
                audit(*run, stop);
                step(run);
                return;
            }
            BrowsingWindowLink* shown = run->controller->services().window;
            if (!state.isEmpty()) {
                if (QWidget* window = shown ? shown->window() : nullptr) run->overlay = openState(*run->controller, window, state);
            } else if (StaleCleanerView* view = cleanerIn(shown ? shown->window() : nullptr); view && !view->filterPopover())
                view->openFilterPopover();
            DebugArguments::after(sizeSettle, [run, stop] {
                whenQuiet(run, [run, stop] {
                    audit(*run, stop);
                    step(run);
                });
            });
        });
    });
}

} // namespace

// The sheets, dialogs and messages opened over a page.
static QStringList sheetPages() {
    return {QStringLiteral("library+sheet:rename"), QStringLiteral("library+sheet:moveToFolder"),
            QStringLiteral("library+sheet:collection"), QStringLiteral("library+sheet:compare"),
            QStringLiteral("library+sheet:export"), QStringLiteral("library+shortcuts"),
            QStringLiteral("library+failure:open"), QStringLiteral("library+failure:reveal"),
            QStringLiteral("library+recoveryHub"), QStringLiteral("library+recoveryHub:denied"),
            QStringLiteral("library+searchFilter"),
            QStringLiteral("library+searchFilter:applied")};
}

QStringList allPages() {
    QStringList pages{QStringLiteral("library"), QStringLiteral("library+shelf"),
                      QStringLiteral("drawer"), QStringLiteral("drawer+playing"),
                      QStringLiteral("drawer+screenshot"), QStringLiteral("timeline"), QStringLiteral("findDuplicates"),
                      QStringLiteral("smartOrganizer"), QStringLiteral("secretVault"),
                      QStringLiteral("staleAssets:downloads"), QStringLiteral("staleAssets:downloads+filter"),
                      QStringLiteral("staleAssets:screenshots"),
                      QStringLiteral("momentStudio"), QStringLiteral("momentStudio+clip"), QStringLiteral("momentStudio+reel"), QStringLiteral("featureGuide"), QStringLiteral("sources")};
    pages << sheetPages();
    for (const SettingsTab tab : SettingsTabs::all) pages << QStringLiteral("settings:") + SettingsTabs::rawValue(tab);
    return pages;
}

QList<QSize> sizesFrom(const QString& text) {
    QList<QSize> sizes;
    static const QRegularExpression piece(QStringLiteral("^\\s*(\\d+)x(\\d+)\\s*$"));
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const auto match = piece.match(part);
        if (match.hasMatch()) sizes << QSize(match.captured(1).toInt(), match.captured(2).toInt());
    }
    return sizes;
}

QStringList shareOf(const QStringList& pages, const QString& part) {
    static const QRegularExpression shape(QStringLiteral("^\\s*(\\d+)/(\\d+)\\s*$"));
    const auto match = shape.match(part);
    const qsizetype index = match.hasMatch() ? match.captured(1).toLongLong() : 0;
    const qsizetype count = match.hasMatch() ? match.captured(2).toLongLong() : 0;
    if (count < 1 || index < 1 || index > count) return pages;
    // A page that opens something over itself waits for two rests at each
    // stop, so it weighs two.
    auto weight = [](const QString& page) { return stateOf(page).isEmpty() && !withFilter(page) ? 1 : 2; };
    qsizetype total = 0;
    for (const QString& page : pages) total += weight(page);
    // In one piece, so each page still follows the one it follows in the
    // whole walk (but the share's first); a page goes to the share its
    // middle falls in.
    QStringList share;
    qsizetype before = 0;
    for (const QString& page : pages) {
        const qsizetype doubledMiddle = 2 * before + weight(page);
        if (std::min(count, doubledMiddle * count / (2 * total) + 1) == index) share << page;
        before += weight(page);
    }
    return share;
}

void start(AppController& controller, const QStringList& pages, const QList<QSize>& sizes, const QStringList& themes,
           std::function<void()> done) {
    auto run = std::make_shared<Run>();
    run->controller = &controller;
    run->done = std::move(done);
    run->started = QDateTime::currentMSecsSinceEpoch();
    for (const QString& theme : themes)
        for (const QString& page : pages)
            for (const QSize& size : sizes) run->stops.push_back({theme, page, size});
    // The launch's own appearance is the first theme's: no switch for it.
    run->theme = themes.value(0);
    controller.showBrowsingWindow();
    AppLog::shared().write(QStringLiteral("layout check: %1 pages at %2 sizes in %3").arg(pages.size()).arg(sizes.size()).arg(themes.join(u',')));
    step(run);
}

} // namespace LayoutCheckRun
