// The panel's result area.
#include "panel/PanelContentArea.h"

#include "components/ComponentPainter.h"
#include "components/UnavailableRootsBanner.h"
#include "appcore/AppLink.h"
#include "panel/ChromeStateScreen.h"
#include "components/CodeHint.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/PreviewHostPlayback.h"
#include "previews/PreviewPane.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Gives the layouts a widget in every case: an unset maker, or one that returns null, yields an
// empty QWidget. Callers can therefore use the result unchecked, as the list column does with
// setFixedWidth. The widget has no parent until a layout adopts it.
QWidget* made(const std::function<QWidget*()>& maker) {
    QWidget* widget = maker ? maker() : nullptr;
    return widget ? widget : new QWidget;
}

// A one-pixel divider line at the panel's divider opacity.
QFrame* verticalDivider() {
    auto* line = new QFrame;
    line->setFixedWidth(1);
    const QColor color = ComponentPainter::color(SystemColors::separator(), 0.6);
    line->setStyleSheet(QStringLiteral("background:rgba(%1,%2,%3,%4)")
                            .arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alphaF()));
    return line;
}

} // namespace

// Chooses the content once, from the state given here, and builds only that. Later calls to
// refreshPreview replace the preview column but never switch to other content, so a change of
// content needs a new PanelContentArea. Every case returns except stateScreen, which is built
// after the switch.
PanelContentArea::PanelContentArea(const PanelChromeState& state, const PanelChromeActions& actions,
                                   const PanelContentMakers& makers, QWidget* parent)
    : QWidget(parent), m_shown(PanelRootRules::content(state)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    switch (m_shown) {
    case PanelRootRules::Content::codeHint:
        column->addWidget(new CodeHint(state.phase == PanelChromeState::Phase::codeOff,
                                       {actions.chooseCodeFolders, actions.setQuery}));
        return;
    case PanelRootRules::Content::justLanded:
        column->addWidget(made(makers.justLandedList));
        return;
    case PanelRootRules::Content::results: {
        // The grid fills the whole area and has no preview column, so no m_previewHolder is
        // created on this path.
        if (state.viewMode == PanelChromeState::ViewMode::grid) {
            column->addWidget(made(makers.resultGrid));
            return;
        }
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        QWidget* list = made(makers.resultList);
        list->setFixedWidth(listWidth);
        row->addWidget(list);
        row->addWidget(verticalDivider());
        m_previewHolder = new QVBoxLayout;
        m_previewHolder->setContentsMargins(16, 16, 16, 16);
        row->addLayout(m_previewHolder, 1);
        // Must come after m_previewHolder is set, because refreshPreview returns at once without
        // it and the column would start empty.
        refreshPreview(state, makers);
        // Adding the row to the installed layout gives the list, the divider and the preview their
        // parent widget.
        column->addLayout(row);
        return;
    }
    case PanelRootRules::Content::stateScreen:
        break;
    }
    const PanelRootRules::StateScreen screen = PanelRootRules::stateScreen(state);
    if (screen.kind == PanelRootRules::StateScreen::Kind::recoveryView) {
        column->addWidget(made(makers.folderRecovery));
        return;
    }
    // Captures a copy of `actions`, since the buttons fire long after the constructor's reference
    // may have gone.
    auto run = [actions](PanelRootRules::ScreenAction action) {
        using Action = PanelRootRules::ScreenAction;
        switch (action) {
        case Action::removeImage: PanelChromeActions::run(actions.clearQueryImage); break;
        case Action::chooseFolders: PanelChromeActions::run(actions.chooseFolders); break;
        case Action::retry: PanelChromeActions::run(actions.retrySearch); break;
        // setIndexingPaused takes a bool, so it cannot go through run() and needs its own check
        // for an unset closure. Pause and resume share it, with true and false.
        case Action::pauseIndexing: if (actions.setIndexingPaused) actions.setIndexingPaused(true); break;
        case Action::resumeIndexing: if (actions.setIndexingPaused) actions.setIndexingPaused(false); break;
        case Action::clearFilters: PanelChromeActions::run(actions.clearFilters); break;
        case Action::openSettings: PanelChromeActions::run(actions.openMenuBarSettings); break;
        case Action::none: break;
        }
    };
    auto* screenView = new ChromeStateScreen(screen, run);
    screenView->setObjectName(QStringLiteral("stateScreen"));
    column->addWidget(screenView, 1);
    // Needs both the screen's consent and at least one unavailable root. The screen has stretch 1
    // and the banner 0, so the banner keeps its own height below it.
    if (screen.showsUnavailableBanner && !state.unavailableRoots.isEmpty()) {
        auto unlock = actions.unlockFolder;
        column->addWidget(new UnavailableRootsBanner(
                              state.unavailableRoots,
                              [unlock](const QString& folder) {
                                  if (unlock) unlock(folder);
                              },
                              [] {
                                  // Looked up at the click, not when the banner is built; without
                                  // an AppLink the click does nothing.
                                  if (AppLink* app = AppLink::shared())
                                      app->showPermissionAssistant(PermissionTarget::folders);
                              }),
                          0, Qt::AlignHCenter);
    }
}

// Called by the constructor and again when the selection or the shield may have changed. It does
// nothing unless the list layout with its preview column was built.
void PanelContentArea::refreshPreview(const PanelChromeState& state, const PanelContentMakers& makers) {
    if (!m_previewHolder) return;
    // An unset selectedRow maker counts as no selection.
    const std::optional<ResultRow> row = makers.selectedRow ? makers.selectedRow() : std::nullopt;
    // The same row under the same shield keeps its preview (and what it
    // has loaded); without a row the column is cheap to make again.
    if (m_previewWidget && row && m_previewRow == row && m_previewShield == state.shieldActive) return;
    // Has to run before m_previewRow is overwritten below, as it is given both the old row and the
    // new one.
    PreviewHostPlayback::moved(m_previewRow, row);
    if (m_previewWidget) {
        // Deletion is deferred so that a handler of the old preview that is still running can
        // finish. Until then the widget exists outside the layout, so it is hidden to keep it from
        // showing beside its successor.
        m_previewHolder->removeWidget(m_previewWidget);
        m_previewWidget->hide();
        m_previewWidget->deleteLater();
    }
    // Both point into the column just discarded. previewColumn sets them again only when there is
    // a row, so without this they would dangle after the selection is cleared.
    m_previewPane = nullptr;
    m_actionsSlot = nullptr;
    // The next call compares against this row and shield value: the same row with the shield
    // toggled is built anew.
    m_previewRow = row;
    m_previewShield = state.shieldActive;
    m_previewWidget = previewColumn(row, makers);
    m_previewHolder->addWidget(m_previewWidget, 1, Qt::AlignTop);
}

// Without a row the host's placeholder is used, and m_previewPane and m_actionsSlot stay null.
QWidget* PanelContentArea::previewColumn(const std::optional<ResultRow>& row, const PanelContentMakers& makers) {
    if (!row) return made(makers.previewColumn);
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("previewColumn"));
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    // Copied because the pane may call it after `makers` has gone out of scope.
    auto open = makers.openSelected;
    m_previewPane = new PreviewPane(*row, previewImageSize(), PrivacyShieldStore::shared().isActive(),
                                    [open] { PanelChromeActions::run(open); });
    stack->addWidget(m_previewPane, 1);
    // The action bar's place under the pane.
    m_actionsSlot = new QWidget;
    m_actionsSlot->setObjectName(QStringLiteral("previewActionsSlot"));
    auto* slot = new QVBoxLayout(m_actionsSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    // The slot exists even when the host supplies no actions for the row; it is then just empty.
    if (makers.previewActions)
        if (QWidget* actions = makers.previewActions(*row)) slot->addWidget(actions);
    stack->addWidget(m_actionsSlot);
    return column;
}
