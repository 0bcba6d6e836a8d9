// FileMenu: the items, their enable rules as the menu opens, Open Recent and
// sharing.
#include "menus/FileMenu.h"

#include "menus/MainMenuBuilder.h"

#include "Platform/StringTable.h"

#include "components/Badges.h"
#include "components/CommandKeys.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "components/Thumbnails.h"
#include "components/MailComposer.h"
#include "components/ToastManager.h"
#include "prefs/PrivacyShieldStore.h"
#include "shelf/RecentlyOpenedStore.h"
#include "shell/AppController.h"
#include "searchstate/SearchModel.h"
#include "studio/window/SearchWindowController.h"
#include "studio/window/StudioAppLink.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QPalette>
#include <QPointer>
#include <QStandardPaths>
#include <QThreadPool>

using MenuItems::Weak;
using MenuItems::key;

namespace {

using Command = SelectionAction::Command;

// The selection model's File menu items, with everything enabled: their
// titles and keys; each opening then follows the list for the selection.
const SelectionAction& modelItem(Command command)
{
    static const std::vector<SelectionAction> items =
        SelectionActions::barItems(SelectionHost::fileMenu, SelectionActions::everything());
    return *MainMenuBuilder::itemOf(items, command);
}

} // namespace

QMenu* FileMenu::make(MainMenuBuilder& builder)
{
    auto* menu = new QMenu(say("File"));
    const Weak weak(&builder);

    builder.addCommand(menu, QStringLiteral("New Search Window"), CommandKeys::key(QStringLiteral("file.newWindow")), [weak] {
        if (!weak) return;
        if (SearchWindowController* window = weak->searchWindow()) window->show(QString(), std::nullopt, std::nullopt);
    });
    builder.addItem(
        menu, modelItem(Command::open),
        [weak] {
            if (!weak) return;
            SearchModel* model = weak->activeSearchModel();
            // A row chosen in the panel opens through the window's model too.
            if (const auto row = weak->selectedRow(); model && row) model->open(*row);
        },
        QStringLiteral("file.open"));

    QMenu* recent = builder.addSubmenu(menu, QStringLiteral("Open Recent"));
    // Filled as it comes into view (menuNeedsUpdate), never at launch.
    builder.openRecentSubmenu = recent;

    QMenu* openWith = builder.addSubmenu(menu, modelItem(Command::openWith).title);
    builder.openWithSubmenu = openWith;
    builder.addItem(openWith, modelItem(Command::openInTerminal), [weak] {
        if (!weak) return;
        SearchModel* model = weak->activeSearchModel();
        if (!model) return;
        if (const auto row = weak->selectedRow()) model->openFolderInTerminal(row->url);
        else model->openCurrentFolderInTerminal();
    });
    builder.addItem(openWith, modelItem(Command::openInEditor), [weak] {
        if (!weak) return;
        SearchModel* model = weak->activeSearchModel();
        if (!model) return;
        if (const auto row = weak->selectedRow()) model->openFolderInEditor(row->url);
        else model->openCurrentFolderInEditor();
    });

    builder.addItem(
        menu, modelItem(Command::quickLook),
        [weak] {
            if (!weak) return;
            if (SearchWindowController* window = weak->searchWindow()) window->toggleQuickLook();
        },
        QStringLiteral("file.quicklook"));
    builder.addItem(
        menu, modelItem(Command::reveal),
        [weak] {
            if (!weak) return;
            if (SearchModel* model = weak->activeSearchModel()) model->revealSelectedInFinder();
        },
        QStringLiteral("file.reveal"));
    menu->addSeparator();

    builder.addCommand(menu, QStringLiteral("Add Folder to Index…"), key(Qt::CTRL | Qt::SHIFT | Qt::Key_O), [weak] {
        if (!weak) return;
        if (AppController* app = weak->app()) app->chooseAndAddFolder(nullptr);
    });
    builder.addCommand(menu, QStringLiteral("Recent Downloads"), key(Qt::CTRL | Qt::ALT | Qt::Key_L), [weak] {
        if (!weak) return;
        if (SearchModel* model = weak->activeSearchModel()) model->browseDownloads();
    });
    builder.addCommand(menu, QStringLiteral("Close Window"), key(Qt::CTRL | Qt::Key_W), [] {
        if (QWidget* window = QApplication::activeWindow()) window->close();
    });
    menu->addSeparator();

    builder.addItem(
        menu, modelItem(Command::duplicate),
        [weak] {
            if (!weak || weak->handToFullPage(QStringLiteral("file.duplicate"))) return;
            if (SearchModel* model = weak->activeSearchModel()) model->duplicateSelected();
        },
        QStringLiteral("file.duplicate"));
    builder.addItem(
        menu, modelItem(Command::rename),
        [weak] {
            if (!weak || weak->handToFullPage(QStringLiteral("file.rename"))) return;
            SearchModel* model = weak->activeSearchModel();
            if (const auto row = weak->userSelectedRow(); model && row) model->setRenameTargetRow(*row);
        },
        QStringLiteral("file.rename"));
    builder.addItem(
        menu, modelItem(Command::ocrRename),
        [weak] {
            if (!weak || weak->handToFullPage(QStringLiteral("file.ocrRename"))) return;
            SearchModel* model = weak->activeSearchModel();
            if (const auto row = weak->userSelectedRow(); model && row) model->setSmartRenameTarget(*row);
        },
        QStringLiteral("file.ocrRename"));
    QAction* trash = builder.addItem(
        menu, modelItem(Command::trash),
        [weak] {
            if (!weak || weak->handToFullPage(QStringLiteral("file.trash"))) return;
            if (SearchModel* model = weak->activeSearchModel()) model->trashSelected();
        },
        QStringLiteral("file.trash"));
    trash->setShortcuts(CommandKeys::keys(QStringLiteral("file.trash")));
    menu->addSeparator();

    QMenu* exports = builder.addSubmenu(menu, QStringLiteral("Export"));
    builder.exportSubmenu = exports;
    builder.addCommand(exports, QStringLiteral("Export Results as PDF Contact Sheet…"),
                       key(Qt::CTRL | Qt::SHIFT | Qt::Key_E), [weak] {
                           if (!weak) return;
                           SearchModel* model = weak->activeSearchModel();
                           StudioAppLink* link = weak->studioLink();
                           if (!model || !link || !model->hasResults()) return;
                           link->exportContactSheet(QStringLiteral("Tallow Studio - Asset Dossier"), model->query(),
                                                    model->currentRows());
                       });
    builder.addCommand(exports, QStringLiteral("Export Timeline Sequence (FCPXML/EDL)…"), QKeySequence(), [weak] {
        if (!weak) return;
        SearchModel* model = weak->activeSearchModel();
        if (model && !model->showingNLEExportSheet()) model->setShowingNLEExportSheet(true);
    });
    builder.addItem(
        menu, modelItem(Command::share),
        [weak] {
            if (weak) share(*weak);
        },
        QStringLiteral("file.share"));
    return menu;
}

void FileMenu::update(MainMenuBuilder& builder, const MenuSelectionFacts& facts)
{
    QMenu* menu = builder.fileMenu;
    if (!menu) return;
    SelectionBarFacts bar;
    bar.hasSelection = facts.hasSelection;
    bar.isPicture = facts.isPicture;
    bar.canShare = canShare();
    MainMenuBuilder::followItems(menu, SelectionActions::barItems(SelectionHost::fileMenu, bar));
}

QString FileMenu::recentTitle(const ResultRow& row)
{
    if (!row.isApplication()) return row.name;
    const QString suffix = QFileInfo(row.name).suffix();
    return suffix.isEmpty() ? row.name : row.name.left(row.name.size() - suffix.size() - 1);
}

void FileMenu::populateOpenRecent(MainMenuBuilder& builder, QMenu* menu)
{
    if (!menu) return;
    menu->clear();
    const std::vector<ResultRow> rows = builder.recents().visibleRows(builder.shield().isActive());
    if (rows.empty()) {
        QAction* none = menu->addAction(say("No Recent Items"));
        none->setEnabled(false);
        return;
    }
    const Weak weak(&builder);
    const QColor ink = QApplication::palette().color(QPalette::Text);
    const std::size_t shown = std::min<std::size_t>(rows.size(), recentLimit);
    for (std::size_t index = 0; index < shown; ++index) {
        const ResultRow& row = rows[index];
        // Only the thumbnails already in memory: opening the menu renders
        // nothing and reads no file.
        const QImage thumbnail = Thumbnails::shared().cached(row.url, 16, 2);
        QIcon icon = thumbnail.isNull() ? QIcon(SymbolIcons::pixmap(KindCounts::symbol(row.kind), 16, ink, 2))
                                        : QIcon(QPixmap::fromImage(thumbnail));
        QAction* item = menu->addAction(icon, recentTitle(row));
        QObject::connect(item, &QAction::triggered, &builder, [weak, row] {
            if (!weak) return;
            if (SearchModel* model = weak->activeSearchModel()) model->open(row);
        });
    }
    menu->addSeparator();
    QAction* clear = menu->addAction(say("Clear Menu"));
    QObject::connect(clear, &QAction::triggered, &builder, [weak] {
        if (!weak) return;
        weak->recents().clearAll();
        if (SearchModel* model = weak->activeSearchModel()) model->loadRecent(false, true);
    });
}

bool FileMenu::canShare() { return MailComposer::isAvailable(); }

void FileMenu::share(MainMenuBuilder& builder)
{
    // Only the browsing window's selection: a row chosen in the panel is
    // not shared from here.
    SearchModel* model = builder.activeSearchModel();
    if (!model) return;
    const auto row = model->selectedRow();
    if (!row) return;
    const std::vector<ResultRow> selected = model->selectedRows();
    QStringList paths;
    if (selected.size() < 2) paths << row->url;
    else
        for (const ResultRow& each : selected) paths << each.url;
    MailComposer::send(paths);
}
