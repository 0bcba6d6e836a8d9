// The Item menu's items, its enable rules and its two refilled submenus.
// Actions read the selection when they run, except the collection entries,
// which act on the rows captured when the menu opened.
#include "menus/ItemMenu.h"

#include "menus/MainMenuBuilder.h"
#include "Platform/DesktopBackground.h"

#include "Platform/Error.h"
#include "collections/CollectionsStore.h"
#include "components/RowFactsCache.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "panel/SearchPanelController.h"
#include "playback/FloatingReferenceController.h"
#include "previews/PreviewActions.h"
#include "previews/VaultMoveQuestion.h"
#include "studio/menus/ResultFilingMenus.h"
#include "shelf/PinnedFilesStore.h"
#include "components/FinderTagColor.h"
#include "searchstate/SearchModel.h"
#include "tags/FinderTag.h"
#include "tags/FinderTagRegistry.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QThreadPool>

using MenuItems::isPicture;
using MenuItems::title;

namespace {

const QString stageID = QStringLiteral("item.stage");
const QString pipID = QStringLiteral("item.pip");
const QString pinHomeID = QStringLiteral("item.pinHome");
const QString compareID = QStringLiteral("item.compare");
const QString cropID = QStringLiteral("item.crop");
const QString pdfCutID = QStringLiteral("item.pdfCut");
const QString brollID = QStringLiteral("item.broll");
const QString desktopID = QStringLiteral("item.desktop");
const QString vaultID = QStringLiteral("item.vault");
const QString cloakID = QStringLiteral("item.cloak");

// The file whose tags the tags submenu shows, kept on the submenu so that a
// late read of its tags can set the check marks.
constexpr const char* tagsPathProperty = "tagsPath";

QList<ResultRow> asList(const std::vector<ResultRow>& rows) { return QList<ResultRow>(rows.begin(), rows.end()); }

// Which of the menu's tags a file carries, under FinderTag::areTagsEqual.
// Among the menu's names only "Gray" falls under its gray/grey rule (the
// registry's other spellings of it are left out of the menu), so that rule is
// asked once per file tag, not once per menu item.
struct CarriedTags {
    explicit CarriedTags(QList<FileTag> tags) : tags(std::move(tags))
    {
        for (const FileTag& tag : this->tags) gray = gray || FinderTag::areTagsEqual(tag.name, QStringLiteral("Gray"));
    }
    bool has(const QString& name) const
    {
        if (gray && name == QLatin1String("Gray")) return true;
        for (const FileTag& tag : tags)
            if (QString::compare(tag.name, name, Qt::CaseInsensitive) == 0) return true;
        return false;
    }
    QList<FileTag> tags;
    bool gray = false;
};

// A tag's colour dot, or for a tag the file carries a larger dot with a
// check in it; one picture per colour and state (a menu of hundreds of tags
// is rebuilt at every opening).
QIcon tagDot(const QColor& color, bool carried)
{
    static QHash<QPair<QRgb, bool>, QIcon> made;
    const QPair<QRgb, bool> key(color.rgba(), carried);
    const auto found = made.constFind(key);
    if (found != made.constEnd()) return *found;
    QPixmap dot(32, 32);
    dot.setDevicePixelRatio(2);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    if (!carried) {
        painter.drawEllipse(QRectF(4, 4, 8, 8));
    } else {
        painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        QPen check(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(check);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF{QPointF(4.8, 8.2), QPointF(7, 10.4), QPointF(11.2, 5.8)});
    }
    painter.end();
    return *made.insert(key, QIcon(dot));
}

// A tag item's check mark and the dot that shows it.
void markTag(QAction* item, bool carried)
{
    // Choosing an item flips its check by itself; the dot follows what the
    // file carries, so it is compared with the dot last drawn.
    item->setChecked(carried);
    const QVariant drawn = item->property("tagDrawnCarried");
    if (drawn.isValid() && drawn.toBool() == carried) return;
    item->setProperty("tagDrawnCarried", carried);
    item->setIcon(tagDot(item->property("tagColor").value<QColor>(), carried));
}

// Sets the tag items' check marks from what the row facts cache knows of `path`.
void markCarriedTags(QMenu* menu, const QString& path)
{
    const CarriedTags carried(path.isEmpty() ? QList<FileTag>{} : RowFactsCache::shared().tags(path));
    for (QAction* action : menu->actions())
        if (action->isCheckable()) markTag(action, carried.has(action->data().toString()));
}

// Puts the tag on the selected file or takes it off, on a worker; a write
// that fails is reported, never dropped.
void toggleTagOnSelection(MainMenuBuilder* builder, const QString& name, int colorIndex)
{
    const std::optional<ResultRow> row = builder->selectedRow();
    if (!row) return;
    ResultFilingMenus::toggleTag(name, colorIndex, {row->url}, row->url);
}

void pinOrUnpin(MainMenuBuilder* builder)
{
    const QList<ResultRow> rows = asList(builder->resolvedSelectedRows());
    if (rows.isEmpty()) return;
    PinnedFilesStore& pins = PinnedFilesStore::shared();
    const bool unpinning = pins.areAllPinned(rows);
    const int count = unpinning ? pins.unpin(rows) : pins.pin(rows);
    PinnedFilesStore::showPinToast(!unpinning, count, ToastManager::shared());
}

void extractPages(MainMenuBuilder* builder)
{
    // While the panel is active only its own selection counts.
    if (SearchPanelController* panel = builder->activePanelController()) {
        const std::optional<ResultRow> row = panel->selectedRow();
        if (row && row->kind == FileKind::pdf) panel->setPdfCutTarget(*row);
        return;
    }
    const std::optional<ResultRow> row = builder->selectedRow();
    SearchModel* model = builder->activeSearchModel();
    if (row && row->kind == FileKind::pdf && model) model->setPdfCutTargetRow(*row);
}

void setDesktopPicture(MainMenuBuilder* builder)
{
    const std::optional<ResultRow> row = builder->selectedRow();
    if (!row || !isPicture(*row)) return;
    // The desktop's commands run on a worker; the actions report by toast
    // and go when they have.
    auto* actions = new FileMenuActions(ItemMenu::hooks().desktop, qApp);
    QObject::connect(actions, &FileMenuActions::finished, actions, &QObject::deleteLater);
    actions->setDesktopPicture(row->url);
}

// The selected files leave their folders only after the user agreed, in one
// question for all of them; the rows are those selected when the item was
// chosen.
void moveToVault(MainMenuBuilder* builder)
{
    const QList<ResultRow> rows = asList(builder->userSelectedRows());
    if (rows.isEmpty()) return;
    auto proceed = [rows] {
        auto* actions = new PreviewFileActions(ItemMenu::hooks().vault, qApp);
        QObject::connect(actions, &PreviewFileActions::finished, actions, &QObject::deleteLater);
        actions->moveToVault(rows);
    };
    if (ItemMenu::hooks().confirmVaultMove) {
        ItemMenu::hooks().confirmVaultMove(rows, proceed);
        return;
    }
    QStringList names;
    for (const ResultRow& row : rows) names << row.name;
    VaultMoveQuestion::ask(names, QApplication::activeWindow(), qApp, [proceed](bool move) {
        if (move) proceed();
    });
}

void toggleCloak(MainMenuBuilder* builder)
{
    const std::optional<ResultRow> row = builder->selectedRow();
    if (!row) return;
    PreviewFileActions actions(ItemMenu::hooks().vault);
    actions.toggleCloak(PreviewFileActions::folderOf(*row), [builder] {
        if (SearchModel* model = builder->activeSearchModel()) model->run();
    });
}

void addToNewCollection(const QList<ResultRow>& rows)
{
    CollectionsStore& store = CollectionsStore::shared();
    const ProjectCollection made = store.createCollection(say("Project Collection"));
    if (rows.isEmpty()) return;
    store.add(rows, made.id);
    ToastManager::shared().show(
        StringTable::formatted(QStringLiteral("Added %lld items to "), {qint64(rows.size())}) + made.name,
        QStringLiteral("folder.badge.plus"));
}

void addToCollection(const QList<ResultRow>& rows, const QUuid& id, const QString& name)
{
    if (rows.isEmpty()) return;
    const int added = CollectionsStore::shared().add(rows, id);
    if (added < 1)
        ToastManager::shared().show(say("Already in ") + name, QStringLiteral("bookmark.fill"));
    else
        ToastManager::shared().show(StringTable::formatted(QStringLiteral("Added %lld items to "), {qint64(added)}) + name,
                                    QStringLiteral("film.stack"));
}

// What the two submenus were last filled with. The entries are rebuilt
// only when the tags or collections changed: an opening with hundreds of
// them must stay within a frame, and an entry reads everything else
// (selection, captured rows) when it runs.
struct TagEntry {
    QString name;
    QString title;
    int colorIndex = 0;
    bool operator==(const TagEntry&) const = default;
};

class FillState : public QObject {
public:
    explicit FillState(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("itemMenuFillState")); }
    std::vector<TagEntry> tags;
    QList<FinderTagItem> registry;  // the registry's tags the entries were made from
    std::vector<std::pair<QUuid, QString>> collections;
    // The rows captured at the latest opening, shared by the collection entries.
    std::shared_ptr<QList<ResultRow>> rows = std::make_shared<QList<ResultRow>>();
};

FillState& fillState(QMenu* menu)
{
    if (auto* found = menu->findChild<QObject*>(QStringLiteral("itemMenuFillState"), Qt::FindDirectChildrenOnly))
        return *static_cast<FillState*>(found);
    return *new FillState(menu);
}

} // namespace

ItemMenu::Hooks& ItemMenu::hooks()
{
    static Hooks installed;
    return installed;
}

QMenu* ItemMenu::make(MainMenuBuilder& builder)
{
    using Command = SelectionAction::Command;
    auto* menu = new QMenu(title("Item"));
    MainMenuBuilder* b = &builder;
    // Every item the model may offer; each opening then follows its list.
    for (const SelectionAction& item : SelectionActions::barItems(SelectionHost::itemMenu, SelectionActions::everything())) {
        switch (item.command) {
        case Command::separator: menu->addSeparator(); break;
        case Command::collections: builder.projectBinsSubmenu = builder.addSubmenu(menu, item.title); break;
        case Command::tags: builder.tagsSubmenu = builder.addSubmenu(menu, item.title); break;
        case Command::stage:
            builder.addItem(
                menu, item,
                [b] {
                    if (SearchModel* model = b->activeSearchModel()) model->stageSelected();
                },
                stageID);
            break;
        case Command::floatingReference:
            builder.addItem(
                menu, item,
                [b] {
                    const std::optional<ResultRow> row = b->selectedRow();
                    if (!row) return;
                    if (hooks().showFloatingReference) hooks().showFloatingReference(*row);
                    else FloatingReferenceController::shared().show(*row);
                },
                pipID);
            break;
        case Command::pin: builder.addItem(menu, item, [b] { pinOrUnpin(b); }, pinHomeID); break;
        case Command::compare:
            builder.addItem(
                menu, item,
                [b] {
                    SearchModel* model = b->activeSearchModel();
                    if (!model || !model->canCompareSelectedRows()) return;
                    const std::vector<ResultRow> rows = model->selectedRows();
                    if (rows.size() >= 2) model->triggerCompare(rows[0], rows[1]);
                },
                compareID);
            break;
        case Command::cropSearch:
            builder.addItem(
                menu, item,
                [b] {
                    const std::optional<ResultRow> row = b->selectedRow();
                    SearchModel* model = b->activeSearchModel();
                    if (row && model) model->setCropTargetRow(*row);
                },
                cropID);
            break;
        case Command::extractPages: builder.addItem(menu, item, [b] { extractPages(b); }, pdfCutID); break;
        case Command::findBRoll:
            builder.addItem(
                menu, item,
                [b] {
                    const std::optional<ResultRow> row = b->selectedRow();
                    SearchModel* model = b->activeSearchModel();
                    if (row && row->kind == FileKind::video && model)
                        model->findSimilar(*row, QSet<FileKind>{FileKind::video}, true);
                },
                brollID);
            break;
        case Command::setDesktopPicture: builder.addItem(menu, item, [b] { setDesktopPicture(b); }, desktopID); break;
        case Command::moveToVault: builder.addItem(menu, item, [b] { moveToVault(b); }, vaultID); break;
        case Command::cloak: builder.addItem(menu, item, [b] { toggleCloak(b); }, cloakID); break;
        default: break;
        }
    }

    // A file's tags read after the submenu was filled set its check marks.
    QPointer<QMenu> tags = builder.tagsSubmenu.data();
    QObject::connect(&RowFactsCache::shared(), &RowFactsCache::factsChanged, tags.data(), [tags](const QString& path) {
        if (tags && path == tags->property(tagsPathProperty).toString()) markCarriedTags(tags, path);
    });
    return menu;
}

void ItemMenu::update(MainMenuBuilder& builder, const MenuSelectionFacts& facts)
{
    updateItems(builder, facts);
    if (builder.projectBinsSubmenu) populateBins(builder, builder.projectBinsSubmenu);
    if (builder.tagsSubmenu) populateTags(builder, builder.tagsSubmenu);
}

void ItemMenu::updateItems(MainMenuBuilder& builder, const MenuSelectionFacts& facts)
{
    QMenu* menu = builder.itemMenu;
    if (!menu) return;
    SelectionBarFacts bar;
    bar.hasSelection = facts.hasSelection;
    bar.isPicture = facts.isPicture;
    bar.isPdf = facts.isPdf;
    bar.isVideo = facts.isVideo;
    bar.canCompare = facts.canCompare;
    bar.pagesFromPdf = facts.isPdf;
    // While the panel is active only its own selection counts for page extraction.
    if (SearchPanelController* panel = builder.activePanelController()) {
        const std::optional<ResultRow> row = panel->selectedRow();
        bar.pagesFromPdf = row && row->kind == FileKind::pdf;
    }
    const QList<ResultRow> rows = asList(builder.resolvedSelectedRows());
    bar.canSetWallpaper = DesktopBackground::canSetWallpaper();
    bar.canPin = !rows.isEmpty();
    bar.allPinned = bar.canPin && PinnedFilesStore::shared().areAllPinned(rows);
    MainMenuBuilder::followItems(menu, SelectionActions::barItems(SelectionHost::itemMenu, bar));
}

void ItemMenu::populateBins(MainMenuBuilder& builder, QMenu* menu)
{
    if (!menu) return;
    FillState& state = fillState(menu);
    // The rows as the menu opened; the entries act on these.
    QList<ResultRow> rows;
    const SearchModel* model = builder.activeSearchModel();
    if (model) rows = asList(model->selectedRows());
    if (rows.isEmpty()) {
        if (const std::optional<ResultRow> row = builder.selectedRow()) rows = {*row};
    }
    *state.rows = rows;
    std::vector<std::pair<QUuid, QString>> collections;
    for (const ProjectCollection& collection : CollectionsStore::shared().collections())
        collections.emplace_back(collection.id, collection.name);
    if (!menu->isEmpty() && collections == state.collections) return;
    state.collections = collections;
    menu->clear();
    const std::shared_ptr<QList<ResultRow>> captured = state.rows;
    builder.addCommand(menu, title("New Collection…"), {}, [captured] { addToNewCollection(*captured); });
    if (collections.empty()) return;
    menu->addSeparator();
    for (const auto& [id, name] : collections) {
        // A collection's name is the user's text: never looked up, never a mnemonic.
        QAction* entry = builder.addCommand(menu, QString(), {}, [captured, id = id, name = name] {
            addToCollection(*captured, id, name);
        });
        entry->setText(StringTable::asMenuText(name));
    }
}

void ItemMenu::populateTags(MainMenuBuilder& builder, QMenu* menu)
{
    if (!menu) return;
    FillState& state = fillState(menu);
    const std::optional<ResultRow> row = builder.selectedRow();
    const QString path = row ? row->url : QString();
    menu->setProperty(tagsPathProperty, path);
    // The seven colours, then the registry's other tags in its order.
    const QList<FinderTagItem> registry = FinderTagRegistry::shared().allTags();
    std::vector<TagEntry> tags;
    if (!menu->isEmpty() && registry == state.registry) {
        tags = state.tags;
    } else {
        for (const FinderTag& tag : FinderTag::allCases())
            tags.push_back({tag.rawValue(), StringTable::localized(tag.rawValue()), tag.colorIndex()});
        for (const FinderTagItem& tag : registry) {
            // FinderTag::areTagsEqual against each colour name, with its
            // blank-trimming "grey" rule asked once (it holds for no other colour).
            bool standard = FinderTag::areTagsEqual(tag.name, QStringLiteral("Gray"));
            for (const QString& colour : FinderTag::standardNames())
                standard = standard || QString::compare(tag.name, colour, Qt::CaseInsensitive) == 0;
            if (!standard) tags.push_back({tag.name, tag.name, tag.colorIndex});
        }
    }
    state.registry = registry;
    if (menu->isEmpty() || tags != state.tags) {
        state.tags = tags;
        menu->clear();
        MainMenuBuilder* b = &builder;
        for (std::size_t i = 0; i < tags.size(); ++i) {
            if (i == FinderTag::allCases().size()) menu->addSeparator();
            const TagEntry& tag = tags[i];
            QAction* item = builder.addCommand(menu, QString(), {}, [b, name = tag.name, colorIndex = tag.colorIndex] {
                toggleTagOnSelection(b, name, colorIndex);
            });
            item->setText(StringTable::asMenuText(tag.title));
            item->setData(tag.name);
            item->setProperty("tagColor", finderTagColor(tag.name, tag.colorIndex));
            item->setCheckable(true);
        }
    }
    // The cache never touches the file here; a file not read yet shows no
    // marks until its read arrives.
    markCarriedTags(menu, path);
}
