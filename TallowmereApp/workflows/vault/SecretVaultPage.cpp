/*
 * Shows a collection of files behind a lock and turns clicks, keys and drops into calls on the
 * screen model. Control runs in a loop: a handler calls the model, the model emits changed, and
 * refresh redraws the widgets from the model's state. The page keeps no copy of the items; each
 * list row carries only its item's id, which leads back to the model. While refresh rebuilds the
 * list, m_refreshing stops the row changes it causes from being sent back as selections. Showing
 * and hiding the page are reported to the model as well.
 */
#include "workflows/vault/SecretVaultPage.h"

#include "Platform/StringTable.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/StatusStateView.h"
#include "workflows/vault/SecretVaultScreenModel.h"
#include "workflows/vault/VaultLockSignals.h"
#include "workflows/kit/WorkflowStateView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

QString say(const char* text) { return StringTable::localized(QString::fromUtf8(text)); }

QColor token(const TokenColor& color) { return color.current(); }

} // namespace

SecretVaultPage::SecretVaultPage(SecretVaultScreenModel* model, VaultLockSignals* lockSignals, QWidget* parent)
    : QWidget(parent), m_model(model ? model : new SecretVaultScreenModel(this))
{
    setObjectName(QStringLiteral("secretVaultPage"));
    setAccessibleName(say("Private Collection"));
    setAcceptDrops(true);
    m_model->watch(lockSignals ? *lockSignals : *new VaultLockSignals(this));

    m_pages = new QStackedLayout(this);

    // Locked: the kit's locked state with the way in and the last failure.
    m_lockedState = new WorkflowStateView(lockedContent());
    m_locked = m_lockedState;
    m_pages->addWidget(m_locked);

    // Unlocked: search, list, action bar.
    m_unlocked = new QWidget;
    auto* column = new QVBoxLayout(m_unlocked);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    m_count = new QLabel;
    m_count->setTextFormat(Qt::PlainText);
    head->addWidget(m_count);
    head->addStretch(1);
    m_search = new QLineEdit;
    m_search->setPlaceholderText(say("Search Private Collection"));
    m_search->setFixedWidth(240);
    m_search->setClearButtonEnabled(true);
    // textEdited fires for typing but not for setText, so refresh can write the model's text into
    // the field without sending it back.
    connect(m_search, &QLineEdit::textEdited, m_model, &SecretVaultScreenModel::setSearchText);
    head->addWidget(m_search);
    m_lock = new QPushButton(say("Lock"));
    m_lock->setToolTip(say("Lock Private Collection (Ctrl+L)"));
    // The shortcut belongs to the button, so it works only while the button is visible and
    // enabled, and not on the locked page.
    m_lock->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(m_lock, &QPushButton::clicked, m_model, &SecretVaultScreenModel::lockVault);
    head->addWidget(m_lock);
    column->addLayout(head);

    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("vaultList"));
    m_list->setAccessibleName(say("Private Collection"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setStyleSheet(QStringLiteral("QListWidget::item { padding: 6px 10px; }"));
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // Clearing and refilling the list in refresh also moves the current row, and those moves
        // are not the user's choice. A row of -1 means nothing is current, so there is no item to
        // read.
        if (m_refreshing || row < 0) return;
        m_model->select(QUuid::fromString(m_list->item(row)->data(Qt::UserRole).toString()));
    });
    column->addWidget(m_list, 1);
    m_empty = new WorkflowStateView(emptyContent());
    column->addWidget(m_empty, 1);
    m_noMatch = new QLabel;
    // The label repeats what the user typed, and plain text keeps something like <b> from being
    // rendered as markup.
    m_noMatch->setTextFormat(Qt::PlainText);
    m_noMatch->setAlignment(Qt::AlignCenter);
    column->addWidget(m_noMatch, 1);

    auto* bar = new QHBoxLayout;
    m_add = new QPushButton(say("Add Files…"));
    m_add->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(m_add, &QPushButton::clicked, m_model, &SecretVaultScreenModel::chooseFileToVault);
    m_restore = new QPushButton(say("Restore"));
    connect(m_restore, &QPushButton::clicked, this, [this] {
        // The selection is read at the moment of the click, and nothing happens when there is
        // none.
        if (const auto item = m_model->selectedItem()) m_model->restoreItem(*item);
    });
    m_restoreAll = new QPushButton(say("Restore All…"));
    connect(m_restoreAll, &QPushButton::clicked, this, &SecretVaultPage::confirmRestoreAll);
    m_delete = new QPushButton(say("Delete…"));
    connect(m_delete, &QPushButton::clicked, this, &SecretVaultPage::confirmDelete);
    m_progress = new QLabel;
    m_progress->setTextFormat(Qt::PlainText);
    bar->addWidget(m_add);
    bar->addWidget(m_progress, 1);
    bar->addWidget(m_restore);
    bar->addWidget(m_restoreAll);
    bar->addWidget(m_delete);
    column->addLayout(bar);
    m_pages->addWidget(m_unlocked);

    connect(m_model, &SecretVaultScreenModel::changed, this, &SecretVaultPage::refresh);
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] { update(); });
    // The first fill must come last, because refresh touches nearly every widget created above.
    refresh();
}

SecretVaultPage::~SecretVaultPage() = default;

WorkflowStateContent SecretVaultPage::lockedContent() const
{
    WorkflowStateContent content;
    content.state = WorkflowState::locked();
    content.actionTitle = say("Unlock");
    content.isBusy = m_model->isAuthenticating();
    // The error of the last attempt appears below the Unlock button; refresh compares this text
    // and the busy flag to see whether the page must change.
    content.footnote = m_model->authError();
    content.footnoteIsError = true;
    content.action = [this] { m_model->unlock(); };
    return content;
}

WorkflowStateContent SecretVaultPage::emptyContent() const
{
    WorkflowStateContent content;
    content.state = WorkflowState::empty(say("No Private Files"),
                                         say("Drag files here or choose Add Files. They move out of Finder into "
                                             "Tallow, behind Touch ID or your Mac password."));
    content.actionTitle = say("Add Files…");
    content.symbol = QStringLiteral("lock.shield");
    content.action = [this] { m_model->chooseFileToVault(); };
    return content;
}

bool SecretVaultPage::showsLockedPage() const { return m_pages->currentWidget() == m_locked; }

QString SecretVaultPage::restoreAllMessage(int count)
{
    // The %lld placeholder expects a 64-bit number, hence the qint64.
    return StringTable::formatted(
        QStringLiteral("All %lld files will be moved back to their original Finder locations. Do this before "
                       "uninstalling Tallow or running a cleanup app, so nothing is lost."),
        {qint64(count)});
}

// Rebuilds everything visible from the model, and runs on every changed signal. Widgets are set
// from scratch rather than adjusted, so it does not matter what changed or in which order.
void SecretVaultPage::refresh()
{
    m_refreshing = true;
    const bool unlocked = m_model->isUnlocked();
    m_pages->setCurrentWidget(unlocked ? m_unlocked : m_locked);
    const WorkflowStateContent locked = lockedContent();
    const auto& shownLocked = m_lockedState->content();
    // Only the footnote and the busy flag come from the model, so comparing these two is enough to
    // skip needless updates of the locked page.
    if (shownLocked.footnote != locked.footnote || shownLocked.isBusy != locked.isBusy) m_lockedState->setContent(locked);

    const QList<VaultItem> shown = m_model->filteredItems();
    m_list->clear();
    int current = -1;
    for (const VaultItem& item : shown) {
        const QString origin = item.isOriginalPathKnown() ? item.originalPath : say("Unknown (Recovered)");
        auto* row = new QListWidgetItem(item.fileName + QStringLiteral("\n") + origin);
        // The id is stored as text and parsed back when the row is chosen, so a selection stays
        // right even though filtering changes row numbers.
        row->setData(Qt::UserRole, item.id.toString());
        row->setToolTip(origin);
        m_list->addItem(row);
        if (m_model->selectedID() && item.id == *m_model->selectedID()) current = m_list->count() - 1;
    }
    // The rebuild lost the highlight, so it is put back by id. If the selected item is not among
    // the filtered ones, no row is made current here.
    if (current >= 0) m_list->setCurrentRow(current);
    const bool empty = m_model->items().isEmpty();
    m_list->setVisible(!shown.isEmpty());
    m_empty->setVisible(empty);
    // Tells an empty collection from a search without results. With 5 files and no match, the list
    // and the empty page are hidden and this label shows; with no files at all, the empty page
    // shows and the search field goes too.
    m_noMatch->setVisible(!empty && shown.isEmpty());
    m_noMatch->setText(StringTable::formatted(QStringLiteral("No files match “%@”"), {m_model->searchText()}));
    m_search->setVisible(!empty);
    // Compared first because setText moves the cursor to the end, which would disturb someone
    // typing in the middle of the text.
    if (m_search->text() != m_model->searchText()) m_search->setText(m_model->searchText());
    const int count = int(m_model->items().size());
    m_count->setText(count == 1 ? say("1 file") : StringTable::formatted(QStringLiteral("%lld files"), {qint64(count)}));

    const bool busy = m_model->isProcessing();
    m_progress->setText(busy ? say("Working…") : say("Files are moved, not encrypted."));
    const bool hasSelection = m_model->selectedItem().has_value();
    // While the model is processing, all four file actions are disabled. Otherwise Restore and
    // Delete need a selected item, and Restore All needs at least one file, whether or not the
    // search shows it.
    m_add->setEnabled(!busy);
    m_restore->setEnabled(!busy && hasSelection);
    m_restoreAll->setEnabled(!busy && !empty);
    m_delete->setEnabled(!busy && hasSelection);
    m_refreshing = false;
}

void SecretVaultPage::confirmDelete()
{
    // The item is held for as long as the box is open, so the one deleted is the one named in the
    // question, even if the selection changes meanwhile.
    const auto item = m_model->selectedItem();
    if (!item) return;
    QMessageBox box(QMessageBox::Warning, say("Permanently Delete?"),
                    StringTable::formatted(QStringLiteral("“%@” will be deleted for good. This can’t be undone."),
                                           {item->fileName}),
                    QMessageBox::NoButton, this);
    // File names can contain characters that look like markup; plain text shows them as they are.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::WindowModal);
    QPushButton* remove = box.addButton(say("Delete"), QMessageBox::DestructiveRole);
    box.addButton(say("Cancel"), QMessageBox::RejectRole);
    box.exec();
    // Only a click on the Delete button goes ahead. Cancel and Escape leave the file alone.
    if (box.clickedButton() == remove) m_model->deleteItem(*item);
}

void SecretVaultPage::confirmRestoreAll()
{
    // Counts the whole collection, not just the rows matching the search, since Restore All
    // ignores the filter.
    const int count = int(m_model->items().size());
    if (count == 0) return;
    QMessageBox box(QMessageBox::Question, say("Restore All Files to Finder?"), restoreAllMessage(count),
                    QMessageBox::NoButton, this);
    box.setWindowModality(Qt::WindowModal);
    QPushButton* restore = box.addButton(say("Restore All"), QMessageBox::AcceptRole);
    box.addButton(say("Cancel"), QMessageBox::RejectRole);
    box.exec();
    if (box.clickedButton() == restore) m_model->restoreAllItems();
}

void SecretVaultPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_model->screenShown();
}

void SecretVaultPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Leaving the page always locks: coming back asks again.
    if (!window()->isMinimized()) m_model->screenRemoved();
}

void SecretVaultPage::keyPressEvent(QKeyEvent* event)
{
    if (!m_model->isUnlocked()) return QWidget::keyPressEvent(event);
    // Arrow and Delete keys on the numeric keypad carry KeypadModifier, so it is masked out before
    // testing for no modifiers.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && event->key() == Qt::Key_Down) return m_model->moveSelection(1);
    if (plain && event->key() == Qt::Key_Up) return m_model->moveSelection(-1);
    // Ctrl+Backspace and a plain Delete both lead to the confirmation, which returns at once when
    // nothing is selected.
    if ((event->key() == Qt::Key_Backspace && event->modifiers() == Qt::ControlModifier) ||
        (plain && event->key() == Qt::Key_Delete))
        return confirmDelete();
    QWidget::keyPressEvent(event);
}

void SecretVaultPage::dragEnterEvent(QDragEnterEvent* event)
{
    // While the page is locked the drag is not accepted, so files cannot be dropped onto it.
    if (m_model->isUnlocked() && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void SecretVaultPage::dropEvent(QDropEvent* event)
{
    // The lock is checked again because the collection may have locked between the drag entering
    // and the drop. The drop is accepted only if the model took the data.
    if (m_model->isUnlocked() && m_model->handleDrop(event->mimeData())) event->acceptProposedAction();
}

void SecretVaultPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The colour is looked up on each paint, so the plain update() on appearanceChanged is enough
    // to switch the background.
    painter.fillRect(rect(), token(Tokens::tokenBg()));
}
