// SettingsPageView: frame, routing, visible entries, badges, freshness and keys.
#include "settings/SettingsPageView.h"

#include "Platform/StringTable.h"
#include "appcore/GuiThread.h"
#include "components/ComponentPainter.h"
#include "components/PageMenuCommands.h"
#include "components/PlatformFlags.h"
#include "components/StudioInspectorButtons.h"
#include "components/StudioWorkflowTopBar.h"
#include "appcore/DebugLogSwitches.h"
#include "components/KeyboardShortcutsCheatSheet.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/MenuBarPreferences.h"
#include "prefs/PrivacyShieldStore.h"
#include "settings/SettingsAnchor.h"
#include "settings/SettingsBackend.h"
#include "settings/SettingsPane.h"
#include "settings/SettingsPanes.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsSidebarList.h"
#include "components/SettingsSwitch.h"
#include "settings/SettingsState.h"
#include "settings/SettingsToggleRow.h"
#include "appcore/AppLog.h"
#include "appcore/AppModel.h"
#include "searchstate/SearchModel.h"
#include "components/StudioFadeIn.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

using StringTable::localized;

namespace {

// One root that is missing or unreadable is enough; an empty list gives false.
bool attention(const std::vector<Engine::RootSummary>& summaries)
{
    return std::any_of(summaries.begin(), summaries.end(),
                       [](const Engine::RootSummary& summary) { return summary.missing || summary.unreadable; });
}

// The store notifications after which a pane reads its settings again.
const QStringList& storeNotifications()
{
    // Built on the first call and shared after that. The constructor registers one observer per
    // name, so a new store notification only has to be added here to refresh the entries and the
    // pane.
    static const QStringList names{CoreNotifications::menuBarPreferencesChanged,
                                   CoreNotifications::screenshotPreferencesChanged,
                                   CoreNotifications::screenshotRetentionPreferencesChanged,
                                   CoreNotifications::previewPreferencesChanged,
                                   CoreNotifications::itemSubtitlePreferencesChanged,
                                   CoreNotifications::gridPreferencesChanged,
                                   CoreNotifications::toolbarPreferencesChanged,
                                   CoreNotifications::appearanceModeChanged,
                                   CoreNotifications::dockVisibilityChanged,
                                   CoreNotifications::menuBarVisibilityChanged,
                                   CoreNotifications::privacyShieldDidChange};
    return names;
}

} // namespace

// The tab in the window's section wins over initialTab, which counts only when that section
// carries no settings tab. The status and settings copied here are the baseline against which the
// first change signals are compared.
SettingsPageView::SettingsPageView(SettingsState& state, SettingsBackend& backend, AppModel& model,
                                   SearchModel& search, const StudioPageCallbacks& callbacks, SettingsTab initialTab,
                                   bool showsSidebar, bool isFullScreen, QWidget* parent)
    : QWidget(parent), m_state(state), m_model(model), m_search(search), m_callbacks(callbacks),
      m_showsSidebar(showsSidebar), m_isFullScreen(isFullScreen),
      m_context{state, backend, model, &search, [this] { showCheatSheet(); }},
      m_tab(search.navSection().settingsTab().value_or(initialTab)), m_lastStatus(model.status()),
      m_lastSettings(model.settings())
{
    setObjectName(QStringLiteral("settingsPage"));
    setFocusPolicy(Qt::ClickFocus);
    // The filter sits on the application, so it sees the events of every widget, not just the
    // page's. That is why eventFilter sorts out other event types first. Qt drops the filter when
    // the page is destroyed.
    qApp->installEventFilter(this);
    // The search key searches the settings here; the menu's Find item yields it.
    PageMenuCommands::setOwnKeys(this, QKeySequence::keyBindings(QKeySequence::Find));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_body = new QHBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    // The sidebar and the two layouts must exist before setTab runs below: it selects in the
    // sidebar, inserts the top bar into the column and adds the pane to the body.
    m_sidebar = new SettingsSidebarList(this);
    m_body->addWidget(m_sidebar);
    // The hairline between the columns is painted (0.5 wide).
    m_body->addSpacing(1);
    m_column->addLayout(m_body, 1);
    m_sidebar->setSelected(m_tab);
    m_sidebar->setBadge([this](SettingsTab tab) { return badge(tab); });
    m_sidebar->setEntries(visibleCatalogEntries());
    // A click does not call setTab. It writes the tab into the window's section, and the model's
    // change signal then brings it back to setTab, so the section and the page cannot drift apart.
    connect(m_sidebar, &SettingsSidebarList::selectRequested, this,
            [this](SettingsTab tab) { m_search.setNavSection(StudioNavSection::settings(tab)); });
    connect(m_sidebar, &SettingsSidebarList::revealRequested, this,
            [this](const SettingsEntry& entry) { m_state.reveal(entry, &m_search); });
    // The tab equals m_tab already, but there is no pane yet, so setTab still builds the first top
    // bar and pane. The page is not on screen at this point, so no fade runs.
    setTab(m_tab);

    // The window's section carries the tab.
    connect(&m_search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        // A section without a settings tab leaves the current pane as it is.
        if (field == SearchModel::Field::navSection) {
            if (const auto tab = m_search.navSection().settingsTab()) setTab(*tab);
        } else if (field == SearchModel::Field::showsSidebar || field == SearchModel::Field::isFullScreen) {
            // The top bar's sidebar toggle and leading room follow the window.
            m_showsSidebar = m_search.showsSidebar();
            m_isFullScreen = m_search.isFullScreen();
            buildTopBar();
        }
    });
    connect(&m_state, &SettingsState::highlightChanged, this, [this](const std::optional<QString>& entryId) {
        if (m_pane) m_pane->setHighlight(entryId);
        debugLog(QStringLiteral("highlight: ") + entryId.value_or(QStringLiteral("none")));
        if (entryId && DebugLogSwitches::studioRows()) logRowPlace(*entryId);
    });
    connect(m_sidebar, &SettingsSidebarList::queryChanged, this, [this](const QString& query) {
        debugLog(QStringLiteral("search: \"%1\" %2 results").arg(query).arg(m_sidebar->matches().size()));
    });
    connect(&m_state, &SettingsState::prefsRevisionChanged, this, [this] { scheduleReload(); });
    connect(&m_state, &SettingsState::summariesChanged, this, [this] { m_sidebar->refreshBadges(); });
    connect(&m_state, &SettingsState::changed, this, [this] { m_sidebar->refreshBadges(); });
    connect(&m_model, &AppModel::settingsChanged, this, [this] { settingsChanged(); });
    connect(&m_model, &AppModel::statusChanged, this, [this] { statusChanged(); });
    // The shield shows in two places: as the badge of the privacy tab, and in whatever the current
    // pane displays about it.
    connect(&PrivacyShieldStore::shared(), &PrivacyShieldStore::isActiveChanged, this, [this] {
        m_sidebar->refreshBadges();
        scheduleReload();
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState appState) {
        if (appState == Qt::ApplicationActive && isVisible()) m_state.refresh();
    });
    // The colours are looked up during painting, so a repaint is enough to follow a new
    // appearance.
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] { update(); });
    // Store notifications may be posted from any thread: come back to this one.
    QPointer<SettingsPageView> self = this;
    // The observer holds a guarded pointer, not the page itself. It is tested inside the posted
    // call, because the page can be destroyed between the post and its run. The tokens go into
    // m_observers, which the destructor clears.
    for (const QString& name : storeNotifications())
        m_observers.push_back(NotificationCenter::defaultCenter().addObserver(name, [self](const QString&, const NotificationCenter::Payload&) {
            GuiThread::post([self] {
                if (!self) return;
                self->m_sidebar->setEntries(self->visibleCatalogEntries());
                self->scheduleReload();
            });
        }));
}

SettingsPageView::~SettingsPageView()
{
    // No notification reaches a page being torn down.
    m_observers.clear();
    debugLog(QStringLiteral("page: closed"));
}

// Where the revealed row's control stands in the window once the pane has
// scrolled it into view ("row: launchAtLogin@812,240"): the end-to-end check
// clicks there.
void SettingsPageView::logRowPlace(const QString& entryId)
{
    QPointer<SettingsPageView> self = this;
    // Scrolling starts on a later turn of the event loop and is animated, so the place is read
    // only after 800 ms. With the page as the timer's context, nothing runs once the page is gone.
    QTimer::singleShot(800, this, [self, entryId] {
        if (!self || !self->m_pane) return;
        SettingsAnchor* row = self->m_pane->anchor(entryId);
        if (!row) return;
        // The point is taken from the part that reacts to a click: the switch of a toggle row, the
        // control of a plain row if it has one, otherwise the row itself.
        QWidget* target = row;
        if (auto* toggle = qobject_cast<SettingsToggleRow*>(row)) target = toggle->toggle();
        else if (auto* plain = qobject_cast<SettingsRow*>(row); plain && plain->control()) target = plain->control();
        const QPoint centre = target->mapTo(target->window(), target->rect().center());
        self->debugLog(QStringLiteral("row: %1@%2,%3").arg(entryId).arg(centre.x()).arg(centre.y()));
    });
}

// "-debugStudioLog YES": what the page shows, for the end-to-end checks.
void SettingsPageView::debugLog(const QString& line)
{
    if (DebugLogSwitches::studioRows()) AppLog::shared().write(QStringLiteral("debug: settings ") + line);
}

// Builds a whole new bar from the current tab, sidebar and full screen values and swaps it for the
// old one. It runs on each tab change and whenever the sidebar or full screen field changes, so
// pointers from topBar() and doneButton() hold only until the next rebuild.
void SettingsPageView::buildTopBar()
{
    WorkflowTopBarContent content;
    content.showsSidebar = m_showsSidebar;
    content.isFullScreen = m_isFullScreen;
    content.onToggleSidebar = m_callbacks.onToggleSidebar;
    content.onClose = m_callbacks.onClose;
    content.icon = QStringLiteral("gearshape");
    content.title = localized(QStringLiteral("Settings"));
    content.subtitle = localized(SettingsTabs::title(m_tab));
    m_done = new StudioPrimaryActionPill(localized(QStringLiteral("Done")), std::nullopt, false, [this] { done(); });
    m_done->setObjectName(QStringLiteral("settingsDone"));
    m_done->setToolTip(localized(QStringLiteral("Done (Esc)")));
    auto* bar = new StudioWorkflowTopBar(content, nullptr, m_done, this);
    if (m_topBar) {
        // replaceWidget hands back the old layout item, which the caller has to delete, but leaves
        // the old bar itself alive. That one goes through deleteLater because the rebuild can be
        // reached from a click on one of its own buttons.
        delete m_column->replaceWidget(m_topBar, bar);
        m_topBar->deleteLater();
    } else {
        // The first bar goes to index 0, above the body that the constructor has already added.
        m_column->insertWidget(0, bar);
    }
    m_topBar = bar;
    m_topBar->raise();
}

// Shows a tab by replacing both the top bar, whose subtitle names the tab, and the pane. Asking
// for the tab already shown only reapplies the sidebar selection and keeps the pane with its
// scroll position.
void SettingsPageView::setTab(SettingsTab tab)
{
    // Without a pane the call always counts as a change; the constructor relies on this for the
    // first one.
    const bool changed = tab != m_tab || !m_pane;
    m_tab = tab;
    m_sidebar->setSelected(tab);
    if (!changed) return;
    buildTopBar();
    // A new tab replaces the pane; it comes in with a fade.
    if (m_pane) {
        // Hiding takes the old pane out of the layout at once, so the two do not share the width.
        // Its deletion waits for the event loop, since the switch may have been started from
        // inside that pane.
        m_pane->hide();
        m_pane->deleteLater();
    }
    m_pane = SettingsPanes::make(tab, m_context, this);
    debugLog(QStringLiteral("page: ") + SettingsTabs::rawValue(tab));
    // The new pane is not visible yet, so setHighlight marks the row without scrolling; the pane's
    // showEvent then scrolls to it. This is how revealing an entry of another tab ends at its row.
    m_pane->setHighlight(m_state.highlightedEntry());
    m_body->addWidget(m_pane, 1);
    // On a page that is not yet on screen the pane simply appears along with it. Only a switch on
    // a visible page fades, over 0.15 s, with the reduced motion setting passed along.
    if (isVisible()) {
        m_pane->show();
        StudioFadeIn::run(m_pane, StudioAnimation::easeInOutFor(0.15, PlatformFlags::shared().reduceMotion()));
    }
}

// Gathers a fresh snapshot on each call and keeps nothing, so callers must ask again after a
// preference or setting has changed.
SettingsPageView::Visibility SettingsPageView::visibility() const
{
    Visibility visibility;
    visibility.hasUpdateFeed = m_context.backend.hasUpdateFeed();
    visibility.hasCodeFolders = !m_model.settings().codeRoots.isEmpty();
    visibility.showRecentDownloads = MenuBarPreferences::showRecentDownloads();
    visibility.showClipboardHistory = MenuBarPreferences::showClipboardHistory();
    visibility.showScreenshotCard = GeneralPreferences::showScreenshotFloatingHUD();
    visibility.screenshotAutoTrash = GeneralPreferences::screenshotAutoTrashEnabled();
    return visibility;
}

// Works from its argument alone and keeps the catalogue's order. With screenshotAutoTrash false,
// for example, screenshotKeep, screenshotReceipts and screenshotEdited drop out and the rest is
// judged by the other flags.
std::vector<SettingsEntry> SettingsPageView::visibleEntries(const Visibility& visibility)
{
    const auto shown = [&visibility](const QString& id) {
        if (id == u"automaticUpdates") return visibility.hasUpdateFeed;
        if (id == u"codeIndexSize") return visibility.hasCodeFolders;
        if (id == u"menuDownloadCount") return visibility.showRecentDownloads;
        if (id == u"menuClipboardPill") return visibility.showClipboardHistory;
        if (id == u"screenshotCardTrigger" || id == u"screenshotCardPosition") return visibility.showScreenshotCard;
        if (id == u"screenshotKeep" || id == u"screenshotReceipts" || id == u"screenshotEdited")
            return visibility.screenshotAutoTrash;
        // An id without a condition above is shown. The strings must therefore match the
        // catalogue's ids exactly: a renamed entry would lose its condition silently and stay
        // visible.
        return true;
    };
    std::vector<SettingsEntry> entries;
    for (const SettingsEntry& entry : SettingsCatalog::all())
        if (shown(entry.id)) entries.push_back(entry);
    return entries;
}

std::vector<SettingsEntry> SettingsPageView::visibleCatalogEntries() const { return visibleEntries(visibility()); }

// Works from its inputs alone; a null pointer means that source is not consulted. Tabs other than
// folders, code and privacy have no badge.
std::optional<SettingsListBadge> SettingsPageView::badge(SettingsTab tab, const BadgeInputs& inputs)
{
    switch (tab) {
    case SettingsTab::folders:
        // Summaries not loaded yet fall through to the engine's own lists.
        if (inputs.summaries && *inputs.summaries && attention(**inputs.summaries)) return SettingsListBadge::attention;
        // Also reached when the loaded summaries are all fine, since either source is enough: two
        // healthy summaries and one path in missingRoots still give the attention badge.
        if (inputs.status && (!inputs.status->unreadableRoots.isEmpty() || !inputs.status->missingRoots.isEmpty()))
            return SettingsListBadge::attention;
        return std::nullopt;
    case SettingsTab::code:
        // Unlike the folder summaries, this list has no "not loaded" state; an empty one shows no
        // problem and leaves the decision to the engine status.
        if (inputs.codeSummaries && attention(*inputs.codeSummaries)) return SettingsListBadge::attention;
        if (inputs.status
            && (!inputs.status->code.unreadableRoots.isEmpty() || !inputs.status->code.missingRoots.isEmpty()))
            return SettingsListBadge::attention;
        return std::nullopt;
    case SettingsTab::privacy: return inputs.shieldOn ? std::optional(SettingsListBadge::shieldOn) : std::nullopt;
    default: return std::nullopt;
    }
}

// The inputs point straight at the live state and model without copying. They are used only during
// this call and must not be kept.
std::optional<SettingsListBadge> SettingsPageView::badge(SettingsTab tab) const
{
    BadgeInputs inputs;
    inputs.summaries = &m_state.summaries();
    inputs.codeSummaries = &m_state.codeSummaries();
    inputs.status = &m_model.status();
    inputs.shieldOn = PrivacyShieldStore::shared().isActive();
    return badge(tab, inputs);
}

// One ladder shared by the Done button, Esc and the window's back step. With text in the search
// field the first call clears it and stays on the page; the next one leaves.
void SettingsPageView::done()
{
    // Blanks count: any text is cleared first.
    if (!m_sidebar->query().isEmpty()) {
        m_sidebar->setQuery(QString());
        return;
    }
    if (m_callbacks.onClose) m_callbacks.onClose();
}

void SettingsPageView::focusSearch() { m_sidebar->focusSearch(); }

void SettingsPageView::showCheatSheet()
{
    // One sheet at a time: a second request while it is open does nothing.
    if (m_cheatSheet) return;
    auto* sheet = new KeyboardShortcutsCheatSheet(&m_model, this);
    m_cheatSheet = sheet;
    // Done, Esc and the cross all finish it; the page then forgets it.
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        if (m_cheatSheet == sheet) m_cheatSheet = nullptr;
        sheet->deleteLater();
    });
    // open() returns at once instead of waiting for the sheet to close, which is why the tidying
    // up hangs on the finished signal.
    sheet->open();
}

// Folds several requests into one reload on the next turn of the event loop: three calls within
// one handler set the flag once and start one timer.
void SettingsPageView::scheduleReload()
{
    if (m_reloadPending) return;
    m_reloadPending = true;
    // One reload for a write that both moves the revision and posts a notification.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the reload, so a change made while the pane reloads can schedule another.
        // The pane is looked up here rather than at scheduling time, so after a tab switch the new
        // pane is the one reloaded.
        m_reloadPending = false;
        if (m_pane) m_pane->reload();
    });
}

void SettingsPageView::settingsChanged()
{
    const AppSettings now = m_model.settings();
    const bool foldersChanged = now.roots != m_lastSettings.roots || now.excludedFolders != m_lastSettings.excludedFolders
                                || now.excludedTypes != m_lastSettings.excludedTypes
                                || now.codeRoots != m_lastSettings.codeRoots;
    // Stored before the refresh, so a settings signal raised during it would be compared with the
    // new values and not count as a second folder change.
    m_lastSettings = now;
    // What is indexed changed: a refresh at once, past the coalescing.
    if (foldersChanged) m_state.refresh();
    // Runs for any settings change, as adding the first code folder or removing the last one
    // decides whether codeIndexSize is offered.
    m_sidebar->setEntries(visibleCatalogEntries());
    scheduleReload();
}

void SettingsPageView::statusChanged()
{
    const IndexStatus& now = m_model.status();
    // A signal that brings an equal status ends here, without a refresh or badge update.
    if (now == m_lastStatus) return;
    m_lastStatus = now;
    m_state.statusChanged();
    // The badges read the engine status directly, so they can be brought up to date now, without
    // waiting for the state's coalesced refresh.
    m_sidebar->refreshBadges();
}

bool SettingsPageView::takesKey(const QKeyEvent& key) const
{
    // Esc counts only without modifiers, so Shift+Esc passes through. The search key is compared
    // with all the platform's bindings for Find.
    return (key.modifiers() == Qt::NoModifier && key.key() == Qt::Key_Escape) || key.matches(QKeySequence::Find);
}

// isAncestorOf covers neither the page itself, hence the separate test, nor widgets in another
// window. Focus inside a dialog such as the cheat sheet therefore does not count, and its Esc
// stays with the dialog.
bool SettingsPageView::holdsFocus() const
{
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

// The page's two keys, decided before the window's key monitor and the menu
// bar (both watch the whole application; this filter was installed after
// them, so it runs first) while the focus is in the page. While a shortcut
// is being recorded, Esc goes straight to the recorder and nowhere else.
bool SettingsPageView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
    auto* receiver = qobject_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    // An unaccepted key press travels on from the focus widget to its parents, and the filter
    // would see it at each step. Only the delivery to the focus widget counts, or to the window
    // when nothing has the focus, so one press acts once.
    if (!receiver || !(receiver == focus || (!focus && receiver == window()))) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!takesKey(*key)) return false;
    const bool escape = key->key() == Qt::Key_Escape;
    // Escape is the page's while the keyboard is in it; the search key
    // whenever the page's window has the keyboard.
    if (escape ? !holdsFocus() : !(isVisible() && receiver->window() == window())) return false;
    // Qt asks with ShortcutOverride before it tries shortcuts. Accepting makes the key arrive as
    // an ordinary KeyPress instead, and only that one acts below, so done() does not run twice for
    // one press.
    if (type == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    // Calling the widget's handler directly bypasses the remaining event filters.
    if (escape && m_state.isRecordingShortcut()) return watched->event(event);
    if (escape) done();
    else focusSearch();
    return true;
}

void SettingsPageView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. The page was not newly opened then, so refresh, back step and focus are left
    // alone.
    if (event->spontaneous()) return;
    m_state.refresh();
    // Esc with the focus elsewhere in the window reaches the page as the
    // window's back step: the same ladder as the page's own Esc. Set while
    // the page is on screen (the next page sets its own once this one hid).
    if (m_callbacks.onInnerBackChange) {
        QPointer<SettingsPageView> self = this;
        m_callbacks.onInnerBackChange([self] {
            // The callback is held outside the page and may be called after it is gone, hence the
            // guarded pointer. While a shortcut is being recorded the back step does nothing.
            if (self && !self->m_state.isRecordingShortcut()) self->done();
        });
    }
    // The page's keys need the focus somewhere inside it.
    if (!isAncestorOf(QApplication::focusWidget())) setFocus(Qt::OtherFocusReason);
}

void SettingsPageView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The counterpart of showEvent: an empty callback withdraws the back step. Minimising the
    // window is spontaneous and keeps it, since the matching show would not set it again.
    if (!event->spontaneous() && m_callbacks.onInnerBackChange) m_callbacks.onInnerBackChange({});
}

void SettingsPageView::paintEvent(QPaintEvent*)
{
    using namespace ComponentPainter;
    QPainter painter(this);
    // The canvas goes down first over the whole page; the pane fills no background of its own, so
    // this colour shows through it.
    painter.fillRect(rect(), color(Tokens::finderCanvas()));
    const QRect side = m_sidebar->geometry();
    // QRect::right() is the last pixel inside, hence the + 1. A sidebar 210 wide at x 0 has
    // right() 209: the fill covers 210 pixels and the hairline starts at 210, within the 1 pixel
    // gap left in the body layout.
    painter.fillRect(QRect(0, side.top(), side.right() + 1, height() - side.top()), color(Tokens::finderToolbar()));
    painter.fillRect(QRectF(side.right() + 1, side.top(), dividerWidth, height() - side.top()),
                     color(Tokens::toolbarDivider()));
}
