// AddFoldersController: starting a choice, the sheet and applying it.
#include "shell/AddFoldersController.h"

#include "index/FolderSelection.h"
#include "onboarding/OnboardingState.h"
#include "shell/AppController.h"
#include "appcore/AppLog.h"
#include "shell/ChooserText.h"
#include "shell/CodeFolders.h"
#include "shell/FolderList.h"
#include "appcore/LogText.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Runs one choice of folders from its start to the saved settings, for the main index or, with
// m_code set, for code search. begin() builds the choices and either opens the sheet or, when
// there is nothing to list, the folder picker first. The sheet's buttons lead to add(), which
// applies the result and then calls end(), or straight to end(). m_choices marks a choice in
// progress, from before the picker opens until end() or a cancelled first picker clears it.
QString tr(const char* text) {
    // The class is no QObject and so has no tr() of its own; translations are looked up under the
    // context "AddFolders".
    return QCoreApplication::translate("AddFolders", text);
}

} // namespace

AddFoldersController::AddFoldersController(AppController& app, bool code) : m_app(app), m_code(code) {}

// Deletes an open sheet at once instead of later: members are destroyed after this body, so
// m_choices still outlives the rows that refer to it. A sheet already ended is no longer in
// m_sheet and is left to its deleteLater().
AddFoldersController::~AddFoldersController() {
    if (m_sheet) delete m_sheet.data();
}

QStringList AddFoldersController::mainCandidates() {
    return OnboardingState::candidates();
}

void AddFoldersController::begin(QWidget* window) {
    // A second call during a choice does nothing, even while the first picker is still open.
    if (m_choices) return;
    const AppSettings& settings = m_app.model().settings();
    const FolderSelection selection({}, m_code ? settings.codeExcluded : settings.excludedFolders,
                                    m_code ? settings.codeRoots : settings.roots);
    // Code candidates are derived from the main search roots, not from the code folders already
    // chosen.
    const QStringList candidates = m_code ? CodeFolders::candidates(settings.roots) : mainCandidates();
    QStringList rows;
    // Candidates already searched get no row: with three candidates and one of them searched, two
    // rows remain.
    for (const QString& candidate : candidates)
        if (!selection.isSearched(candidate)) rows << candidate;
    // estimateRunner is handed over here, so one set after begin() has no effect on this choice.
    m_choices = std::make_unique<FolderChoices>(rows, selection, m_code ? QStringList() : settings.excludedTypes, m_code,
                                                estimateRunner);
    // With no rows the sheet would open empty, so the picker comes first. Offscreen runs skip it,
    // as pickFolders() may answer them with an empty list, which would end the choice before a
    // sheet exists.
    if (rows.isEmpty() && !AppController::offscreen()) {
        m_app.pickFolders(window, tr("Add"), [this, window](const QStringList& picked) {
            if (picked.isEmpty()) {
                // Cancelling must clear the choices, or the check at the top of begin() would turn
                // away every later call.
                m_choices.reset();
                return;
            }
            m_choices->add(picked, true);
            present(window);
        });
        return;
    }
    present(window);
}

// Needs m_choices to exist, as the rows and the connections are made from it.
void AddFoldersController::present(QWidget* window) {
    auto* dialog = new QDialog(window);
    dialog->setObjectName(m_code ? QStringLiteral("addCodeFoldersSheet") : QStringLiteral("addFoldersSheet"));
    dialog->setWindowTitle(m_code ? tr("Code Folders") : tr("Add Folders"));
    // The title bar carries no close button, which leaves Add, Cancel and Escape as the ways out.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setFixedSize(600, 540);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QWidget;
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(28, 24, 28, 12);
    topLayout->setSpacing(16);
    auto* title = new QLabel(m_code ? tr("Search your code") : tr("Add folders to search"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* subtitle = new QLabel(
        m_code ? tr("Pick the folders that hold your projects; open one to pick among its repos. Tallow reads each once, then "
                    "what changes. Code is searched on its own: type code: in Tallow Bar.")
               : tr("Tallow reads a new folder once, then keeps up with what changes in it. Open a folder to pick some of "
                    "its subfolders."));
    subtitle->setWordWrap(true);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(4);
    heading->addWidget(title);
    heading->addWidget(subtitle);
    topLayout->addLayout(heading);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(8);
    contentLayout->addWidget(new FolderList(*m_choices, tr("Choose Another Folder\u2026"), [this] { pick(); }));
    if (m_code) {
        contentLayout->addWidget(infoNote(
            tr("Code search reads source files, notebooks and a repo's own docs. It skips what git ignores, "
               "vendored and generated code, data files, and anything that looks like a key or a password.")));
    }
    // Keeps the rows together at the top when they are shorter than the scroll area.
    contentLayout->addStretch();
    scroll->setWidget(content);
    topLayout->addWidget(scroll, 1);
    column->addWidget(top, 1);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);

    auto* bar = new QWidget;
    bar->setFixedHeight(60);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(20, 0, 20, 0);
    barLayout->setSpacing(12);
    auto* summary = new QLabel;
    summary->setTextFormat(Qt::PlainText);
    barLayout->addWidget(summary);
    barLayout->addStretch();
    auto* cancel = new QPushButton(tr("Cancel"));
    cancel->setShortcut(Qt::Key_Escape);
    QObject::connect(cancel, &QPushButton::clicked, dialog, [this] { end(); });
    barLayout->addWidget(cancel);
    auto* add = new QPushButton(tr("Add"));
    add->setDefault(true);
    // The local button hides the method of the same name, hence this->add().
    QObject::connect(add, &QPushButton::clicked, dialog, [this] { this->add(); });
    barLayout->addWidget(add);
    column->addWidget(bar);

    m_sheet = dialog;
    m_summary = summary;
    m_addButton = add;
    // Connected before the estimates start, so that no change they report is missed. The dialog is
    // the context object, so the connection ends with it.
    QObject::connect(m_choices.get(), &FolderChoices::changed, dialog, [this] { refreshSummary(); });
    QObject::connect(dialog, &QDialog::rejected, dialog, [this] { end(); });
    // Works only once m_summary is set above; it gives the first text and the Add button's first
    // state.
    refreshSummary();
    m_choices->startEstimates();
    AppLog::shared().write(QStringLiteral("add folders: %1 to choose from").arg(m_choices->rows().size()));
    // Offscreen the sheet is complete and reachable through sheet(), but never shown.
    if (AppController::offscreen()) return;
    // Blocks only the window it belongs to; without a visible one the sheet stays non-modal.
    if (window && window->isVisible()) dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void AddFoldersController::refreshSummary() {
    if (!m_choices || !m_summary) return;
    m_summary->setText(ChooserText::summary(*m_choices));
    if (m_addButton) m_addButton->setEnabled(m_choices->changesSomething());
}

void AddFoldersController::pick() {
    // Cancelling this picker leaves the sheet as it was. The choices are checked when the answer
    // comes, since the choice may have ended by then.
    m_app.pickFolders(m_sheet, tr("Add"), [this](const QStringList& picked) {
        if (!picked.isEmpty() && m_choices) m_choices->add(picked, true);
    });
}

// The sheet's rows refer to the choices until the sheet is deleted, which
// happens later (it may be inside one of its own signals now): the choices
// go with the sheet, as its last child, after every row.
void AddFoldersController::end() {
    if (m_choices) m_choices->stopEstimates();
    if (m_sheet) {
        QDialog* sheet = m_sheet.data();
        // Cleared before hide(), so that a nested or repeated end() finds no sheet to close twice.
        m_sheet = nullptr;
        if (m_choices) m_choices.release()->setParent(sheet);
        sheet->hide();
        sheet->deleteLater();
    }
    // Matters only when no sheet took the choices over; otherwise the pointer is already empty.
    m_choices.reset();
}

void AddFoldersController::add() {
    if (!m_choices) return;
    const QStringList roots = m_choices->roots();
    const QStringList skipped = m_choices->skipped();
    QString line = (m_code ? QStringLiteral("add code folders: ") : QStringLiteral("add folders: ")) + LogText::list(roots);
    if (!skipped.isEmpty()) line += QStringLiteral(" minus ") + LogText::list(skipped);
    AppLog::shared().write(line);
    // Both calls replace the saved folder lists rather than extend them. The nullopt keeps the
    // excluded file types as they are.
    if (m_code) m_app.applyCodeFolders(roots, skipped);
    else m_app.applyFolders(roots, skipped, std::nullopt);
    end();
    // Runs after end(), so the callback finds choices() and sheet() null and may begin a new
    // choice.
    if (onAdded) onAdded();
}
