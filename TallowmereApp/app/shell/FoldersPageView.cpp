// FoldersPageView: the folder list over AppModel, or the recovery hub.
#include "shell/FoldersPageView.h"

#include "components/StringTable.h"
#include "onboarding/PermissionAssistantController.h"
#include "shell/AppController.h"
#include "recovery/FolderDiagnosticsHubView.h"
#include "appcore/LogText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

// Stacks two pages, the folder list with its buttons and the recovery hub, and lets refresh choose
// between them. Three model signals lead to refresh, which reads the status line and the folders
// anew instead of tracking what changed, so the model stays the only source of state.
FoldersPageView::FoldersPageView(AppController& app, QWidget* parent)
    : QWidget(parent), m_app(app), m_status(new QLabel), m_folders(new QListWidget), m_pages(new QStackedWidget)
{
    setObjectName(QStringLiteral("foldersPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    m_status->setTextFormat(Qt::PlainText);
    column->addWidget(m_status);
    auto* list = new QWidget;
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    m_folders->setObjectName(QStringLiteral("chosenFolders"));
    listLayout->addWidget(m_folders, 1);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(StringTable::localized(QStringLiteral("Add Folders\u2026")));
    add->setObjectName(QStringLiteral("addFolders"));
    // window() is asked at the click, since the page may not yet sit in its final window during
    // construction.
    connect(add, &QPushButton::clicked, this, [this] { m_app.chooseAndAddFolder(window()); });
    buttons->addWidget(add);
    auto* access = new QPushButton(StringTable::localized(QStringLiteral("Folder Access\u2026")));
    access->setObjectName(QStringLiteral("folderAccess"));
    access->setToolTip(StringTable::localized(QStringLiteral("How to let Tallow read a folder it can\u2019t open")));
    connect(access, &QPushButton::clicked, this,
            [] { PermissionAssistantController::shared().show(PermissionTarget::folders); });
    buttons->addWidget(access);
    buttons->addStretch();
    listLayout->addLayout(buttons);
    m_pages->addWidget(list);
    // Added second, so it has index 1; refresh and shownPage depend on this order.
    m_pages->addWidget(new FolderDiagnosticsHubView(app.model(), app, false));
    column->addWidget(m_pages, 1);
    connect(&app.model(), &AppModel::settingsChanged, this, &FoldersPageView::refresh);
    connect(&app.model(), &AppModel::statusChanged, this, &FoldersPageView::refresh);
    connect(&app.model(), &AppModel::downloadChanged, this, &FoldersPageView::refresh);
    // The signals only announce later changes, so the first contents are filled in here.
    refresh();
}

int FoldersPageView::shownPage() const { return m_pages->currentIndex(); }

void FoldersPageView::refresh()
{
    const AppModel& model = m_app.model();
    m_status->setText(model.statusLine());
    // Deletes the old items along with any selection, so a selection lasts only until the next
    // refresh.
    m_folders->clear();
    for (const QString& root : model.settings().roots)
        m_folders->addItem(new QListWidgetItem(style()->standardIcon(QStyle::SP_DirIcon), LogText::abbreviated(root)));
    // Compares counts: with 3 folders and 2 unavailable the list stays, with 3 of 3 the hub
    // appears. Without the empty test, 0 == 0 would show the hub before any folder is chosen.
    const bool allGone =
        !model.settings().roots.isEmpty() && model.unavailableRoots().size() == model.settings().roots.size();
    m_pages->setCurrentIndex(allGone ? 1 : 0);
}
