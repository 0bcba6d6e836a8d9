// ShortcutsPane: the hot-key section and the reference list of keys.
#include "settings/ShortcutsPane.h"

#include "Platform/StringTable.h"
#include "components/AppTypography.h"
#include "components/SmoothActionButton.h"
#include "hotkeys/HotkeyPickerParser.h"
#include "hotkeys/SearchShortcutPicker.h"
#include "settings/SettingsAnchor.h"
#include "settings/SettingsBackend.h"
#include "settings/SettingsKeyCaps.h"
#include "settings/SettingsRowDivider.h"
#include "settings/SettingsSection.h"
#include "settings/SettingsState.h"
#include "appcore/AppModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using StringTable::localized;

namespace {

// Builds a pane with a picker for the global hot key and, below it, a fixed list of key
// combinations that is only read. The picker starts from the backend's current spec; a chosen
// combination goes to the backend, and once accepted the picker is set from the backend again.
// Whether a recording runs is told to both the shared state and the backend. Hiding or destroying
// the pane ends a recording, and a hot-key change reported by the model leads to reload().
std::optional<ShortcutCombo> comboInForce(SettingsBackend& backend)
{
    const std::optional<QString> spec = backend.hotkeySpec();
    if (!spec) return std::nullopt;
    return HotkeyPickerParser::make().fromSpec(*spec);
}

QWidget* referenceLine(const ShortcutsPane::ReferenceRow& row, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(16);
    auto* title = new QLabel(localized(row.title), line);
    title->setFont(AppTypography::system(13));
    layout->addWidget(title, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    auto* caps = new SettingsKeyCaps(row.keys, line);
    layout->addWidget(caps, 0, Qt::AlignVCenter);
    // One element for screen readers: the title and its keys.
    line->setAccessibleName(localized(row.title) + QStringLiteral(", ") + row.keys.join(QLatin1Char(' ')));
    title->setAccessibleName(QString());
    return line;
}

} // namespace

// Built once, on the first call, and shared by reference afterwards. The titles stay unlocalized
// here; referenceLine() localizes them when it builds a line.
const std::vector<ShortcutsPane::ReferenceRow>& ShortcutsPane::reference()
{
    // Read-only text: nothing here is bound to a command.
    static const std::vector<ReferenceRow> rows{
        {{QStringLiteral("Ctrl"), QStringLiteral("O")}, QStringLiteral("Open the Studio window")},
        {{QStringLiteral("Enter")}, QStringLiteral("Open the selected file")},
        {{QStringLiteral("Ctrl"), QStringLiteral("Enter")}, QStringLiteral("Show in Finder")},
        {{QStringLiteral("Space")}, QStringLiteral("Quick Look")},
        {{QStringLiteral("Ctrl"), QStringLiteral("C")}, QStringLiteral("Copy the file")},
        {{QStringLiteral("Ctrl"), QStringLiteral("Alt"), QStringLiteral("C")}, QStringLiteral("Copy the path")},
        {{QStringLiteral("Ctrl"), QStringLiteral("Alt"), QStringLiteral("S")}, QStringLiteral("Show or hide the sidebar")},
        {{QStringLiteral("Ctrl"), QStringLiteral("Alt"), QStringLiteral("H")},
         QStringLiteral("Turn Privacy Shield on or off")},
        {{QStringLiteral("Esc")}, QStringLiteral("Clear the search, or go back")},
    };
    return rows;
}

ShortcutsPane::ShortcutsPane(SettingsContext& context, QWidget* parent) : SettingsPane(SettingsTab::shortcuts, context, parent)
{
    SettingsState& state = context.state;
    SettingsBackend& backend = context.backend;

    auto* hotkeySection = new SettingsSection(QString(), QStringLiteral("Press it anywhere to open Tallow Bar."));
    auto* hotkeyRow = new SettingsAnchor(SettingsCatalog::entry(QStringLiteral("globalShortcut")));
    auto* hotkeyLayout = new QVBoxLayout(hotkeyRow);
    hotkeyLayout->setContentsMargins(16, 16, 16, 16);
    // The first callback uses m_picker, so it must not run before this assignment is done. Both
    // callbacks hold the backend by reference, and the second the state too, so these must outlive
    // the picker.
    m_picker = new SearchShortcutPicker(
        comboInForce(backend), HotkeyPickerParser::make(),
        [this, &backend](const ShortcutCombo& combo) {
            const std::optional<QString> refusal = backend.setHotkey(combo.spec);
            // Reads the combination back instead of showing the one chosen, so the picker shows
            // what the backend now reports. After a refusal this is skipped and the refusal text
            // is returned to the picker.
            if (!refusal) m_picker->setCurrentCombo(comboInForce(backend));
            return refusal;
        },
        [&state, &backend](bool recording) {
            // The state ignores a value it already has, while the backend is told on every call.
            state.setRecordingShortcut(recording);
            backend.hotkeyRecording(recording);
        },
        false, hotkeyRow);
    hotkeyLayout->addWidget(m_picker);
    hotkeySection->addRow(hotkeyRow);
    addSection(hotkeySection);

    auto* referenceSection = new SettingsSection(QStringLiteral("Keyboard shortcuts"));
    auto* showAll = new SmoothActionButton(localized(QStringLiteral("Show All…")), false);
    showAll->setObjectName(QStringLiteral("showAllShortcuts"));
    connect(showAll, &QAbstractButton::clicked, this, [this] {
        // Looked up at the click, not when the pane is built; without a function set, the click
        // does nothing. The constructor's parameter hides the accessor of the same name, hence
        // this->.
        if (this->context().showCheatSheet) this->context().showCheatSheet();
    });
    referenceSection->setAccessory(showAll);
    auto* list = new SettingsAnchor(SettingsCatalog::entry(QStringLiteral("shortcutReference")));
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    // Dividers go between lines only, none above the first: the nine rows get eight. All lines
    // share one anchor because the catalogue entry stands for the list as a whole.
    for (size_t index = 0; index < reference().size(); ++index) {
        if (index > 0) listLayout->addWidget(new SettingsRowDivider(list));
        listLayout->addWidget(referenceLine(reference()[index], list));
    }
    referenceSection->addRow(list);
    addSection(referenceSection);

    // The combination in force changes elsewhere too (the panel's own picker).
    connect(&context.model, &AppModel::hotkeyChanged, this, [this] { reload(); });
}

ShortcutsPane::~ShortcutsPane()
{
    // End a recording while the widgets are whole: once teardown has begun,
    // the focus leaving the key catcher would have the picker redraw into a
    // half-destroyed window.
    m_picker->stopRecording();
    // Clears the flag whatever the picker has reported; if it is already false, the state returns
    // early and emits nothing. The context's state must therefore still exist when the pane is
    // destroyed.
    context().state.setRecordingShortcut(false);
}

// A change that arrives during a recording is not queued here: the picker is set from the backend
// at the next reload() outside a recording, or when a chosen combination is accepted.
void ShortcutsPane::reload()
{
    SettingsPane::reload();
    // Redrawing the picker mid-recording would drop its problem line.
    if (!m_picker->isRecording()) m_picker->setCurrentCombo(comboInForce(context().backend));
}

void ShortcutsPane::hideEvent(QHideEvent* event)
{
    // Leaving the tab ends a recording (the picker puts the old key back) and
    // gives Esc back to the page.
    m_picker->stopRecording();
    // Needed besides the destructor because a hidden pane can live on, and the flag in the shared
    // state would otherwise depend on the picker's callback alone.
    context().state.setRecordingShortcut(false);
    SettingsPane::hideEvent(event);
}
