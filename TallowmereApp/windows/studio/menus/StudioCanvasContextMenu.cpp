// StudioCanvasContextMenu: the background menu's items and actions.
#include "studio/menus/StudioCanvasContextMenu.h"

#include "appcore/GuiThread.h"
#include "components/StringTable.h"
#include "components/StudioViewMode.h"
#include "components/ToastManager.h"
#include "files/FileOperationManager.h"
#include "index/SafeSpecManager.h"
#include "search/ItemGrouping.h"
#include "searchstate/SearchModel.h"
#include "searchstate/StudioEnums.h"
#include "searchstate/StudioNavigationRules.h"
#include "studio/window/StudioWindowContext.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QThreadPool>

#include <array>

namespace StudioCanvasContextMenu {
namespace {

// How long a pasted name stays the application's own write for the watchers.
constexpr double pasteSuppressionSeconds = 30;

// One item per choice; only the current one carries a check mark (the
// others are not checkable, so no empty boxes stand beside them). Choosing
// the current one changes nothing.
template <typename Value, typename Choices, typename Title, typename Apply>
void addChoices(QMenu* menu, const Choices& choices, Value current, Title title, Apply apply)
{
    for (const Value value : choices) {
        QAction* action = menu->addAction(title(value));
        action->setCheckable(value == current);
        action->setChecked(value == current);
        QObject::connect(action, &QAction::triggered, menu, [apply, value, current] {
            if (value != current) apply(value);
        });
    }
}

} // namespace

QStringList clipboardFiles(const QMimeData* data)
{
    if (!data || !data->hasUrls()) return {};
    QStringList files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile() || url.toLocalFile().isEmpty()) return {};
        files << QDir::cleanPath(url.toLocalFile());
    }
    return files;
}

std::optional<QString> pasteFolder(const SearchModel& search)
{
    const std::optional<QString> folder = search.effectiveSearchFolder();
    // The applications section lists desktop entries; its stand-in folder is
    // no place to drop files into.
    if (folder && search.navSection().kind() == StudioNavSection::Kind::applications &&
        *folder == StudioNavigationRules::applicationsFolder)
        return std::nullopt;
    return folder;
}

std::optional<int> copyInto(const QStringList& files, const QString& folder)
{
    if (!QFileInfo(folder).isDir()) return std::nullopt;
    QStringList destinations;
    for (const QString& file : files) destinations << QDir(folder).filePath(QFileInfo(file).fileName());
    SafeSpecManager::shared().suppress(destinations, pasteSuppressionSeconds);
    int copied = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        try {
            FileOperationManager::copyItem(files[i], destinations[i]);
            ++copied;
        } catch (const std::exception&) {
            // A taken name or an unreadable item is skipped; the count says how many went.
        }
    }
    if (copied > 0) FileOperationManager::announceChangedFolders({destinations.first()});
    return copied;
}

void pasteFiles(StudioWindowContext& context, const QStringList& files, const Services& services)
{
    ToastManager* toasts = services.toasts ? services.toasts : &ToastManager::shared();
    const std::optional<QString> folder = pasteFolder(context.search);
    const auto askForFolder = [toasts] {
        toasts->show(say(QStringLiteral("Select a folder location to paste files")), QStringLiteral("folder"));
    };
    if (!folder) {
        askForFolder();
        if (services.pasted) services.pasted(0);
        return;
    }
    QPointer<SearchModel> search(&context.search);
    QPointer<ToastManager> toastGuard(toasts);
    const auto pasted = services.pasted;
    QThreadPool* pool = services.pool ? services.pool : QThreadPool::globalInstance();
    const QString target = *folder;
    pool->start([search, toastGuard, pasted, files, target] {
        const std::optional<int> copied = copyInto(files, target);
        GuiThread::post([search, toastGuard, pasted, copied] {
            if (toastGuard && !copied) {
                toastGuard->show(say(QStringLiteral("Select a folder location to paste files")), QStringLiteral("folder"));
            } else if (toastGuard && *copied > 0) {
                toastGuard->show(StringTable::formatted(QStringLiteral("Pasted %lld items"), {qint64(*copied)}),
                                 QStringLiteral("doc.on.clipboard"));
                if (search) {
                    // The copies are the application's own writes, which the
                    // watchers pass over: the feed is read again without its cache.
                    search->clearFeedCache();
                    search->loadRecent(false, false);
                }
            }
            if (pasted) pasted(copied.value_or(0));
        });
    });
}

QMenu* build(StudioWindowContext& context, QWidget* parent)
{
    return build(context, parent, Services{});
}

QMenu* build(StudioWindowContext& context, QWidget* parent, const Services& services)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("studioCanvasContextMenu"));
    SearchModel& search = context.search;
    QPointer<SearchModel> model(&search);

    QAction* newFolder = menu->addAction(say(QStringLiteral("New Folder (⇧⌘N)")));
    QObject::connect(newFolder, &QAction::triggered, menu, [model] {
        if (model) model->createNewFolder(say(QStringLiteral("Untitled Folder")));
    });

    // The files are read now: the paste copies what was on the clipboard
    // when the menu opened, whatever happens to the clipboard meanwhile.
    const QMimeData* data = services.clipboard ? services.clipboard() : QGuiApplication::clipboard()->mimeData();
    const QStringList files = clipboardFiles(data);
    QAction* paste = menu->addAction(say(QStringLiteral("Paste Item (⌘V)")));
    paste->setEnabled(!files.isEmpty());
    StudioWindowContext* windowContext = &context;
    QObject::connect(paste, &QAction::triggered, menu, [model, windowContext, files, services] {
        if (model) pasteFiles(*windowContext, files, services);
    });
    menu->addSeparator();

    QMenu* view = menu->addMenu(say(QStringLiteral("View")));
    addChoices<StudioViewMode>(
        view, std::array{StudioViewMode::grid, StudioViewMode::list, StudioViewMode::columns, StudioViewMode::gallery},
        search.viewMode(), [](StudioViewMode mode) { return say(StudioViewModes::rawValue(mode)); },
        [model](StudioViewMode mode) { if (model) model->setViewMode(mode); });

    QMenu* sort = menu->addMenu(say(QStringLiteral("Sort By")));
    addChoices<StudioSortOrder>(
        sort, StudioSortOrders::all, search.sortOrder(),
        [](StudioSortOrder order) { return say(StudioSortOrders::rawValue(order)); },
        [model](StudioSortOrder order) { if (model) model->setSortOrder(order); });

    QMenu* group = menu->addMenu(say(QStringLiteral("Group By")));
    addChoices<ItemGroupMode>(
        group, allItemGroupModes, search.groupMode(), [](ItemGroupMode mode) { return say(toText(mode)); },
        [model](ItemGroupMode mode) { if (model) model->setGroupMode(mode); });
    menu->addSeparator();

    QAction* selectAll = menu->addAction(say(QStringLiteral("Select All (⌘A)")));
    QObject::connect(selectAll, &QAction::triggered, menu, [model] { if (model) model->selectAll(); });
    return menu;
}

} // namespace StudioCanvasContextMenu
