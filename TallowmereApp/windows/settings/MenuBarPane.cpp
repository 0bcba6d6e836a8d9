// MenuBarPane: the preset picker, the switches of the tray menu and the
// hidden-icon notice.
#include "settings/MenuBarPane.h"

#include "Platform/StringTable.h"
#include "components/SmoothActionButton.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/MenuBarPreferences.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsRowDivider.h"
#include "settings/SettingsRowLabel.h"
#include "settings/SettingsSection.h"
#include "settings/SettingsState.h"
#include "settings/SettingsToggleRow.h"
#include "components/SegmentedPicker.h"

#include <QComboBox>
#include <QHBoxLayout>

namespace {

namespace M = MenuBarPreferences;

// Builds the rows once in the constructor and afterwards only refreshes and hides them. Switches
// write to the preferences through bindings made by the settings state, while reload() pulls
// values the other way: it swaps the sections for the notice, refills the preset picker and shows
// or hides the dependent rows. m_sections and m_dependents, filled during construction, are the
// lists reload() walks, so a new section or conditional row must be registered there.
const SettingsEntry& entry(const char* id) { return SettingsCatalog::entry(QString::fromLatin1(id)); }

// The position here is the picker's segment index, so the order must match the three labels built
// in the constructor. The bounds of 3 in the click handler and in reload() depend on the length as
// well.
constexpr int downloadCounts[] = {2, 3, 4};

} // namespace

MenuBarPane::MenuBarPane(SettingsContext& context, QWidget* parent)
    : SettingsPane(SettingsTab::menuBar, context, parent), m_presetPicker(new QComboBox),
      m_countPicker(new SegmentedPicker({StringTable::formatted(QStringLiteral("%lld"), {qint64(2)}),
                                         StringTable::formatted(QStringLiteral("%lld"), {qint64(3)}),
                                         StringTable::formatted(QStringLiteral("%lld"), {qint64(4)})})),
      m_notice(new SettingsSection)
{
    SettingsState& state = context.state;

    // The preset: a choice of a preset applies it; "Custom" (offered only
    // while no preset matches) changes nothing. Either way the revision moves
    // and the picker shows the preset read again.
    const auto preset = state.preference<std::optional<MenuBarPreset>>(&M::currentPreset,
                                                                       [](std::optional<MenuBarPreset> chosen) {
                                                                           // An empty choice leaves the preferences alone,
                                                                           // which is how picking "Custom" comes to have no
                                                                           // effect on the switches.
                                                                           if (chosen) M::applyPreset(*chosen);
                                                                       });
    m_presetPicker->setAccessibleName(StringTable::localized(QStringLiteral("Layout")));
    m_presetPicker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_presetPicker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // activated fires on a user's choice and not on setCurrentIndex(), so refilling the picker
    // from code does not write a preset back.
    connect(m_presetPicker, &QComboBox::activated, this, [this, preset](int index) {
        const auto& presets = M::allPresets();
        // "Custom" sits one past the last preset. With three presets, index 3 fails the range test
        // and becomes nullopt, as does -1.
        preset.write(index >= 0 && index < int(presets.size()) ? std::optional(presets[std::size_t(index)])
                                                               : std::nullopt);
        readPreset();
    });
    auto* layout = new SettingsSection;
    m_presetRow = new SettingsRow(entry("menuPreset"), m_presetPicker);
    layout->addRow(m_presetRow);
    addSection(layout);
    m_sections.push_back(layout);

    // The getter and setter are plain function pointers, so each preference needs a free or static
    // function of exactly these types. The lambda borrows state, but is used only while the
    // constructor runs.
    auto item = [&state](const char* id, bool (*get)(), void (*set)(bool)) {
        return new SettingsToggleRow(entry(id), state.preference<bool>(get, set));
    };
    auto* menu = new SettingsSection(QStringLiteral("Show in the Menu"));
    menu->addRow(item("menuDropZone", &M::showQuickIntake, &M::setShowQuickIntake));
    menu->addDivider();
    menu->addRow(item("menuDownloads", &M::showRecentDownloads, &M::setShowRecentDownloads));
    {
        const auto count = state.preference<int>(&M::recentDownloadsCount, &M::setRecentDownloadsCount);
        m_countPicker->setAccessibleName(StringTable::localized(QStringLiteral("Downloads shown")));
        m_countPicker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(m_countPicker, &SegmentedPicker::chosen, this, [count](int index) {
            // The segment index is translated into a count: index 1 writes 3. An index outside the
            // table is ignored rather than read past its end.
            if (index >= 0 && index < 3) count.write(downloadCounts[index]);
        });
        // This divider is created by hand, unlike those from addDivider(), because its pointer is
        // needed to hide it together with the row. Otherwise a hidden row would leave its line
        // behind.
        auto* divider = new SettingsRowDivider;
        auto* row = new SettingsRow(entry("menuDownloadCount"), m_countPicker);
        menu->addRow(divider);
        menu->addRow(row);
        // The getter itself is stored, not its present value, so reload() asks afresh whether
        // downloads are switched on.
        m_dependents.push_back({row, divider, &M::showRecentDownloads});
    }
    menu->addDivider();
    menu->addRow(item("menuScreenshots", &M::showScreenshots, &M::setShowScreenshots));
    menu->addDivider();
    menu->addRow(item("menuImages", &M::showRecentImages, &M::setShowRecentImages));
    menu->addDivider();
    menu->addRow(item("menuClipboard", &M::showClipboardHistory, &M::setShowClipboardHistory));
    {
        auto* divider = new SettingsRowDivider;
        auto* row = item("menuClipboardPill", &M::showClipboardPill, &M::setShowClipboardPill);
        menu->addRow(divider);
        menu->addRow(row);
        // The pill row depends on the clipboard history switch in the same way: with that off,
        // both the row and its divider disappear.
        m_dependents.push_back({row, divider, &M::showClipboardHistory});
    }
    menu->addDivider();
    menu->addRow(item("menuShelf", &M::showStagingShelf, &M::setShowStagingShelf));
    menu->addDivider();
    menu->addRow(item("menuDrives", &M::showDriveRadar, &M::setShowDriveRadar));
    addSection(menu);
    m_sections.push_back(menu);

    auto* status = new SettingsSection(QStringLiteral("Status"));
    status->addRow(item("menuPrivacy", &M::showPrivacyShield, &M::setShowPrivacyShield));
    status->addDivider();
    status->addRow(item("menuIndexing", &M::showEngineStatus, &M::setShowEngineStatus));
    status->addDivider();
    status->addRow(item("menuStorage", &M::showStorageMetrics, &M::setShowStorageMetrics));
    addSection(status);
    m_sections.push_back(status);

    // While the icon is hidden: a notice and the way back.
    auto* noticeRow = new QWidget;
    auto* noticeLayout = new QHBoxLayout(noticeRow);
    noticeLayout->setContentsMargins(16, 16, 16, 16);
    noticeLayout->setSpacing(16);
    noticeLayout->addWidget(new SettingsRowLabel(QStringLiteral("The menu bar icon is hidden"),
                                                 QStringLiteral("Show it to choose what its menu includes."), noticeRow),
                            1, Qt::AlignVCenter);
    auto* button = new SmoothActionButton(StringTable::localized(QStringLiteral("Show Menu Bar Icon")), true, noticeRow);
    m_showIcon = button;
    noticeLayout->addWidget(button, 0, Qt::AlignVCenter);
    // m_notice is declared as a plain QWidget, so adding a row needs the cast back. It is valid
    // because the initialiser list creates a SettingsSection; changing that type means changing
    // this line.
    static_cast<SettingsSection*>(m_notice)->addRow(noticeRow);
    connect(button, &QAbstractButton::clicked, this, [this] {
        // The preference is written first, since both the revision bump and reload() lead to it
        // being read again. reload() then replaces the notice with the sections.
        GeneralPreferences::setShowMenuBarIcon(true);
        this->context().state.bumpPrefsRevision();
        reload();
    });
    addSection(m_notice);
    // Has to come last: reload() uses the preset row, the notice and both lists. Called from a
    // constructor, it resolves to this class's version, not to an override in a subclass.
    reload();
}

void MenuBarPane::readPreset()
{
    const std::optional<MenuBarPreset> current = M::currentPreset();
    // Clearing and refilling moves the current index several times. Blocking the picker's signals
    // until the function returns keeps those steps from its listeners.
    const QSignalBlocker quiet(m_presetPicker);
    m_presetPicker->clear();
    for (MenuBarPreset choice : M::allPresets()) m_presetPicker->addItem(title(choice));
    if (!current) m_presetPicker->addItem(StringTable::localized(QStringLiteral("Custom")));
    // The picker index equals the position in allPresets(), and with no match it is the size of
    // that list, where "Custom" was just appended. Both the handler for a choice and this line
    // rely on the items keeping that order.
    m_presetPicker->setCurrentIndex(current ? int(std::find(M::allPresets().begin(), M::allPresets().end(), *current) -
                                                  M::allPresets().begin())
                                            : int(M::allPresets().size()));
    m_presetRow->setSubtitle(current ? std::optional<QString>(subtitle(*current)) : std::nullopt);
}

bool MenuBarPane::showsRow(const QString& entryId) const
{
    const SettingsAnchor* row = anchor(entryId);
    if (!row || row->isHidden()) return false;
    // A row's own flag does not tell that its section is hidden, so the ancestors are checked up
    // to the pane's content widget, which is left out. isHidden() is used rather than isVisible(),
    // so the answer does not depend on the page being on screen.
    for (const QWidget* up = row->parentWidget(); up && up != widget(); up = up->parentWidget())
        if (up->isHidden()) return false;
    return true;
}

void MenuBarPane::reload()
{
    SettingsPane::reload();
    const bool iconShown = GeneralPreferences::showMenuBarIcon();
    for (SettingsSection* section : m_sections) section->setVisible(iconShown);
    m_notice->setVisible(!iconShown);
    readPreset();
    const int count = M::recentDownloadsCount();
    // A stored count that is not in the table, such as 5, matches nothing and leaves the picker's
    // selection as it was.
    for (int index = 0; index < 3; ++index)
        if (downloadCounts[index] == count) m_countPicker->setCurrentIndex(index);
    for (const Dependent& dependent : m_dependents) {
        // One answer drives row and divider, so they cannot get out of step. When the whole
        // section is hidden these flags are still set and take effect once it returns.
        const bool shown = dependent.shown();
        dependent.row->setVisible(shown);
        dependent.divider->setVisible(shown);
    }
}
