// ScreenshotsPane: the "After a Screenshot" and "Cleanup" sections.
#include "settings/ScreenshotsPane.h"

#include "Platform/StringTable.h"
#include "Platform/UserDefaults.h"
#include "components/ToastManager.h"
#include "prefs/GeneralPreferences.h"
#include "settings/SettingsBackend.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsRowDivider.h"
#include "settings/SettingsSection.h"
#include "settings/SettingsState.h"
#include "settings/SettingsToggleRow.h"
#include "appcore/AppModel.h"
#include "appcore/AppSettings.h"

#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVBoxLayout>

using StringTable::localized;
namespace G = GeneralPreferences;

namespace {

// Builds the watcher switch, the rows that depend on it and the cleanup section, then lets
// reload() set everything that varies. User input goes from a control through a binding to the
// stored value; reload() goes the other way, reading the preferences and setting menu choices, the
// trigger's subtitle, the footer, which groups show and which rows are dimmed. Turning the watcher
// on is asynchronous: the preference is written when the backend answers, not when the switch is
// pressed. The constructor must create every row and menu before its closing reload(), which uses
// them all.
const QString cleanupFooter = QStringLiteral(
    "Cleanup waits while on battery, in Low Power Mode, or when your Mac is warm. It needs Index new screenshots on.");

// The pop-up of a picker row: its own label hidden (it is the row's title),
// sized to its choices.
QComboBox* picker(const QString& label)
{
    auto* menu = new QComboBox;
    menu->setAccessibleName(localized(label));
    menu->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    menu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return menu;
}

template <typename E>
void select(QComboBox* menu, E value)
{
    // The blocker keeps the menu silent while it is set from code. A value with no item makes
    // findData() return -1, which leaves the menu without a choice: the trigger menu does this for
    // `disabled`, which it does not offer.
    const QSignalBlocker block(menu);
    menu->setCurrentIndex(menu->findData(toText(value)));
}

// Rows that show or hide together, each after a divider.
QWidget* optionalGroup(const QList<QWidget*>& rows)
{
    auto* group = new QWidget;
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The divider goes before each row and inside the group, so hiding the group takes its
    // dividers along and leaves no stray line below the row above.
    for (QWidget* row : rows) {
        layout->addWidget(new SettingsRowDivider(group));
        layout->addWidget(row);
    }
    return group;
}

void setDimmed(QWidget* row, bool dimmed)
{
    // Disabling the row also disables the controls inside it, which stops input while they go on
    // showing their values.
    row->setEnabled(!dimmed);
    if (!dimmed) {
        // Qt deletes the effect it had installed, so the row draws normally again and a later
        // dimming makes a new one.
        row->setGraphicsEffect(nullptr);
        return;
    }
    // reload() runs often with the same state, so a row that already has its effect keeps it.
    if (!row->graphicsEffect()) {
        auto* effect = new QGraphicsOpacityEffect(row);
        effect->setOpacity(0.5);
        row->setGraphicsEffect(effect);
    }
}

} // namespace

QString ScreenshotsPane::unavailableMessage()
{
    return localized(QStringLiteral("Could not monitor screenshots — screenshot folder unavailable"));
}

bool ScreenshotsPane::isDimmed(const QWidget* row)
{
    // An exact comparison works because 0.5 has an exact binary form and is the same constant that
    // setDimmed() sets. A row that is merely disabled, without the effect, does not count as
    // dimmed.
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(row->graphicsEffect());
    return effect && effect->opacity() == 0.5 && !row->isEnabled();
}

ScreenshotsPane::ScreenshotsPane(SettingsContext& context, QWidget* parent) : SettingsPane(SettingsTab::capture, context, parent)
{
    SettingsState& state = context.state;
    SettingsBackend& backend = context.backend;
    AppModel& model = context.model;
    // The deduced return type drops the reference, so each call hands back its own copy of the
    // entry.
    auto entry = [](const char* id) { return SettingsCatalog::entry(QString::fromLatin1(id)); };

    auto* after = new SettingsSection(QStringLiteral("After a Screenshot"));
    m_watcher = new SettingsToggleRow(
        entry("screenshotWatcher"),
        state.preference<bool>(G::screenshotMonitoringEnabled, [&backend, guard = QPointer<SettingsState>(&state)](bool on) {
            if (!on) {
                // Off takes effect at once. Stopping also cancels a start that has not answered
                // yet, so its reply cannot store the preference as on afterwards.
                G::setScreenshotMonitoringEnabled(false);
                backend.stopScreenshotWatcher();
                return;
            }
            // Stored as on only once the folder is really watched, so a
            // folder that is gone is not tried again at the next start.
            backend.startScreenshotWatcher([guard](bool monitoring) {
                // Runs when the backend answers, possibly after the settings state is gone, hence
                // the guarded pointer. With false, the preference is stored as off and the toast
                // explains why. The revision is bumped here because only now is the stored value
                // settled.
                G::setScreenshotMonitoringEnabled(monitoring);
                if (!monitoring)
                    ToastManager::shared().show(unavailableMessage(), QStringLiteral("exclamationmark.triangle"));
                if (guard) guard->bumpPrefsRevision();
            });
        }));
    after->addRow(m_watcher);

    // The settings record's field, not a preference: the revision stays.
    auto* stage = new SettingsToggleRow(
        entry("screenshotStage"),
        PrefBinding<bool>{[&model] { return model.settings().autoStageScreenshots; },
                          [&model](bool on) {
                              // The live record changes first, then the same value is stored under
                              // its key for the next start.
                              model.editSettings([on](AppSettings& settings) { settings.autoStageScreenshots = on; });
                              AppSettings::defaults().setBool(QStringLiteral("autoStageScreenshots"), on);
                          }});
    auto* card = new SettingsToggleRow(entry("screenshotCard"),
                                       state.preference<bool>(G::showScreenshotFloatingHUD, [](bool on) {
                                           G::setShowScreenshotFloatingHUD(on);
                                           // Keeps the trigger in step with the switch. Off stores
                                           // `disabled`; on replaces `disabled` with
                                           // tallowMereOnly and leaves another trigger alone. So a
                                           // card set to allScreenshots that is switched off and
                                           // on again comes back as tallowMereOnly.
                                           if (!on)
                                               G::setScreenshotHUDTrigger(ScreenshotHUDTrigger::disabled);
                                           else if (G::screenshotHUDTrigger() == ScreenshotHUDTrigger::disabled)
                                               G::setScreenshotHUDTrigger(ScreenshotHUDTrigger::tallowMereOnly);
                                       }));

    // `disabled` is reached only through the card's switch.
    m_trigger = picker(QStringLiteral("Show for"));
    m_trigger->addItem(localized(QStringLiteral("All Screenshots")), toText(ScreenshotHUDTrigger::allScreenshots));
    m_trigger->addItem(localized(QStringLiteral("Tallow Captures")), toText(ScreenshotHUDTrigger::tallowMereOnly));
    const PrefBinding<ScreenshotHUDTrigger> trigger =
        state.preference<ScreenshotHUDTrigger>(G::screenshotHUDTrigger, G::setScreenshotHUDTrigger);
    // Qt emits activated only for a choice made by the user, so select() never writes back through
    // here.
    connect(m_trigger, &QComboBox::activated, this, [this, trigger](int index) {
        // The result is dereferenced unchecked, which relies on each item carrying the toText()
        // form of a real value; a new item needs that too.
        trigger.write(*fromText<ScreenshotHUDTrigger>(m_trigger->itemData(index).toString()));
    });
    m_triggerRow = new SettingsRow(entry("screenshotCardTrigger"), m_trigger);

    m_position = picker(QStringLiteral("Position"));
    for (ScreenshotHUDPosition position : allCases<ScreenshotHUDPosition>())
        m_position->addItem(title(position), toText(position));
    const PrefBinding<ScreenshotHUDPosition> position =
        state.preference<ScreenshotHUDPosition>(G::screenshotHUDPosition, G::setScreenshotHUDPosition);
    connect(m_position, &QComboBox::activated, this, [this, position](int index) {
        position.write(*fromText<ScreenshotHUDPosition>(m_position->itemData(index).toString()));
    });
    auto* positionRow = new SettingsRow(entry("screenshotCardPosition"), m_position);

    after->addDivider();
    after->addRow(stage);
    after->addDivider();
    after->addRow(card);
    // No addDivider() before this group, since it brings its own lines.
    m_cardGroup = optionalGroup({m_triggerRow, positionRow});
    after->addRow(m_cardGroup);
    addSection(after);

    m_cleanup = new SettingsSection(QStringLiteral("Cleanup"));
    auto* trash = new SettingsToggleRow(
        entry("screenshotTrash"), state.preference<bool>(G::screenshotAutoTrashEnabled, G::setScreenshotAutoTrashEnabled));
    m_horizon = picker(QStringLiteral("Keep screenshots for"));
    for (ScreenshotRetentionHorizon horizon : allCases<ScreenshotRetentionHorizon>())
        m_horizon->addItem(title(horizon), toText(horizon));
    const PrefBinding<ScreenshotRetentionHorizon> horizon =
        state.preference<ScreenshotRetentionHorizon>(G::screenshotRetentionHorizon, G::setScreenshotRetentionHorizon);
    connect(m_horizon, &QComboBox::activated, this, [this, horizon](int index) {
        horizon.write(*fromText<ScreenshotRetentionHorizon>(m_horizon->itemData(index).toString()));
    });
    auto* keep = new SettingsRow(entry("screenshotKeep"), m_horizon);
    auto* receipts = new SettingsToggleRow(
        entry("screenshotReceipts"), state.preference<bool>(G::screenshotProtectReceipts, G::setScreenshotProtectReceipts));
    auto* edited = new SettingsToggleRow(entry("screenshotEdited"),
                                         state.preference<bool>(G::screenshotProtectRenamedOrTagged,
                                                                G::setScreenshotProtectRenamedOrTagged));
    m_cleanup->addRow(trash);
    m_cleanupGroup = optionalGroup({keep, receipts, edited});
    m_cleanup->addRow(m_cleanupGroup);
    addSection(m_cleanup);

    // The watcher's row is left out on purpose: it has to stay usable, or watching could not be
    // turned on again. A new row that depends on watching must be added here to be dimmed with the
    // others.
    m_dimmable = {stage, card, m_triggerRow, positionRow, trash, keep, receipts, edited};
    // Has to come last, because the members it uses have no value until the code above sets them.
    // Called from the constructor, it runs this class's version.
    reload();
}

void ScreenshotsPane::reload()
{
    SettingsPane::reload();
    const bool watching = G::screenshotMonitoringEnabled();
    const bool cardShown = G::showScreenshotFloatingHUD();
    const bool autoTrash = G::screenshotAutoTrashEnabled();
    const ScreenshotHUDTrigger trigger = G::screenshotHUDTrigger();

    select(m_trigger, trigger);
    m_triggerRow->setSubtitle(subtitle(trigger));
    select(m_position, G::screenshotHUDPosition());
    select(m_horizon, G::screenshotRetentionHorizon());
    // The groups follow their own switches, not the watcher: with watching off and the card on,
    // the trigger and position rows stay visible but dimmed.
    m_cardGroup->setVisible(cardShown);
    m_cleanupGroup->setVisible(autoTrash);
    m_cleanup->setFooter(autoTrash ? cleanupFooter : QString());
    for (QWidget* row : m_dimmable) setDimmed(row, !watching);
}
