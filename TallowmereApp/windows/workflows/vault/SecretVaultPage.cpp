#include "workflows/vault/SecretVaultPage.h"

#include "Platform/UserDefaults.h"
#include "components/ActivitySpinner.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/Formatters.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/StudioAnimation.h"
#include "components/StudioInspectorButtons.h"
#include "components/StudioFadeIn.h"
#include "appcore/DebugLogSwitches.h"
#include "appcore/AppLog.h"
#include "workflows/kit/VaultItemInspector.h"
#include "workflows/kit/WorkflowActionBar.h"
#include "components/WorkflowInspectorDrawer.h"
#include "workflows/kit/WorkflowPrimaryButton.h"
#include "workflows/kit/WorkflowSearchField.h"
#include "workflows/kit/WorkflowStateView.h"
#include "workflows/kit/WorkflowToolbarButton.h"
#include "workflows/vault/SecretVaultScreenModel.h"
#include "workflows/vault/VaultItemRow.h"
#include "workflows/vault/VaultLockSignals.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

using ComponentPainter::color;

namespace {

bool sameItems(const QList<VaultItem>& a, const QList<VaultItem>& b)
{
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].fileName != b[i].fileName || a[i].originalPath != b[i].originalPath ||
            a[i].fileSize != b[i].fileSize)
            return false;
    return true;
}

// The accent outline over the workspace while files are dragged over it.
class DropOutline : public QWidget {
public:
    explicit DropOutline(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(color(SystemColors::accent()), 2));
        painter.drawPath(ComponentPainter::rounded(QRectF(rect()).adjusted(1, 1, -1, -1), 12));
    }
};

} // namespace

SecretVaultPage::SecretVaultPage(SecretVaultScreenModel* model, VaultLockSignals* lockSignals, UserDefaults* defaults,
                                 QWidget* parent)
    : QWidget(parent), m_model(model ? model : new SecretVaultScreenModel(this)),
      m_defaults(defaults ? *defaults : UserDefaults::standard())
{
    setObjectName(QStringLiteral("secretVaultPage"));
    setAccessibleName(say("Private Collection"));
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    m_model->watch(lockSignals ? *lockSignals : *new VaultLockSignals(this));
    ask = [this](const QString& title, const QString& message, const QString& confirm) {
        // The question in bold inside the box too: a window-modal box may
        // show no title bar of its own.
        QMessageBox box(QMessageBox::Warning, title, title, QMessageBox::NoButton, this);
        box.setTextFormat(Qt::PlainText);
        box.setInformativeText(message);
        box.setWindowModality(Qt::WindowModal);
        const bool destructive = confirm == say("Delete");
        QPushButton* yes = box.addButton(confirm, destructive ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
        QPushButton* cancel = box.addButton(say("Cancel"), QMessageBox::RejectRole);
        // Return never deletes for good; Escape always cancels.
        box.setDefaultButton(destructive ? cancel : yes);
        box.setEscapeButton(cancel);
        box.exec();
        return box.clickedButton() == yes;
    };

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_pages = new QStackedLayout;
    m_column->addLayout(m_pages, 1);

    // Locked: the kit's locked state with the way in and the last failure.
    m_lockedState = new WorkflowStateView(lockedContent());
    m_pages->addWidget(m_lockedState);

    // The top bar's slots: the search field in the middle, Lock and the
    // inspector toggle at the end (shown while unlocked).
    m_center = new QWidget(this);
    auto* center = new QHBoxLayout(m_center);
    center->setContentsMargins(0, 0, 0, 0);
    m_search = new WorkflowSearchField({QString(), say("Search Private Collection"), 240, false, {}});
    connect(m_search, &WorkflowSearchField::textChanged, m_model, &SecretVaultScreenModel::setSearchText);
    center->addWidget(m_search);
    m_trailing = new QWidget(this);
    auto* trailing = new QHBoxLayout(m_trailing);
    trailing->setContentsMargins(0, 0, 0, 0);
    trailing->setSpacing(8);
    m_lock = new WorkflowToolbarButton({say("Lock"), QStringLiteral("lock"), false,
                                        say("Lock Private Collection (⌘L)"), QKeySequence(Qt::CTRL | Qt::Key_L),
                                        [this] { m_model->lockVault(); }});
    trailing->addWidget(m_lock);
    m_inspectorToggle = new StudioInspectorToggleButton(true, say("Hide Info (⇧⌘P)"));
    connect(m_inspectorToggle, &StudioInspectorToggleButton::presentedChanged, m_model,
            &SecretVaultScreenModel::setShowsInspector);
    trailing->addWidget(m_inspectorToggle);

    // Unlocked: the workspace, then the action bar.
    m_unlocked = new QWidget;
    auto* column = new QVBoxLayout(m_unlocked);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_workspace = new QWidget;
    auto* workspace = new QHBoxLayout(m_workspace);
    workspace->setContentsMargins(0, 0, 0, 0);
    workspace->setSpacing(0);
    m_listPages = new QStackedLayout;
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("vaultList"));
    m_scroll->setAccessibleName(say("Private Collection"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* rowsHost = new QWidget;
    rowsHost->setAutoFillBackground(false);
    m_rowColumn = new QVBoxLayout(rowsHost);
    m_rowColumn->setContentsMargins(10, 6, 10, 6);
    m_rowColumn->setSpacing(2);
    m_rowColumn->addStretch(1);
    m_scroll->setWidget(rowsHost);
    rowsHost->setAutoFillBackground(false);
    m_listPages->addWidget(m_scroll);
    m_empty = new WorkflowStateView(emptyContent());
    m_listPages->addWidget(m_empty);
    WorkflowStateContent noMatch;
    noMatch.state = WorkflowState::empty(say("No Matches"), QString());
    m_noMatch = new WorkflowStateView(noMatch);
    m_listPages->addWidget(m_noMatch);
    workspace->addLayout(m_listPages, 1);
    column->addWidget(m_workspace, 1);

    m_bar = new WorkflowActionBar;
    m_spinner = new ActivitySpinner(ActivitySpinner::Size::small);
    m_bar->addLeadingBeforeText(m_spinner);
    m_restoreAll = new WorkflowToolbarButton({say("Restore All…"), QStringLiteral("arrow.uturn.backward"), false,
                                              say("Move every file back to its original Finder location"),
                                              std::nullopt, [this] { confirmRestoreAll(); }});
    m_bar->addTrailing(m_restoreAll);
    m_add = new WorkflowPrimaryButton({say("Add Files…"), QStringLiteral("plus"), false, false,
                                       QKeySequence(Qt::CTRL | Qt::Key_O), [this] { m_model->chooseFileToVault(); }});
    m_add->setToolTip(say("Add files to Private Collection (⌘O)"));
    m_bar->addTrailing(m_add);
    column->addWidget(m_bar);
    m_pages->addWidget(m_unlocked);

    connect(m_model, &SecretVaultScreenModel::changed, this, &SecretVaultPage::refresh);
    connect(m_model, &SecretVaultScreenModel::hoverChanged, this, [this] {
        for (VaultItemRow* row : m_rows) row->refreshState();
    });
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] {
        m_rowItems.clear();
        refresh();
        update();
    });
    // "-debugStudioLog YES": the page's state and where its rows are, for
    // the end-to-end checks; written when it changes.
    if (DebugLogSwitches::studioRows()) {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            if (!isVisible()) return;
            QStringList rows;
            for (VaultItemRow* row : m_rows) {
                const QPoint centre = row->mapToGlobal(row->rect().center());
                rows << QStringLiteral("%1@%2,%3").arg(row->item().fileName).arg(centre.x()).arg(centre.y());
            }
            // The button a user presses next: Unlock, or the shown item's restore.
            const auto place = [](QAbstractButton* button) {
                if (!button || !button->isVisible()) return QString();
                const QPoint centre = button->mapToGlobal(button->rect().center());
                return QStringLiteral(" button: %1@%2,%3").arg(button->text()).arg(centre.x()).arg(centre.y());
            };
            // The drawer's button only once the drawer has slid in, so it stays put.
            const bool drawerSettled = m_drawer && m_drawer->width() >= m_drawer->sizeHint().width();
            const QString button = m_model->isUnlocked()
                                       ? place(m_inspector && drawerSettled ? m_inspector->restoreButton() : nullptr)
                                       : place(m_lockedState->actionButton());
            const QString line = QStringLiteral("debug: vault: %1 items=%2 busy=%3 error=%4 rows: %5;%6")
                                     .arg(m_model->isUnlocked() ? QStringLiteral("unlocked") : QStringLiteral("locked"))
                                     .arg(m_model->items().size())
                                     .arg(m_model->isAuthenticating() || m_model->isProcessing() ? 1 : 0)
                                     .arg(m_model->authError().value_or(QStringLiteral("-")), rows.join(QStringLiteral("; ")),
                                          button);
            if (line == m_lastLog) return;
            m_lastLog = line;
            AppLog::shared().write(line);
        });
        timer->start(400);
    }
    refresh();
}

SecretVaultPage::~SecretVaultPage() = default;

WorkflowStateContent SecretVaultPage::lockedContent() const
{
    WorkflowStateContent content;
    content.state = WorkflowState::locked();
    content.actionTitle = say("Unlock");
    content.isBusy = m_model->isAuthenticating();
    // The error of the last attempt when there is one; otherwise what the
    // collection is and is not, said before anyone relies on it.
    const std::optional<QString> error = m_model->authError();
    content.footnote = error ? *error : say("Files here aren’t encrypted on disk. Restore them before uninstalling Tallow.");
    content.footnoteIsError = error.has_value();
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

bool SecretVaultPage::showsLockedPage() const { return m_pages->currentWidget() == m_lockedState; }

bool SecretVaultPage::showsList() const
{
    return !showsLockedPage() && m_listPages->currentWidget() == m_scroll;
}

QString SecretVaultPage::shownStateTitle() const
{
    if (m_listPages->currentWidget() == m_empty) return say("No Private Files");
    if (m_listPages->currentWidget() == m_noMatch) return say("No Matches");
    return {};
}

QLineEdit* SecretVaultPage::searchField() const { return m_search->lineEdit(); }

QString SecretVaultPage::countText() const { return m_countText; }

void SecretVaultPage::setHeader(const WorkflowTopBarContent& header)
{
    m_header = header;
    m_topBarKey.clear();
    rebuildTopBar();
}

void SecretVaultPage::rebuildTopBar()
{
    const bool unlocked = m_model->isUnlocked();
    WorkflowTopBarContent content = m_header;
    content.backTitle.reset();
    content.icon = unlocked ? QStringLiteral("lock.open.fill") : QStringLiteral("lock.shield.fill");
    content.title = say("Private Collection");
    content.subtitle = unlocked ? std::optional<QString>(m_countText) : std::nullopt;
    content.isScanning = false;
    content.scanMessage.reset();
    const bool searchable = unlocked && !m_model->items().isEmpty();
    m_center->setVisible(searchable);
    m_trailing->setVisible(unlocked);
    const QString key = QStringList{content.icon, content.subtitle.value_or(QString()),
                                    content.showsSidebar ? QStringLiteral("1") : QString(),
                                    content.isFullScreen ? QStringLiteral("1") : QString()}
                            .join(u'|');
    if (m_topBar && key == m_topBarKey) return;
    m_topBarKey = key;
    // The slots outlive the bar they sit in.
    const bool searchFocused = m_search->lineEdit()->hasFocus();
    m_center->setParent(this);
    m_trailing->setParent(this);
    auto* bar = new StudioWorkflowTopBar(content, m_center, m_trailing);
    bar->setObjectName(QStringLiteral("vaultTopBar"));
    if (m_topBar) {
        m_topBar->hide();
        m_topBar->deleteLater();
    }
    m_topBar = bar;
    m_column->insertWidget(0, bar);
    m_center->setVisible(searchable);
    m_trailing->setVisible(unlocked);
    if (searchFocused) m_search->lineEdit()->setFocus();
}

QString SecretVaultPage::actionBarText() const
{
    return m_model->isProcessing() ? say("Working…") : say("Not encrypted · Restore files before uninstalling Tallow");
}

QString SecretVaultPage::restoreAllMessage(int count)
{
    return StringTable::formatted(
        QStringLiteral("All %lld files will be moved back to their original Finder locations. Do this before "
                       "uninstalling Tallow or running a cleanup app, so nothing is lost."),
        {qint64(count)});
}

QString SecretVaultPage::deleteMessage(const QString& fileName)
{
    return StringTable::formatted(
        QStringLiteral("“%@” will be permanently deleted from your Private Collection and cannot be recovered."),
        {fileName});
}

QString SecretVaultPage::countText(int count, qint64 bytes)
{
    QString text = count == 1 ? say("1 file") : StringTable::formatted(QStringLiteral("%lld files"), {qint64(count)});
    if (bytes > 0) text += QStringLiteral(" · ") + Formatters::byteCount(bytes);
    return text;
}

void SecretVaultPage::refresh()
{
    const bool unlocked = m_model->isUnlocked();
    QWidget* page = unlocked ? static_cast<QWidget*>(m_unlocked) : m_lockedState;
    if (m_pages->currentWidget() != page) {
        m_pages->setCurrentWidget(page);
        // Locking and unlocking fade the new page in.
        if (isVisible())
            StudioFadeIn::run(page, StudioAnimation::easeInOutFor(0.15, PlatformFlags::shared().reduceMotion()));
    }
    const WorkflowStateContent locked = lockedContent();
    const auto& shownLocked = m_lockedState->content();
    if (shownLocked.footnote != locked.footnote || shownLocked.isBusy != locked.isBusy) m_lockedState->setContent(locked);

    const QList<VaultItem> shown = m_model->filteredItems();
    if (!sameItems(shown, m_rowItems) || (unlocked && m_rows.isEmpty() && !shown.isEmpty())) rebuildRows(shown);
    for (VaultItemRow* row : m_rows) row->refreshState();
    const bool empty = m_model->items().isEmpty();
    if (!shown.isEmpty()) {
        m_listPages->setCurrentWidget(m_scroll);
    } else if (!m_model->searchText().isEmpty()) {
        WorkflowStateContent noMatch;
        noMatch.state = WorkflowState::empty(
            say("No Matches"), StringTable::formatted(QStringLiteral("No private files match “%@”."), {m_model->searchText()}));
        m_noMatch->setContent(noMatch);
        m_listPages->setCurrentWidget(m_noMatch);
    } else {
        m_listPages->setCurrentWidget(m_empty);
    }
    if (m_search->text() != m_model->searchText()) m_search->setText(m_model->searchText());
    qint64 bytes = 0;
    for (const VaultItem& item : shown) bytes += item.fileSize;
    m_countText = countText(int(shown.size()), bytes);
    rebuildTopBar();
    m_inspectorToggle->setPresented(m_model->showsInspector());
    m_inspectorToggle->setToolTip(m_model->showsInspector() ? say("Hide Info (⇧⌘P)") : say("Show Info (⇧⌘P)"));

    const bool busy = m_model->isProcessing();
    m_bar->setLeadingText(actionBarText());
    m_spinner->setVisible(busy);
    m_restoreAll->setEnabled(!busy && !empty);
    m_add->setEnabled(!busy);
    refreshDrawer();
}

void SecretVaultPage::rebuildRows(const QList<VaultItem>& shown)
{
    m_rowItems = shown;
    for (VaultItemRow* row : m_rows) {
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    VaultItemRow::Actions actions;
    actions.restore = [this](const VaultItem& item) { m_model->restoreItem(item); };
    actions.askDelete = [this](const VaultItem& item) {
        QMetaObject::invokeMethod(this, [this, item] { confirmDelete(item); }, Qt::QueuedConnection);
    };
    int at = 0;
    for (const VaultItem& item : shown) {
        auto* row = new VaultItemRow(*m_model, item, actions);
        m_rowColumn->insertWidget(at++, row);
        m_rows << row;
    }
}

void SecretVaultPage::refreshDrawer()
{
    const auto active = m_model->isUnlocked() && m_model->showsInspector() ? m_model->activeItem() : std::nullopt;
    const std::optional<QString> url = active ? m_model->fileURL(*active) : std::nullopt;
    const bool same = active && m_drawerItem && active->id == m_drawerItem->id &&
                      active->fileName == m_drawerItem->fileName && active->originalPath == m_drawerItem->originalPath &&
                      url == m_drawerURL;
    if (same || (!active && !m_drawer)) return;
    const bool appearing = !m_drawer;
    const bool reduce = PlatformFlags::shared().reduceMotion();
    const MotionSpec motion = StudioAnimation::panel(0.22, StudioAnimation::spring(0.22, 1.0).curve, reduce);
    if (m_drawer) {
        QPointer<QWidget> leaving = m_drawer;
        m_drawer = nullptr;
        m_inspector = nullptr;
        const auto remove = [leaving] {
            if (!leaving) return;
            leaving->hide();
            leaving->deleteLater();
        };
        // A drawer that goes away slides out by the trailing edge (fades
        // under reduce motion); another item only replaces it.
        if (!active && isVisible()) StudioFadeIn::slideOut(leaving, motion, reduce, remove);
        else remove();
    }
    m_drawerItem = active;
    m_drawerURL = url;
    if (!active) return;
    const VaultItem item = *active;
    VaultItemInspector::Actions actions;
    actions.onQuickLook = [this, item] { m_model->showInQuickLook(m_model->fileURL(item)); };
    actions.onRestore = [this, item] { m_model->restoreItem(item); };
    actions.onDelete = [this, item] {
        QMetaObject::invokeMethod(this, [this, item] { confirmDelete(item); }, Qt::QueuedConnection);
    };
    m_inspector = new VaultItemInspector(item, url, actions);
    WorkflowInspectorDrawer::Content content;
    content.title = say("Item Details");
    content.icon = QStringLiteral("lock.shield.fill");
    content.subtitle = item.fileName;
    content.onToggle = [this] {
        QMetaObject::invokeMethod(this, [this] { m_model->setShowsInspector(!m_model->showsInspector()); },
                                  Qt::QueuedConnection);
    };
    m_drawer = new WorkflowInspectorDrawer(m_defaults, content, m_inspector);
    m_drawer->setObjectName(QStringLiteral("vaultDrawer"));
    m_workspace->layout()->addWidget(m_drawer);
    // A drawer that was not there slides in from the trailing edge (fades in
    // under reduce motion); another item only replaces it.
    if (appearing && isVisible()) StudioFadeIn::slideIn(m_drawer, m_drawer->sizeHint().width(), motion, reduce);
}

void SecretVaultPage::confirmDelete()
{
    if (const auto item = m_model->activeItem()) confirmDelete(*item);
}

void SecretVaultPage::confirmDelete(const VaultItem& item)
{
    if (ask(say("Permanently Delete?"), deleteMessage(item.fileName), say("Delete"))) m_model->deleteItem(item);
}

void SecretVaultPage::confirmRestoreAll()
{
    const int count = int(m_model->items().size());
    if (count == 0 || m_model->isProcessing()) return;
    if (ask(say("Restore All Files to Finder?"), restoreAllMessage(count), say("Restore All"))) m_model->restoreAllItems();
}

void SecretVaultPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_model->screenShown();
    // Keys reach the workspace without a click.
    setFocus(Qt::OtherFocusReason);
}

void SecretVaultPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Leaving the page always locks: coming back asks again.
    if (!window()->isMinimized()) m_model->screenRemoved();
}

bool SecretVaultPage::performMenuCommand(const QString& identifier)
{
    // Move to Trash (Delete, Ctrl+Backspace) asks "Permanently Delete?" for
    // the chosen item, as the page's own keys do.
    if (identifier != QLatin1String("file.trash")) return false;
    if (m_model->isUnlocked() && m_model->activeItem()) confirmDelete();
    return true;
}

void SecretVaultPage::keyPressEvent(QKeyEvent* event)
{
    if (!m_model->isUnlocked()) return QWidget::keyPressEvent(event);
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool plain = mods == Qt::NoModifier;
    const bool listed = !m_model->filteredItems().isEmpty();
    if (plain && event->key() == Qt::Key_Down && listed) return m_model->moveSelection(1);
    if (plain && event->key() == Qt::Key_Up && listed) return m_model->moveSelection(-1);
    if (plain && event->key() == Qt::Key_Space && m_model->quickLookActiveItem()) return;
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && event->key() == Qt::Key_P)
        return m_model->setShowsInspector(!m_model->showsInspector());
    if (((event->key() == Qt::Key_Backspace && mods == Qt::ControlModifier) || (plain && event->key() == Qt::Key_Delete)) &&
        m_model->activeItem())
        return confirmDelete();
    QWidget::keyPressEvent(event);
}

void SecretVaultPage::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_model->isUnlocked() || !event->mimeData()->hasUrls()) return;
    event->acceptProposedAction();
    if (!m_isDropTarget) {
        m_isDropTarget = true;
        auto* outline = new DropOutline(m_workspace);
        outline->setObjectName(QStringLiteral("vaultDropOutline"));
        outline->setGeometry(m_workspace->rect());
        outline->show();
    }
}

void SecretVaultPage::dragLeaveEvent(QDragLeaveEvent* event)
{
    QWidget::dragLeaveEvent(event);
    m_isDropTarget = false;
    delete m_workspace->findChild<QWidget*>(QStringLiteral("vaultDropOutline"), Qt::FindDirectChildrenOnly);
}

void SecretVaultPage::dropEvent(QDropEvent* event)
{
    m_isDropTarget = false;
    delete m_workspace->findChild<QWidget*>(QStringLiteral("vaultDropOutline"), Qt::FindDirectChildrenOnly);
    if (m_model->isUnlocked() && m_model->handleDrop(event->mimeData())) event->acceptProposedAction();
}

void SecretVaultPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), color(Tokens::tokenBg()));
}
