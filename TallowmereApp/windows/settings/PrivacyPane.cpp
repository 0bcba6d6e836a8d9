// PrivacyPane: the shield, its options, restore and the note line.
#include "settings/PrivacyPane.h"

#include "Platform/StringTable.h"
#include "Platform/UserDefaults.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/PrivacyShieldStore.h"
#include "settings/InlineConfirmButton.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsSection.h"
#include "settings/SettingsState.h"
#include "settings/SettingsToggleRow.h"
#include "appcore/AppModel.h"
#include "appcore/AppSettings.h"
#include "searchstate/SearchModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using StringTable::localized;

namespace {

using Getter = bool (PrivacyShieldStore::*)() const;
using Setter = void (PrivacyShieldStore::*)(bool);

// Builds the pane from switches bound to the privacy store, using a small table of entry, getter
// and setter for the plain options. Those switches write straight to the store, whose change
// signals call reload(), so changes made elsewhere reach the pane by the same path. The shield
// switch also tells the search model, and the pin switch writes to several places through the
// settings state. The store is borrowed by reference and has to outlive the pane.
struct Option {
    const char* entryId;
    Getter get;
    Setter set;
};

// Plain two-way bindings of the store: the revision does not move, the
// store's own signal redraws the pane.
PrefBinding<bool> bound(PrivacyShieldStore& shield, Getter get, Setter set)
{
    // The member pointers are copied into the closures but the store is held by reference. A
    // binding must therefore not be used after its store is gone.
    return {[&shield, get] { return (shield.*get)(); }, [&shield, set](bool on) { (shield.*set)(on); }};
}

} // namespace

// A store passed in replaces the shared one for every binding and signal here, so a caller can run
// the pane on a separate store. The pane does not take ownership of it.
PrivacyPane::PrivacyPane(SettingsContext& context, QWidget* parent, PrivacyShieldStore* shield)
    : SettingsPane(SettingsTab::privacy, context, parent), m_shield(shield ? *shield : PrivacyShieldStore::shared())
{
    SettingsState& state = context.state;
    AppModel& model = context.model;
    // The closures below capture this reference, which means they refer to the store object itself
    // and stay valid after the constructor has returned.
    PrivacyShieldStore& store = m_shield;
    auto entry = [](const char* id) { return SettingsCatalog::entry(QString::fromLatin1(id)); };

    auto* main = new SettingsSection;
    // Through the window's model, so that what it shows follows the shield; a
    // switch to the value already set does nothing.
    main->addRow(new SettingsToggleRow(
        entry("privacyShield"), PrefBinding<bool>{[&store] { return store.isActive(); },
                                                  [&store, search = context.search](bool on) {
                                                      // Without this check, setting the present value
                                                      // again would still run the search model's shield
                                                      // effects.
                                                      if (on == store.isActive()) return;
                                                      // The store changes before the search model is told,
                                                      // so anything the effects read from the store is
                                                      // already the new state. Without a search model the
                                                      // switch still works and only the store is updated.
                                                      store.setIsActive(on);
                                                      if (search) search->applyPrivacyShieldEffects(on);
                                                  }}));
    main->addDivider();
    // Kept in the settings record (the toolbar reads it there) and in the
    // preference store (which tells the toolbar).
    main->addRow(new SettingsToggleRow(
        entry("pinShield"), state.preference<bool>(GeneralPreferences::pinPrivacyShieldToToolbar, [&model](bool on) {
            // The switch reads its value from GeneralPreferences alone, so all three writes are
            // needed to keep the settings record, the defaults key and that preference in
            // agreement. The surrounding preference binding then moves the page's revision.
            model.editSettings([on](AppSettings& settings) { settings.pinPrivacyShieldToToolbar = on; });
            AppSettings::defaults().setBool(GeneralPreferences::pinPrivacyShieldToToolbarKey, on);
            GeneralPreferences::setPinPrivacyShieldToToolbar(on);
        })));
    addSection(main);

    auto addOptions = [&](const QString& title, std::initializer_list<Option> options) {
        auto* section = new SettingsSection(title);
        // Dividers go between rows and not before the first: the six shield options get five, the
        // two copy options get one.
        bool first = true;
        for (const Option& option : options) {
            if (!first) section->addDivider();
            first = false;
            // Each row gets its own binding, built from copies of the option's pointers, so
            // nothing refers to the temporary list once the section is built.
            section->addRow(new SettingsToggleRow(entry(option.entryId), bound(store, option.get, option.set)));
        }
        addSection(section);
    };
    using S = PrivacyShieldStore;
    // Rows appear in list order. A new option needs its entry in the catalog, its getter and
    // setter here, and its change signal in the list at the end of the constructor; without the
    // signal, a change made elsewhere would not refresh the row.
    addOptions(QStringLiteral("While Privacy Shield Is On"),
               {{"hideGhostFolders", &S::hideGhostFolders, &S::setHideGhostFolders},
                {"blurThumbnails", &S::blurThumbnails, &S::setBlurThumbnails},
                {"strictCloaking", &S::strictThumbnailCloaking, &S::setStrictThumbnailCloaking},
                {"hideVisualSearch", &S::hideVisualSearchPreviews, &S::setHideVisualSearchPreviews},
                {"maskTitles", &S::maskTitles, &S::setMaskTitles},
                {"maskPaths", &S::maskPaths, &S::setMaskPaths}});
    addOptions(QStringLiteral("Sensitive Text and Copies"),
               {{"redactText", &S::redactSensitiveText, &S::setRedactSensitiveText},
                {"transientClipboard", &S::transientClipboard, &S::setTransientClipboard}});

    auto* restoreSection = new SettingsSection;
    // Every option back on; the shield's state, the pin and the cloaked
    // folders stay as they are.
    m_restore = new InlineConfirmButton(QStringLiteral("Restore"), QStringLiteral("Restored"), false,
                                        [&store] { store.resetToDefaults(); });
    m_restore->setObjectName(QStringLiteral("restorePrivacyDefaults"));
    restoreSection->addRow(new SettingsRow(entry("resetPrivacy"), m_restore));
    addSection(restoreSection);

    auto* note = new QWidget;
    auto* noteLayout = new QHBoxLayout(note);
    noteLayout->setContentsMargins(4, 0, 4, 0);
    noteLayout->setSpacing(4);
    auto* noteText = new QLabel(localized(QStringLiteral("File and screen recording access are in")), note);
    noteText->setFont(AppTypography::caption());
    // The label's palette is copied, altered and set back, so only the text colour changes and the
    // other roles stay as they were.
    QPalette secondary = noteText->palette();
    secondary.setColor(QPalette::WindowText, ComponentPainter::color(SystemColors::secondary()));
    noteText->setPalette(secondary);
    auto* link = new QPushButton(localized(QStringLiteral("Indexed Folders")), note);
    link->setObjectName(QStringLiteral("indexedFoldersLink"));
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setFont(AppTypography::caption());
    link->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; color: %1; }")
                            .arg(ComponentPainter::color(SystemColors::accent()).name()));
    connect(link, &QAbstractButton::clicked, this, [this] {
        // this->context() is needed because the bare name would mean the constructor's parameter,
        // which the lambda does not capture. The search model is passed along with the target
        // entry.
        this->context().state.reveal(SettingsCatalog::entry(QStringLiteral("filesAccess")), this->context().search);
    });
    m_foldersLink = link;
    noteLayout->addWidget(noteText);
    noteLayout->addWidget(link);
    // The stretch takes up the spare width, keeping the text and its link together at the leading
    // edge.
    noteLayout->addStretch(1);
    addSection(note);

    // All nine signals lead to the same full reload, so a restore that changes several options can
    // reload the pane several times. With the pane as receiver, Qt drops the connections when it
    // is destroyed, which matters because the store can live longer.
    for (auto signal : {&S::isActiveChanged, &S::hideGhostFoldersChanged, &S::blurThumbnailsChanged,
                        &S::strictThumbnailCloakingChanged, &S::hideVisualSearchPreviewsChanged, &S::maskTitlesChanged,
                        &S::maskPathsChanged, &S::redactSensitiveTextChanged, &S::transientClipboardChanged})
        connect(&store, signal, this, &PrivacyPane::reload);
}

void PrivacyPane::reload() { SettingsPane::reload(); }
