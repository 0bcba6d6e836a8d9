// LayoutCheckRun: the stops of the walk, taken one after another from timers
// on the main thread.
#include "debug/LayoutCheckRun.h"

#include "appcore/AppLog.h"
#include "appcore/AppModel.h"
#include "appcore/ShellLinks.h"
#include "components/ApplicationAppearance.h"
#include "debug/DebugArguments.h"
#include "debug/LayoutAudit.h"
#include "debug/Snapshot.h"
#include "searchstate/StudioEnums.h"
#include "playback/PreviewPlayback.h"
#include "shelf/StagingShelfStore.h"
#include "shell/AppController.h"
#include "workflows/stale/StaleCleanerView.h"

#include <QApplication>
#include <QDateTime>
#include <QDirIterator>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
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

// The first file under the chosen folders whose name ends with `suffix`.
QString someFileEnding(AppController& controller, const QString& suffix) {
    for (const QString& root : controller.model().settings().roots) {
        QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            if (file.endsWith(suffix, Qt::CaseInsensitive)) return file;
        }
    }
    return {};
}

// States a page is walked in beyond its first look, each named by a
// "+<state>" after the page: "+shelf", the page with the files of the
// Downloads folders staged (long names, as downloads have), so the staged
// files' bar floats over it; "+clip", the moment studio with a clip staged;
// "+screenshot", the drawer previewing a screenshot; "+playing", the page
// with a clip in the inline player, so the now-playing bar shows. Each is
// entered when the walk arrives at the page and left when it moves on.
bool withState(const QString& page, QStringView state) { return page.section(QLatin1Char('+'), 1) == state; }

void enterState(AppController& controller, const QString& page) {
    BrowsingWindowLink* link = controller.services().window;
    if (!link) return;
    if (withState(page, u"shelf")) {
        for (const QString& root : controller.model().settings().roots) {
            QDirIterator files(root + QStringLiteral("/Downloads"), QDir::Files);
            while (files.hasNext()) StagingShelfStore::shared().stage(files.next());
        }
    } else if (withState(page, u"clip")) {
        if (const QString clip = someFileEnding(controller, QStringLiteral(".mp4")); !clip.isEmpty())
            link->openMomentStudio({ResultRow::fromFile(clip, FileKind::video)});
    } else if (withState(page, u"playing")) {
        if (const QString clip = someFileEnding(controller, QStringLiteral(".mp4")); !clip.isEmpty())
            PreviewPlayback::shared().play(ResultRow::fromFile(clip, FileKind::video), PlaybackOwner::studio);
    } else if (withState(page, u"screenshot")) {
        if (const QString shot = someFileEnding(controller, QStringLiteral(".png")); !shot.isEmpty())
            link->inspect(shot, QStringLiteral("screenshot"));
    }
}

void leaveState(const QString& page) {
    if (withState(page, u"shelf")) StagingShelfStore::shared().clear();
    if (withState(page, u"playing")) PreviewPlayback::shared().stop();
}

void show(AppController& controller, QString page) {
    BrowsingWindowLink* link = controller.services().window;
    if (!link) return;
    if (withState(page, u"clip") || withState(page, u"screenshot")) {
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
        leaveState(run->page);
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
        leaveState(run->page);
        show(*run->controller, stop.page);
        if (withState(stop.page, u"shelf") || withState(stop.page, u"playing")) enterState(*run->controller, stop.page);
        run->page = stop.page;
        settle = pageSettle;
    }
    BrowsingWindowLink* link = run->controller->services().window;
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
            if (!withFilter(stop.page)) {
                audit(*run, stop);
                step(run);
                return;
            }
            BrowsingWindowLink* shown = run->controller->services().window;
            if (StaleCleanerView* view = cleanerIn(shown ? shown->window() : nullptr); view && !view->filterPopover())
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

QStringList allPages() {
    QStringList pages{QStringLiteral("library"), QStringLiteral("library+shelf"),
                      QStringLiteral("drawer"), QStringLiteral("drawer+playing"),
                      QStringLiteral("drawer+screenshot"), QStringLiteral("timeline"), QStringLiteral("findDuplicates"),
                      QStringLiteral("smartOrganizer"), QStringLiteral("secretVault"),
                      QStringLiteral("staleAssets:downloads"), QStringLiteral("staleAssets:downloads+filter"),
                      QStringLiteral("staleAssets:screenshots"),
                      QStringLiteral("momentStudio"), QStringLiteral("momentStudio+clip"), QStringLiteral("featureGuide"), QStringLiteral("sources")};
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
