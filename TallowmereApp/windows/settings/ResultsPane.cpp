// ResultsPane: the five sections and where each control writes.
#include "settings/ResultsPane.h"

#include "Platform/StringTable.h"
#include "Platform/UserDefaults.h"
#include "prefs/GeneralPreferences.h"
#include "search/RecentSearchesStore.h"
#include "settings/InlineConfirmButton.h"
#include "settings/SettingsChoiceControls.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsSection.h"
#include "settings/SettingsState.h"
#include "settings/SettingsToggleRow.h"
#include "appcore/AppModel.h"
#include "appcore/AppSettings.h"
#include "searchstate/SearchModel.h"
#include "searchstate/StudioEnums.h"

namespace {

// Fills the pane once, in the constructor, with rows that pair a catalogue entry with a control
// and the getter and setter of one value. The helpers that make pop-ups and segmented pickers also
// append a reader to m_readers, and reload() runs those readers after the base class's reload, so
// the controls show what is stored now. Flags of the settings record share one lambda that edits
// the record and then saves. The recent files menu differs: it talks to the search model, which
// may be absent, and follows that model's change signal.
const SettingsEntry& entry(const char* id) { return SettingsCatalog::entry(QString::fromLatin1(id)); }
QString shownTitle(const char* id) { return StringTable::localized(entry(id).title); }

} // namespace

ResultsPane::ResultsPane(SettingsContext& context, QWidget* parent)
    : SettingsPane(SettingsTab::results, context, parent)
{
    using namespace SettingsChoiceControls;
    namespace G = GeneralPreferences;
    SettingsState& state = context.state;
    AppModel& model = context.model;

    auto opening = new SettingsSection(QStringLiteral("Opening"));
    // Passing m_readers as the last argument is what ties the menu to reload(): popUp leaves there
    // the function that reads this preference back into the control.
    opening->addRow(new SettingsRow(
        entry("returnAction"),
        popUp<ReturnKeyAction>(allCases<ReturnKeyAction>(), [](ReturnKeyAction v) { return title(v); },
                               state.preference<ReturnKeyAction>(&G::defaultReturnAction, &G::setDefaultReturnAction),
                               shownTitle("returnAction"), m_readers)));
    opening->addDivider();
    opening->addRow(new SettingsRow(
        entry("displayTarget"),
        popUp<DisplayTarget>(allCases<DisplayTarget>(), [](DisplayTarget v) { return title(v); },
                             state.preference<DisplayTarget>(&G::displayTarget, &G::setDisplayTarget),
                             shownTitle("displayTarget"), m_readers)));
    opening->addDivider();
    opening->addRow(new SettingsRow(
        entry("previewReveal"),
        segmented<PreviewAutoRevealMode>(
            allCases<PreviewAutoRevealMode>(), [](PreviewAutoRevealMode v) { return shortLabel(v); },
            state.preference<PreviewAutoRevealMode>(&G::previewAutoRevealMode, &G::setPreviewAutoRevealMode),
            shownTitle("previewReveal"), m_readers)));
    addSection(opening);

    auto grid = new SettingsSection(QStringLiteral("Grid"));
    grid->addRow(new SettingsRow(
        entry("gridImages"),
        segmented<GridImageAspectMode>(
            allCases<GridImageAspectMode>(), [](GridImageAspectMode v) { return label(v); },
            state.preference<GridImageAspectMode>(&G::gridImageAspectMode, &G::setGridImageAspectMode),
            shownTitle("gridImages"), m_readers)));
    grid->addDivider();
    grid->addRow(new SettingsRow(
        entry("gridStyle"),
        segmented<GridCardStyle>(allCases<GridCardStyle>(), [](GridCardStyle v) { return label(v); },
                                 state.preference<GridCardStyle>(&G::gridCardStyle, &G::setGridCardStyle),
                                 shownTitle("gridStyle"), m_readers)));
    addSection(grid);

    // A flag of the settings record: the record first (views follow at
    // once), then its store; the item details also go to the general
    // preferences, whose setter posts the change for the result views.
    auto toggle = [&model](const char* id, bool AppSettings::*field, std::function<void(bool)> save) {
        // The field is a pointer to member, so one lambda serves four rows: given
        // &AppSettings::showItemSize, the switch reads and writes model.settings().showItemSize.
        // The model is held by reference and has to outlive the row, while field and save are
        // copied because they are locals of a call that has long returned when the switch is used.
        return new SettingsToggleRow(entry(id), {[&model, field] { return model.settings().*field; },
                                                 [&model, field, save](bool on) {
                                                     model.editSettings([field, on](AppSettings& s) { s.*field = on; });
                                                     save(on);
                                                 }});
    };
    auto detail = [](const QString& key, void (*setter)(bool)) {
        // Switching showSize off, for example, sets showItemSize to false in the record, then
        // stores false under G::showItemSizeKey, then calls G::setShowItemSize(false).
        return [key, setter](bool on) {
            AppSettings::defaults().setBool(key, on);
            setter(on);
        };
    };
    auto details = new SettingsSection(QStringLiteral("File Details"));
    details->addRow(toggle("showKind", &AppSettings::showItemType, detail(G::showItemTypeKey, &G::setShowItemType)));
    details->addDivider();
    details->addRow(toggle("showSize", &AppSettings::showItemSize, detail(G::showItemSizeKey, &G::setShowItemSize)));
    details->addDivider();
    details->addRow(toggle("showDimensions", &AppSettings::showItemDimensions,
                           detail(G::showItemDimensionsKey, &G::setShowItemDimensions)));
    addSection(details);

    auto recent = new SettingsSection(QStringLiteral("Recent Files"));
    // May be null. The menu then reads past90Days, drops writes and is disabled, but its row is
    // still added, so the section keeps its shape.
    SearchModel* search = context.search;
    const std::vector<StudioTimelineFilter> windows(StudioTimelineFilters::all.begin(), StudioTimelineFilters::all.end());
    // Straight to the window's model, which stores it and reloads its feed.
    PrefBinding<StudioTimelineFilter> window{
        [search] { return search ? search->recentWindow() : StudioTimelineFilter::past90Days; },
        [search](StudioTimelineFilter value) {
            if (search) search->setRecentWindow(value);
        }};
    QComboBox* windowMenu = popUp<StudioTimelineFilter>(windows, [](StudioTimelineFilter v) { return StudioTimelineFilters::label(v); },
                                                        window, shownTitle("recentWindow"), m_readers);
    windowMenu->setEnabled(search != nullptr);
    recent->addRow(new SettingsRow(entry("recentWindow"), windowMenu));
    if (search) {
        // The last reader is the one of windowMenu, because popUp has just appended it; another
        // picker made in between would put its own reader here. It is copied, since the vector can
        // grow later and move its elements.
        auto read = m_readers.back();
        // The signal names the field that changed, and only the recent window matters to this
        // menu. With windowMenu as the context object, Qt ends the connection when the menu is
        // destroyed, so the reader is not run on a deleted control.
        connect(search, &SearchModel::changed, windowMenu, [read](SearchModel::Field field) {
            if (field == SearchModel::Field::recentWindow) read();
        });
    }
    recent->addDivider();
    // Unlike the item details, this flag is saved under its defaults key alone, with no call to a
    // general preferences setter.
    recent->addRow(toggle("groupRecent", &AppSettings::groupRecentByDate,
                          [](bool on) { AppSettings::defaults().setBool(QStringLiteral("groupRecentByDate"), on); }));
    addSection(recent);

    auto history = new SettingsSection(QStringLiteral("Previews and History"));
    history->addRow(new SettingsToggleRow(
        entry("muteVideo"), state.preference<bool>(&G::muteVideoPreviewsByDefault, &G::setMuteVideoPreviewsByDefault)));
    history->addDivider();
    RecentSearchesStore& searches = RecentSearchesStore::shared();
    // The flag belongs to the search history store, so two lambdas adapt its methods to the pair
    // that preference() takes. They capture the shared store itself, not the local name, and so
    // stay valid after the constructor returns.
    history->addRow(new SettingsToggleRow(
        entry("searchHistory"), state.preference<bool>([&searches] { return searches.isHistoryEnabled(); },
                                                       [&searches](bool on) { searches.setHistoryEnabled(on); })));
    history->addDivider();
    history->addRow(new SettingsRow(entry("clearHistory"),
                                    new InlineConfirmButton(QStringLiteral("Clear"), QStringLiteral("Cleared"), false,
                                                            [&searches] { searches.clear(); })));
    addSection(history);
}

QWidget* ResultsPane::control(const QString& entryId) const
{
    // The cast gives null both for a null anchor and for a row that is not a SettingsRow, so the
    // one check covers both and callers must expect null.
    auto* row = qobject_cast<SettingsRow*>(anchor(entryId));
    return row ? row->control() : nullptr;
}

void ResultsPane::reload()
{
    SettingsPane::reload();
    // Covers the pop-ups and segmented pickers only; the toggle rows are built without adding a
    // reader here.
    for (const auto& read : m_readers) read();
}
