// The search-panel scenario of development runs and its report lines.
#include "debug/PanelAutomation.h"

#include "components/Thumbnails.h"
#include "debug/DebugArguments.h"
#include "debug/DebugHooks.h"
#include "debug/Snapshot.h"
#include "debug/SyntheticInput.h"
#include "extract/TextUnits.h"
#include "files/FileMenuActions.h"
#include "shell/SearchPanel.h"
#include "panel/SearchPanelBridge.h"
#include "panel/SearchPanelController.h"
#include "panel/SearchPanelWindow.h"
#include "playback/PreviewPlayback.h"
#include "prefs/clipboard/Pasteboard.h"
#include "previews/QuickLookCoordinator.h"
#include "previews/QuickLookWindow.h"
#include "shell/AppController.h"
#include "appcore/AppLog.h"
#include "enginelink/EngineAdapter.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QUrl>
#include <algorithm>
#include <memory>

namespace PanelAutomation {

using namespace DebugArguments;

namespace {

// How long the scenario waits for the panel's final results.
constexpr double resultsDeadline = 60;

QWidget* windowWidget(SearchPanelController& panel) {
    return dynamic_cast<SearchPanelWindow*>(panel.window());
}

void snapshotPanel(SearchPanelController& panel, const QString& file) {
    const QString failure = Snapshot::write(windowWidget(panel), file, 18);
    AppLog::shared().write(failure.isEmpty() ? QStringLiteral("snapshot: panel \u2192 ") + file
                                             : QStringLiteral("snapshot of panel failed: ") + failure);
}

// The pasteboard the panel's copy commands write to.
Pasteboard* panelPasteboard(SearchPanelController& panel) {
    Pasteboard* pasteboard = SearchPanelBridge::of(panel).fileActions().pasteboard();
    return pasteboard ? pasteboard : &SystemPasteboard::general();
}

// The first file URL the pasteboard holds, from the data the application
// wrote there (never a wait on another program's clipboard).
std::optional<QString> firstURLName(Pasteboard* pasteboard) {
    const auto* held = dynamic_cast<MimePasteboard*>(pasteboard);
    if (!held || !held->mimeData().hasUrls()) return std::nullopt;
    const QList<QUrl> urls = held->mimeData().urls();
    if (urls.isEmpty()) return std::nullopt;
    return QFileInfo(urls.front().path()).fileName();
}

void play(std::optional<ResultRow> row, std::function<void()> then) {
    if (!row) {
        then();
        return;
    }
    PreviewPlayback& playback = PreviewPlayback::shared();
    playback.setMuted(true);
    playback.play(*row, PlaybackOwner::studio);
    after(1.5, [row = *row, then = std::move(then)] {
        PreviewPlayback& playback = PreviewPlayback::shared();
        const double seconds = playback.hasPlayer() ? playback.time() : -1;
        AppLog::shared().write(playbackLine(row, seconds, playback.isPlaying()));
        playback.stop();
        then();
    });
}

void openSelected(const std::optional<ResultRow>& row, SearchPanelController& panel, std::function<void()> then) {
    const auto value = textArgument(QStringLiteral("debugOpen"));
    if (!value || !row) {
        then();
        return;
    }
    const bool dry = *value == u"dry";
    EngineAdapter::setDryRun(dry);
    // A dry run records nothing either: it leaves no trace in the recents.
    if (!dry) panel.host().recordOpen(*row);
    panel.host().open(*row);
    after(dry ? 0.5 : 6.0, std::move(then));
}

void quickLook(const std::optional<ResultRow>& row, SearchPanelController& panel, const std::optional<QString>& file,
               std::function<void()> then) {
    if (!row) {
        then();
        return;
    }
    panel.toggleQuickLook();
    after(2.5, [guarded = QPointer<SearchPanelController>(&panel), file, then = std::move(then)] {
        if (!guarded) return;
        QuickLookCoordinator& coordinator = guarded->quickLook();
        const bool open = coordinator.isVisible();
        const std::optional<QString> item = coordinator.currentURL();
        const QString name = item && !item->isEmpty() ? QFileInfo(*item).fileName() : QStringLiteral("nothing");
        auto* window = dynamic_cast<QuickLookWindow*>(coordinator.panel());
        const QString state = window ? window->shownContent().replace(QLatin1Char('\n'), QLatin1Char(' ')) : QStringLiteral("nil");
        AppLog::shared().write(QStringLiteral("debug: Quick Look %1 on %2, state %3")
                                   .arg(open ? QStringLiteral("open") : QStringLiteral("closed"), name, state));
        if (file) {
            const QString failure = Snapshot::write(window, *file);
            AppLog::shared().write(failure.isEmpty() ? QStringLiteral("snapshot: quick look \u2192 ") + *file
                                                     : QStringLiteral("snapshot of quick look failed: ") + failure);
        }
        coordinator.closePanel();
        then();
    });
}

// The steps after the final results, each handing on to the next.
struct Run {
    QPointer<SearchPanelController> panel;
    AppController* controller = nullptr;
    std::optional<QString> snapshot;
    QStringList keys;
    QStringList texts;
    double interval = 0.09;
    std::function<void()> then;
};

void reshowStep(const std::shared_ptr<Run>& run) {
    const int times = int(secondsArgument(QStringLiteral("debugReshow")));
    reshow(*run->panel, times, run->then);
}

void settledStep(const std::shared_ptr<Run>& run) {
    if (!run->panel) return;
    SearchPanelController& panel = *run->panel;
    if (run->snapshot) snapshotPanel(panel, *run->snapshot);
    const std::optional<ResultRow> selected = panel.selectedRow();
    auto afterKeys = [run] {
        if (!run->panel) return;
        SyntheticInput::type(run->texts, *run->panel, run->interval, [run] {
            if (!run->panel) return;
            SyntheticInput::compose(*run->panel, [run] {
                if (run->panel) reshowStep(run);
            });
        });
    };
    auto keysStep = [run, afterKeys] {
        if (!run->panel) return;
        QPointer<SearchPanelController> panel = run->panel;
        SyntheticInput::press(run->keys, *run->controller,
                              [panel] { return panel ? panelState(*panel) : QStringLiteral("no panel"); }, afterKeys);
    };
    auto quickLookStep = [run, selected, keysStep] {
        if (!run->panel) return;
        if (boolArgument(QStringLiteral("debugQuickLook")))
            quickLook(selected, *run->panel, DebugHooks::snapshotPath(QStringLiteral("quicklook")), keysStep);
        else keysStep();
    };
    auto openStep = [run, selected, quickLookStep] {
        if (run->panel) openSelected(selected, *run->panel, quickLookStep);
    };
    if (boolArgument(QStringLiteral("debugPlay"))) play(selected, openStep);
    else openStep();
}

void resultsStep(const std::shared_ptr<Run>& run) {
    if (!run->panel) return;
    SearchPanelController& panel = *run->panel;
    if (const auto wanted = textArgument(QStringLiteral("debugSelect"))) {
        if (const auto row = firstNamedLike(panel.rows(), *wanted)) {
            panel.select(*row);
            AppLog::shared().write(selectedLine(*row));
        } else {
            AppLog::shared().write(QStringLiteral("debug: no result named like \"%1\"").arg(*wanted));
        }
    }
    whenPicturesSettle([run] { settledStep(run); });
}

} // namespace

QStringList keyWords(const QString& value) {
    QStringList words;
    for (const QString& entry : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) words << TextUnits::trimmed(entry, true);
    return words;
}

QStringList typedTexts(const QString& value) {
    return value.split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

double typeInterval(const std::optional<double>& given) {
    return given ? std::max(0.0, *given) : 0.09;
}

std::optional<ResultRow> firstNamedLike(const QList<ResultRow>& rows, const QString& text) {
    for (const ResultRow& row : rows)
        if (row.name.contains(text, Qt::CaseInsensitive)) return row;
    return std::nullopt;
}

QString selectedLine(const ResultRow& row) {
    return QStringLiteral("debug: selected %1 (%2, %3)")
        .arg(row.name, row.place().value_or(QStringLiteral("no page or moment")), row.reason());
}

QString playbackLine(const ResultRow& row, double seconds, bool playing) {
    const double from = row.moment().value_or(0);
    return QStringLiteral("debug: playback of %1 from %2 is at %3 s after 1.5 s (%4)")
        .arg(row.name, ResultRow::clock(from), QString::number(seconds, 'f', 2),
             playing ? QStringLiteral("playing") : QStringLiteral("stopped"));
}

QString panelStateLine(const PanelFacts& facts) {
    const QString name = facts.selectionIsFold ? QStringLiteral("the weaker-matches fold")
                                               : facts.selectedName.value_or(QStringLiteral("none"));
    const auto yes = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    QString line = QStringLiteral("row %1 of %2 (%3) \u00B7 weaker %4 \u00B7 query \"%5\" \u00B7 panel %6 \u00B7 Quick Look %7"
                                  " \u00B7 panel has keys: %8 \u00B7 app active: %9")
                       .arg(facts.position ? QString::number(*facts.position) : QStringLiteral("-"))
                       .arg(facts.count)
                       .arg(name, facts.showWeaker ? QStringLiteral("shown") : QStringLiteral("folded"), facts.query,
                            facts.panelOpen ? QStringLiteral("open") : QStringLiteral("hidden"),
                            facts.quickLookOpen ? QStringLiteral("open") : QStringLiteral("closed"), yes(facts.panelHasKeys),
                            yes(facts.appActive));
    if (facts.pasteboardName) line += QStringLiteral(" \u00B7 pasteboard: ") + *facts.pasteboardName;
    return line;
}

PanelFacts factsOf(SearchPanelController& panel) {
    PanelFacts facts;
    const QStringList ids = panel.rowIDs();
    facts.count = int(ids.size());
    if (const auto& selection = panel.selection()) {
        if (const qsizetype at = ids.indexOf(*selection); at >= 0) facts.position = int(at) + 1;
        facts.selectionIsFold = *selection == SearchPanelController::weakerRowID();
    }
    if (const auto row = panel.selectedRow()) facts.selectedName = row->name;
    facts.showWeaker = panel.showWeaker();
    facts.query = panel.query();
    facts.panelOpen = panel.window() && panel.window()->isVisible() && !panel.isFading();
    // Asked without making the preview window.
    facts.quickLookOpen = panel.quickLook().isVisible();
    facts.panelHasKeys = panel.window() && panel.window()->isKey();
    facts.appActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    facts.pasteboardName = firstURLName(panelPasteboard(panel));
    return facts;
}

QString panelState(SearchPanelController& panel) { return panelStateLine(factsOf(panel)); }

Pasteboard& debugPasteboard() {
    static MimePasteboard pasteboard;
    return pasteboard;
}

SearchPanelController* panelOf(AppController& controller) {
    auto* panel = dynamic_cast<SearchPanel*>(controller.services().panel);
    return panel ? panel->controller() : nullptr;
}

void whenPicturesSettle(std::function<void()> action) {
    Thumbnails::shared().whenIdle(5, [action = std::move(action)] { after(0.6, action); });
}

void reshow(SearchPanelController& panel, int times, std::function<void()> then) {
    if (times < 1) {
        then();
        return;
    }
    QPointer<SearchPanelController> guarded(&panel);
    panel.hide();
    after(0.7, [guarded, times, then = std::move(then)] {
        if (!guarded) return;
        guarded->show(false);
        after(0.7, [guarded, times, then] {
            if (guarded) reshow(*guarded, times - 1, then);
        });
    });
}

void searchInPanel(const QString& query, AppController& controller, const std::optional<QString>& snapshot,
                   std::function<void()> then) {
    SearchPanelController* panel = panelOf(controller);
    if (!panel) {
        AppLog::shared().write(QStringLiteral("debug: no search panel to search in"));
        then();
        return;
    }
    if (query.isEmpty()) {
        panel->show(false);
        QPointer<SearchPanelController> guarded(panel);
        after(0.5, [guarded, snapshot, then = std::move(then)] {
            if (guarded && snapshot) snapshotPanel(*guarded, *snapshot);
            then();
        });
        return;
    }
    auto run = std::make_shared<Run>();
    run->panel = panel;
    run->controller = &controller;
    run->snapshot = snapshot;
    run->then = std::move(then);
    run->keys = keyWords(textArgument(QStringLiteral("debugKeys")).value_or(QString()));
    if (!run->keys.isEmpty()) {
        // Copies made by the pressed keys stay inside the application.
        debugPasteboard().clearContents();
        SearchPanelBridge::of(*panel).fileActions().setPasteboard(&debugPasteboard());
    }
    run->texts = typedTexts(textArgument(QStringLiteral("debugType")).value_or(QString()));
    const QString intervalKey = QStringLiteral("debugTypeInterval");
    run->interval = typeInterval(argument(intervalKey) ? std::optional<double>(secondsArgument(intervalKey)) : std::nullopt);
    // Only the first final results run the steps; a deadline keeps an
    // unanswered search from holding the run forever.
    auto fired = std::make_shared<bool>(false);
    auto proceed = std::make_shared<std::function<void(bool)>>([run, fired, query](bool answered) {
        if (*fired) return;
        *fired = true;
        if (!run->panel) return;
        run->panel->onFinalResults = nullptr;
        if (!answered)
            AppLog::shared().write(QStringLiteral("debug: no final results for \"%1\" within %2 s; going on")
                                       .arg(query, QString::number(resultsDeadline)));
        resultsStep(run);
    });
    panel->onFinalResults = [proceed] {
        const auto keep = proceed;
        (*keep)(true);
    };
    after(resultsDeadline, [proceed] { (*proceed)(false); });
    panel->show(false);
    panel->setQuery(query);
}

} // namespace PanelAutomation
