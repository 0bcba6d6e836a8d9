// StoragePane: sizes, folders, caches, the private collection and the reset.
#include "settings/StoragePane.h"

#include "Platform/AppPaths.h"
#include "Platform/StringTable.h"
#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/Formatters.h"
#include "components/PlatformFlags.h"
#include "components/SmoothActionButton.h"
#include "components/StudioAnimation.h"
#include "components/SymbolIcons.h"
#include "settings/InlineConfirmButton.h"
#include "settings/SettingsBackend.h"
#include "settings/SettingsPathRow.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsRowDivider.h"
#include "settings/SettingsSection.h"
#include "settings/SettingsState.h"
#include "appcore/AppModel.h"
#include "components/StudioFadeIn.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

QFont digitsFont() { return AppTypography::system(12, QFont::Normal, AppTypography::Design::standard, true); }

// Changes one colour role in a copy of the label's palette and sets it back, so the label's other
// colours stay as they were.
void tint(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QLabel* sizeLabel()
{
    auto* label = new QLabel;
    label->setFont(digitsFont());
    tint(label, SystemColors::secondary().current());
    return label;
}

// The default presenter. An empty `accept` makes the box a notice with OK alone: no acting button
// is added, `accept` stays null and the answer is false however the box is closed.
bool presentInMessageBox(QWidget* parent, const StoragePane::Dialog& dialog)
{
    QMessageBox box(parent);
    box.setWindowModality(Qt::WindowModal);
    box.setIcon(dialog.accept.isEmpty() ? QMessageBox::Warning : QMessageBox::Question);
    box.setText(dialog.title);
    box.setInformativeText(dialog.message);
    QAbstractButton* accept = nullptr;
    if (dialog.accept.isEmpty()) {
        box.setStandardButtons(QMessageBox::Ok);
    } else {
        accept = box.addButton(dialog.accept, dialog.destructive ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
        // Cancel is the default button, so pressing Return dismisses the question and never starts
        // a restore or a removal by accident.
        box.setDefaultButton(box.addButton(QMessageBox::Cancel));
    }
    // Returns only once the box is closed, so callers can act on the answer in their next
    // statement.
    box.exec();
    return accept && box.clickedButton() == accept;
}

} // namespace

StoragePane::Dialog StoragePane::restoreDialog()
{
    return {StringTable::localized(QStringLiteral("Restore all files to Finder?")),
            StringTable::localized(QStringLiteral("Every file in Private Collection goes back to where it came from.")),
            StringTable::localized(QStringLiteral("Restore All Files")), false};
}

StoragePane::Dialog StoragePane::removeDialog()
{
    return {StringTable::localized(QStringLiteral("Remove models and index?")),
            StringTable::localized(QStringLiteral(
                "This deletes the downloaded model and the search index. Your own files aren't touched. Search won't "
                "work until Tallow downloads and indexes again.")),
            StringTable::localized(QStringLiteral("Remove")), true};
}

// The empty accept text turns this into a notice, so the presenter offers nothing to go ahead
// with. The count is widened to qint64 to fit "%lld"; a count of 3 gives "3 files are in Private
// Collection…".
StoragePane::Dialog StoragePane::vaultBlocksDialog(int count)
{
    return {StringTable::localized(QStringLiteral("Restore Private Collection first")),
            StringTable::formatted(
                QStringLiteral("%lld files are in Private Collection. Restore them to Finder so they aren't lost."),
                {qint64(count)}),
            QString(), false};
}

// Builds the three sections, then connects the signals, and only then loads values, because
// reload() writes to labels and path rows that must exist by that point. The presenter set here is
// the default one and setPresenter() replaces it.
StoragePane::StoragePane(SettingsContext& context, QWidget* parent)
    : SettingsPane(SettingsTab::storage, context, parent),
      m_presenter([this](const Dialog& dialog) { return presentInMessageBox(this, dialog); })
{
    m_spaceUsed = new SettingsSection(QStringLiteral("Space Used"), QString(), this);
    buildSpaceUsed();
    addSection(m_spaceUsed);

    auto* locations = new SettingsSection(QStringLiteral("Locations"), QString(), this);
    m_indexLocation = new SettingsPathRow(SettingsCatalog::entry(QStringLiteral("indexLocation")), QString());
    m_modelLocation = new SettingsPathRow(SettingsCatalog::entry(QStringLiteral("modelLocation")), QString());
    // This path is fixed when the pane is made. The two rows above start empty because their
    // folders come from the settings, and reload() fills them each time.
    m_appDataLocation = new SettingsPathRow(SettingsCatalog::entry(QStringLiteral("appSupportLocation")),
                                            AppPaths::applicationSupport());
    locations->addRow(m_indexLocation);
    locations->addDivider();
    locations->addRow(m_modelLocation);
    locations->addDivider();
    locations->addRow(m_appDataLocation);
    addSection(locations);

    auto* uninstall = new SettingsSection(QStringLiteral("Before You Uninstall"), QString(), this);
    auto* vaultControl = new QWidget;
    auto* vaultLayout = new QHBoxLayout(vaultControl);
    vaultLayout->setContentsMargins(0, 0, 0, 0);
    vaultLayout->setSpacing(8);
    m_vaultCountLabel = new QLabel(vaultControl);
    m_vaultCountLabel->setFont(digitsFont());
    m_restore = new SmoothActionButton(StringTable::localized(QStringLiteral("Restore All…")), false, vaultControl);
    vaultLayout->addWidget(m_vaultCountLabel, 0, Qt::AlignVCenter);
    vaultLayout->addWidget(m_restore, 0, Qt::AlignVCenter);
    uninstall->addRow(new SettingsRow(SettingsCatalog::entry(QStringLiteral("privateCollection")), vaultControl));
    uninstall->addDivider();
    m_remove = new SmoothActionButton(StringTable::localized(QStringLiteral("Remove…")), false);
    uninstall->addRow(new SettingsRow(SettingsCatalog::entry(QStringLiteral("cleanAppData")), m_remove));
    m_outcomeDivider = new SettingsRowDivider;
    m_outcomeRow = new QWidget;
    auto* outcomeLayout = new QHBoxLayout(m_outcomeRow);
    outcomeLayout->setContentsMargins(16, 10, 16, 10);
    outcomeLayout->setSpacing(6);
    m_outcomeIcon = new QLabel(m_outcomeRow);
    m_outcomeText = new QLabel(m_outcomeRow);
    m_outcomeText->setWordWrap(true);
    m_outcomeText->setFont(AppTypography::system(12));
    m_outcomeText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    outcomeLayout->addWidget(m_outcomeIcon, 0, Qt::AlignTop);
    outcomeLayout->addWidget(m_outcomeText, 1);
    // The divider goes in as a row of its own rather than through addDivider(), so that the pane
    // holds a pointer to it and can show and hide it together with the outcome row.
    uninstall->addRow(m_outcomeDivider);
    uninstall->addRow(m_outcomeRow);
    // Hidden until there is a result to report; showOutcome() also reads this hidden state to tell
    // the first result from later ones.
    m_outcomeDivider->hide();
    m_outcomeRow->hide();
    addSection(uninstall);

    connect(m_restore, &QAbstractButton::clicked, this, &StoragePane::restoreAllClicked);
    connect(m_remove, &QAbstractButton::clicked, this, &StoragePane::removeClicked);
    // New sizes only need their texts set again. A settings change may move a folder or add the
    // first code folder, so it takes the full reload().
    connect(&context.state, &SettingsState::changed, this, &StoragePane::showSizes);
    connect(&context.model, &AppModel::settingsChanged, this, &StoragePane::reload);
    QPointer<StoragePane> self = this;
    // The handle is kept in a member for as long as the pane lives. The callback still goes
    // through a guarded pointer, so a call after the pane is destroyed does nothing.
    m_vaultObservation = context.backend.observeVault([self] {
        if (self) self->countVault();
    });
    reload();
    countVault();
}

// Rebuilds the rows only when the code index row has to come or go. Going from one code folder to
// two leaves `hasCode` true, so the existing labels and Clear button stay; removing the last
// folder rebuilds.
void StoragePane::buildSpaceUsed()
{
    const bool hasCode = !context().model.settings().codeRoots.isEmpty();
    // The built flag is needed because `m_spaceUsedHasCode` starts as false: with no code folders
    // the first call would otherwise look unchanged and leave the section empty.
    if (m_spaceUsedBuilt && hasCode == m_spaceUsedHasCode) return;
    m_spaceUsedBuilt = true;
    m_spaceUsedHasCode = hasCode;
    m_spaceUsed->clearRows();
    m_indexSize = sizeLabel();
    // Null means there is no code index row, and showSizes() tests for it. It must be reset here,
    // since the label from the previous build went with the cleared rows.
    m_codeIndexSize = nullptr;
    m_clear = new InlineConfirmButton(QStringLiteral("Clear"), QStringLiteral("Cleared"), false,
                                      [this] { context().backend.clearPreviewCaches(); });
    m_spaceUsed->addRow(new SettingsRow(SettingsCatalog::entry(QStringLiteral("indexSize")), m_indexSize));
    // Without code folders there is no code index row, and no divider for it.
    m_codeIndexRow = nullptr;
    if (hasCode) {
        m_codeIndexSize = sizeLabel();
        m_codeIndexRow = new SettingsRow(SettingsCatalog::entry(QStringLiteral("codeIndexSize")), m_codeIndexSize);
        m_spaceUsed->addDivider();
        m_spaceUsed->addRow(m_codeIndexRow);
    }
    m_spaceUsed->addDivider();
    m_spaceUsed->addRow(new SettingsRow(SettingsCatalog::entry(QStringLiteral("clearPreviews")), m_clear));
}

// The rows come before the sizes because buildSpaceUsed() may replace the labels showSizes()
// writes to. The collection's count is only drawn again from the stored value, not read anew.
void StoragePane::reload()
{
    SettingsPane::reload();
    buildSpaceUsed();
    const AppSettings& settings = context().model.settings();
    m_indexLocation->setPath(settings.indexDirectory);
    m_modelLocation->setPath(settings.modelsDirectory);
    showSizes();
    showVaultCount();
}

void StoragePane::showEvent(QShowEvent* event)
{
    SettingsPane::showEvent(event);
    // The collection may have changed in its own window meanwhile.
    countVault();
}

void StoragePane::showSizes()
{
    m_indexSize->setText(Formatters::byteCount(context().state.indexSize()));
    if (m_codeIndexSize) m_codeIndexSize->setText(Formatters::byteCount(context().state.codeIndexSize()));
}

// Each call takes the next generation number and only the reply to the latest call is stored. If
// calls 4 and 5 are both out and 5 answers first with 0, a late 2 from call 4 is ignored and the
// count stays 0. `then` runs for an outdated reply too, because removeClicked() relies on it to
// enable its button again; it is dropped only when the pane is gone.
void StoragePane::countVault(std::function<void()> then)
{
    const int generation = ++m_countGeneration;
    QPointer<StoragePane> self = this;
    context().backend.vaultItemCount([self, generation, then = std::move(then)](int count) {
        if (!self) return;
        // An older count that arrives late is not newer news.
        if (generation == self->m_countGeneration) {
            self->m_vaultCount = count;
            self->showVaultCount();
        }
        if (then) then();
    });
}

void StoragePane::showVaultCount()
{
    // Nothing until the first count arrives, rather than a "0" that may be wrong.
    const int count = m_vaultCount.value_or(0);
    // An unset count and a count of zero differ here: unset leaves the label blank, zero reads "0
    // files". Both are drawn in the secondary colour with the restore button hidden; from 1 up the
    // text is primary and the button shows.
    m_vaultCountLabel->setText(m_vaultCount ? StringTable::formatted(QStringLiteral("%lld files"), {qint64(count)})
                                            : QString());
    tint(m_vaultCountLabel, count < 1 ? SystemColors::secondary().current() : SystemColors::primary().current());
    m_restore->setVisible(count >= 1);
}

// Restore and reset share this one flag, so neither can start while the other runs. Whoever sets
// it must clear it in the final callback, or both buttons stay disabled.
void StoragePane::setWorking(bool working)
{
    m_working = working;
    m_restore->setEnabled(!working);
    m_remove->setEnabled(!working);
}

void StoragePane::restoreAllClicked()
{
    // Checked here as well as through the disabled button, because this method is public and can
    // be called without a click.
    if (m_working) return;
    if (m_presenter(restoreDialog())) restoreAll();
}

void StoragePane::removeClicked()
{
    if (m_working) return;
    // Decide on a fresh count: a file may have gone into the collection since
    // the row last drew, and the reset must not run while anything is there.
    m_remove->setEnabled(false);
    QPointer<StoragePane> self = this;
    countVault([self] {
        if (!self) return;
        // Follows the working flag instead of simply enabling: the restore button stays usable
        // during the count, so a restore may have begun meanwhile. In that case the button stays
        // off and the click is dropped.
        self->m_remove->setEnabled(!self->m_working);
        if (self->m_working) return;
        const int count = self->m_vaultCount.value_or(0);
        if (count > 0) {
            self->m_presenter(vaultBlocksDialog(count));
            return;
        }
        if (self->m_presenter(removeDialog())) self->cleanAppData();
    });
}

void StoragePane::restoreAll()
{
    setWorking(true);
    QPointer<StoragePane> self = this;
    context().backend.restoreVault([self](SettingsBackend::VaultRestore result) {
        if (!self) return;
        if (result.error) {
            self->showOutcome({StringTable::formatted(QStringLiteral("Couldn't restore: %@"), {*result.error}), true});
        } else {
            self->showOutcome({StringTable::formatted(QStringLiteral("Restored %lld files."), {qint64(result.restored)}), false});
            self->context().state.refresh();
        }
        // Counted again after a failure as well, so that the label and the restore button follow
        // what the collection holds now.
        self->countVault();
        self->setWorking(false);
    });
}

void StoragePane::cleanAppData()
{
    setWorking(true);
    QPointer<StoragePane> self = this;
    // The removal runs on a pool thread, so the buttons come back in the callback and not after
    // this call. Unlike restoreAll(), nothing is refreshed here, because start() refreshes the
    // settings state before it reports.
    StorageDataReset::start(context().backend, context().state, context().model,
                            [self](const StorageDataReset::Outcome& outcome) {
                                // The reset does not depend on the pane: if the pane has gone, the
                                // work still finishes and only its result line is not shown.
                                if (!self) return;
                                self->showOutcome(outcome);
                                self->setWorking(false);
                            });
}

void StoragePane::showOutcome(const StorageDataReset::Outcome& outcome)
{
    m_outcome = outcome;
    m_outcomeText->setText(outcome.text);
    tint(m_outcomeText, SystemColors::primary().current());
    const QColor colour = outcome.isError ? SystemColors::red().current() : SystemColors::green().current();
    const QString symbol =
        outcome.isError ? QStringLiteral("exclamationmark.triangle.fill") : QStringLiteral("checkmark.circle.fill");
    // Drawn for the screen's pixel ratio so that the symbol stays sharp on high-density displays.
    m_outcomeIcon->setPixmap(SymbolIcons::pixmap(symbol, 14, colour, devicePixelRatioF()));
    // Must be read before show() clears it. isHidden() reports only an explicit hide, so a row
    // already shown in a pane that is itself off screen does not count as appearing. A later
    // result replaces the text in place without another fade.
    const bool appearing = m_outcomeRow->isHidden();
    m_outcomeDivider->show();
    m_outcomeRow->show();
    if (!appearing) return;
    StudioFadeIn::run(m_outcomeRow, StudioAnimation::easeInOutFor(0.15, PlatformFlags::shared().reduceMotion()));
}
