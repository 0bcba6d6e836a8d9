// The duplicate cleaner page's questions and keys: the window-modal
// confirmations before copies go or become clones, and the keys the page
// takes over from the window's commands while it has the keyboard.
#include "workflows/duplicates/DuplicateCleanerView.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "components/StudioInspectorButtons.h"
#include "components/StudioWorkflowTopBar.h"
#include "components/SegmentedPicker.h"
#include "components/ElidedLabel.h"
#include "collections/DrawerHairline.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"
#include "components/StudioFadeIn.h"
#include "workflows/duplicates/DuplicatePalette.h"
#include "workflows/duplicates/DuplicateCleanerStates.h"
#include "workflows/duplicates/DuplicateComparisonCard.h"
#include "workflows/duplicates/DuplicateContactSheet.h"
#include "workflows/duplicates/DuplicateFilterPopover.h"
#include "duplicates/DuplicateMediaKind.h"
#include "workflows/duplicates/DuplicatePreviewLoader.h"
#include "workflows/duplicates/DuplicateQueueColumn.h"
#include "duplicates/DuplicateTriageHelper.h"
#include "workflows/kit/WorkflowCanvas.h"
#include "workflows/kit/WorkflowActionBar.h"
#include "components/WorkflowMoreMenu.h"
#include "workflows/kit/WorkflowPrimaryButton.h"
#include "workflows/kit/WorkflowStateView.h"
#include "workflows/kit/WorkflowToolbarButton.h"
#include "workflows/kit/WorkflowUndoButton.h"

#include "Platform/AppPaths.h"
#include "appcore/AppLog.h"
#include "appcore/DebugLogSwitches.h"
#include "files/AppWorkspace.h"
#include "components/FileManagerReveal.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "previews/QuickLookCoordinator.h"

#include <QHBoxLayout>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QThreadPool>
#include <QMenu>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

using StringTable::formatted;
using StringTable::localized;

namespace {
// The question's headline in bold over its message: desktops draw no title
// bar text on a window-modal question, so the title alone would be lost.
void headlineInBody(QMessageBox* box) {
    const QString message = box->text();
    box->setText(QStringLiteral("<b>%1</b>").arg(box->windowTitle().toHtmlEscaped()));
    box->setTextFormat(Qt::RichText);
    box->setInformativeText(message);
}
} // namespace

void DuplicateCleanerView::confirmCleanAll() {
    const auto& snapshot = m_model->derived();
    const qint64 count = snapshot.visibleExactFilesToCleanCount;
    if (count == 0 || m_model->isOperating()) return;
    auto* box = new QMessageBox(QMessageBox::Warning,
                                count == 1 ? localized(QStringLiteral("Move 1 Identical Copy to Trash?"))
                                           : formatted(QStringLiteral("Move %lld Identical Copies to Trash?"), {count}),
                                formatted(QStringLiteral("Frees %@ when you empty Trash. Only 100% identical extra copies are "
                                                         "moved. Look-alike photos stay untouched so you can review them "
                                                         "yourself. You can undo this anytime."),
                                          {Formatters::byteCount(snapshot.visibleExactReclaimable)}),
                                QMessageBox::NoButton, this);
    QPushButton* move = box->addButton(count == 1 ? localized(QStringLiteral("Move 1 File to Trash"))
                                                  : formatted(QStringLiteral("Move %lld Files to Trash"), {count}),
                                       QMessageBox::DestructiveRole);
    // Return keeps the files: trashing takes a deliberate click.
    box->setDefaultButton(box->addButton(localized(QStringLiteral("Cancel")), QMessageBox::RejectRole));
    headlineInBody(box);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_confirm = box;
    connect(box, &QMessageBox::finished, this, [this, box, move] {
        if (box->clickedButton() == move) m_model->cleanAllExactDuplicates();
        setFocus(Qt::OtherFocusReason);
    });
    box->open();
}

void DuplicateCleanerView::confirmClone(std::optional<DuplicateGroup> group) {
    if (m_model->isOperating()) return;
    auto* box = new QMessageBox(QMessageBox::Question, localized(QStringLiteral("Save Space Without Deleting Files?")),
                                localized(QStringLiteral("Keeps all file names and locations on your Mac while merging "
                                                         "identical data on APFS drives so they only take up space "
                                                         "once. Files stay completely independent if edited later.")),
                                QMessageBox::NoButton, this);
    QPushButton* share = box->addButton(localized(QStringLiteral("Share Disk Space (APFS Clones)")),
                                        QMessageBox::AcceptRole);
    // Return changes nothing on disk: sharing space takes a deliberate click.
    box->setDefaultButton(box->addButton(localized(QStringLiteral("Cancel")), QMessageBox::RejectRole));
    headlineInBody(box);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_confirm = box;
    connect(box, &QMessageBox::finished, this, [this, box, share, group] {
        if (box->clickedButton() == share) {
            if (group) m_model->consolidateGroupWithClones(*group);
            else m_model->consolidateExactWithClones();
        }
        setFocus(Qt::OtherFocusReason);
    });
    box->open();
}

bool DuplicateCleanerView::performMenuCommand(const QString& identifier) {
    if (hasBlockingModal()) return true;
    if (identifier == QLatin1String("edit.undo")) {
        m_model->undoLastAction();
        return true;
    }
    // The item is the action bar's Move to Trash: the extra copies of the
    // chosen group, the keeper stays.
    if (identifier == QLatin1String("file.trash")) {
        if (m_model->phase() == DuplicateCleanerModel::Phase::workspace && m_trash->isVisible() && m_trash->isEnabled())
            m_model->trashSelected();
        return true;
    }
    return false;
}

bool DuplicateCleanerView::event(QEvent* event) {
    // The page's keys win over the window's shortcuts while it has focus.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier &&
            (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
             key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace)) {
            event->accept();
            return true;
        }
        // Move to Trash is the page's own while it is up, not the window's
        // File command. Ctrl+Z is Edit ▸ Undo's, which undoes the page's
        // newest entry wherever the focus is.
        if (key->modifiers() == Qt::ControlModifier &&
            (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)) {
            event->accept();
            return true;
        }
        // Copy and reveal act on the focused copy while a group is chosen.
        const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (key->modifiers() == Qt::ControlModifier && (key->key() == Qt::Key_C || isReturn) && !hasBlockingModal() &&
            m_model->selectedGroup()) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void DuplicateCleanerView::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Escape never waits: it closes the comparison, then the preview
    // window, and only then leaves the page.
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        if (m_compare && m_compare->isVisible()) m_compare->close();
        else if (QuickLookCoordinator::shared().isVisible()) QuickLookCoordinator::shared().closePanel();
        else if (m_callbacks.onClose) m_callbacks.onClose();
        return;
    }
    // A confirmation, the comparison or the popover owns the keyboard while it is up.
    if (hasBlockingModal()) return QWidget::keyPressEvent(event);
    const std::optional<DuplicateGroup> selected = m_model->selectedGroup();
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (modifiers == Qt::ControlModifier && isReturn) {
        if (!selected) return QWidget::keyPressEvent(event);
        FileManagerReveal::show({m_model->focusedFile(*selected).path});
        return;
    }
    if (modifiers == Qt::ControlModifier && event->key() == Qt::Key_C) {
        if (!selected) return QWidget::keyPressEvent(event);
        copyPath(m_model->focusedFile(*selected).path);
        return;
    }
    if (modifiers == Qt::NoModifier && event->key() == Qt::Key_Space) {
        if (!selected) return QWidget::keyPressEvent(event);
        QuickLookCoordinator::shared().toggle(m_model->focusedFile(*selected).path, std::nullopt);
        return;
    }
    if (modifiers == Qt::NoModifier && isReturn) {
        if (!selected) return QWidget::keyPressEvent(event);
        // Opening starts a program: off the GUI thread.
        const QString path = m_model->focusedFile(*selected).path;
        QThreadPool::globalInstance()->start([path] { AppWorkspace::system().openPlainly(path); });
        return;
    }
    if (modifiers == Qt::ControlModifier && event->key() == Qt::Key_R) {
        m_model->startScan();
        return;
    }
    if (modifiers == Qt::ControlModifier && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)) {
        if (m_model->phase() == DuplicateCleanerModel::Phase::workspace && m_trash->isVisible() && m_trash->isEnabled())
            m_model->trashSelected();
        return;
    }
    if (modifiers != Qt::NoModifier) return QWidget::keyPressEvent(event);
    const std::optional<DuplicateGroup> group = m_model->selectedGroup();
    switch (event->key()) {
    case Qt::Key_Up: m_model->moveSelection(-1); return;
    case Qt::Key_Down: m_model->moveSelection(1); return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (!group) return;
        const std::vector<DuplicateItem> ordered = m_model->orderedFiles(*group);
        const DuplicateItem focused = m_model->focusedFile(*group);
        int index = 0;
        for (int i = 0; i < int(ordered.size()); ++i)
            if (ordered[std::size_t(i)].id == focused.id) index = i;
        index = std::clamp(index + (event->key() == Qt::Key_Left ? -1 : 1), 0, int(ordered.size()) - 1);
        m_model->focusFile(ordered[std::size_t(index)].id);
        return;
    }
    // A bare Delete or Backspace trashes nothing here: the extra copies of a
    // group go by Ctrl+Backspace, the action bar's key, alone.
    case Qt::Key_Delete:
    case Qt::Key_Backspace: return;
    default: break;
    }
    QWidget::keyPressEvent(event);
}
