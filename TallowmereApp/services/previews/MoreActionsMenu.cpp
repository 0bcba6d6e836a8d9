// The entries of the preview's "More Actions" menu and the menu made of them.
//
// Sheet entries (tools, Add to Collection, Rename, Move to Folder and, in the
// compact form, File Info) show once their sheet is registered.
#include "previews/MoreActionsMenu.h"

#include "appcore/DebugLogSwitches.h"
#include "appcore/AppLog.h"
#include "appcore/AppSettings.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "components/ToastManager.h"
#include "files/CodeEditor.h"
#include "files/ContextualFileActionResolver.h"
#include "playback/FloatingReferenceController.h"
#include "files/FileContextMenu.h"
#include "files/FileMenuActions.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/PreviewActions.h"
#include "previews/PreviewFileActions.h"
#include "previews/PreviewMediaTools.h"
#include "previews/PreviewSheets.h"
#include "previews/QuickLookCoordinator.h"
#include "shelf/PinnedFilesStore.h"
#include "shelf/StagingShelfStore.h"
#include "tags/FinderTag.h"
#include "Platform/DesktopBackground.h"

#include <QFileInfo>
#include <QThreadPool>
#include <QTimer>
#include <memory>
#include <QMenu>
#include <QPointer>

namespace {

using Item = MoreActionsItem;
using A = MoreActionsItem::Action;

QString say(const char* key) { return StringTable::localized(QString::fromUtf8(key)); }

Item entry(A action, const char* title, const char* symbol, bool destructive = false)
{
    Item item;
    item.action = action;
    item.title = say(title);
    item.symbol = QString::fromUtf8(symbol);
    item.destructive = destructive;
    return item;
}

Item separator() { return Item{}; }

const QStringList& sheetNames()
{
    static const QStringList names{QStringLiteral("export"),    QStringLiteral("collection"),
                                   QStringLiteral("crop"),      QStringLiteral("smartRename"),
                                   QStringLiteral("pdfCut"),    QStringLiteral("rename"),
                                   QStringLiteral("moveToFolder"), QStringLiteral("fileInfo")};
    return names;
}

} // namespace

namespace MoreActionsMenu {

Services& defaultServices()
{
    static Services services;
    return services;
}

namespace {

StagingShelfStore& staging(const Services& services)
{
    return services.staging ? *services.staging : StagingShelfStore::shared();
}

PinnedFilesStore& pins(const Services& services) { return services.pins ? *services.pins : PinnedFilesStore::shared(); }

ToastManager& toasts(const Services& services) { return services.toasts ? *services.toasts : ToastManager::shared(); }

} // namespace

Facts factsFor(const ResultRow& row, bool compact, const PrivacyShieldStore& shield, const Services& services)
{
    Facts facts;
    facts.compact = compact;
    facts.staged = staging(services).isStaged(row);
    facts.pinned = pins(services).areAllPinned(QList<ResultRow>{row});
    const ContextualFileActionResolver resolver(row, {});
    facts.canOpenInEditor = resolver.canOpenInEditor();
    facts.resolvedFolder = resolver.isFolder();
    facts.folderCloaked = shield.isCloaked(PreviewFileActions::folderOf(row));
    for (const FinderTag& tag : FinderTag::allCases())
        if (FinderTag::hasTag(tag.rawValue(), row.url)) facts.setTags.insert(int(tag.value()));
    if (!row.isFolder && !row.isApplication()) {
        const FileMenuFacts menuFacts = FileContextMenu::factsFor(row.url, row.url);
        facts.applications = menuFacts.applications;
        facts.defaultApplication = menuFacts.defaultApplication;
    }
    for (const QString& sheet : sheetNames())
        if (PreviewSheets::has(sheet)) facts.sheets.insert(sheet);
    return facts;
}

std::vector<Item> items(const ResultRow& row, const Facts& facts)
{
    std::vector<Item> list;
    const bool folder = row.isFolder;
    const bool application = row.isApplication();
    auto sheetEntry = [&](A action, const char* title, const char* symbol, const QString& sheet) {
        if (!facts.sheets.contains(sheet)) return;
        Item item = entry(action, title, symbol);
        item.sheet = sheet;
        list.push_back(item);
    };

    list.push_back(entry(A::quickLook, "Quick Look", "eye"));
    list.push_back(entry(A::copy, "Copy", "doc.on.doc"));
    list.push_back(entry(A::copyPath, "Copy Path", "link"));
    if (row.excerpt && !row.excerpt->isEmpty()) list.push_back(entry(A::copyMatchedText, "Copy Matched Text", "doc.on.clipboard"));
    const ContextualFileActionResolver resolver(row, {});
    if (resolver.hasTextExcerptOrCitation()) list.push_back(entry(A::copyQuote, "Copy Quote with Citation", "quote.opening"));
    if (!folder && !application && !facts.applications.isEmpty()) {
        Item openWith = entry(A::openWith, "Open With", "");
        // The desktop's default application first, then the others by name.
        QList<MimeApplications::Application> apps = facts.applications;
        if (facts.defaultApplication) {
            apps.removeAll(*facts.defaultApplication);
            apps.prepend(*facts.defaultApplication);
        }
        for (const auto& app : apps) {
            Item one;
            one.action = A::openWithApplication;
            one.title = app.name;
            one.application = app;
            openWith.submenu.push_back(one);
        }
        list.push_back(openWith);
    }
    if (facts.canOpenInEditor)
        list.push_back(entry(A::openInEditor, "Open in Code Editor", "chevron.left.forwardslash.chevron.right"));
    if (facts.resolvedFolder || resolver.isCode()) list.push_back(entry(A::openInTerminal, "Open in Terminal", "terminal"));

    // The file's own group.
    std::vector<Item> group;
    if (PreviewActions::tools(row.kind, row.url).size() > 0 || row.kind == FileKind::screenshot ||
        row.kind == FileKind::image || row.kind == FileKind::pdf || row.kind == FileKind::video) {
        for (const PreviewActions::Tool& tool : PreviewActions::tools(row.kind, row.url)) {
            const QString sheet = PreviewActions::toText(tool.sheet);
            if (!facts.sheets.contains(sheet)) continue;
            Item item;
            item.action = A::tool;
            item.title = tool.title;
            item.symbol = tool.symbol;
            item.sheet = sheet;
            group.push_back(item);
        }
        if (row.kind == FileKind::video) {
            group.push_back(entry(A::copyStillFrame, "Copy Still Frame at Playhead (⇧⌘C)", "camera.viewfinder"));
            group.push_back(entry(A::copyAnimatedGIF, "Copy as Animated GIF", "tv"));
            group.push_back(entry(A::findMatchingBRoll, "Find Matching B-Roll…", "film.stack"));
        }
        if (row.kind == FileKind::screenshot || row.kind == FileKind::image) {
            group.push_back(entry(A::copyCutout, "Copy Subject Cutout (⌥⌘B)", "person.crop.rectangle.badge.plus"));
            group.push_back(entry(A::copyImagePixels, "Copy Image Pixels", "photo.on.rectangle"));
            group.push_back(entry(A::copyUniversalPNG, "Copy as Universal PNG", "doc.badge.arrow.up"));
            if (DesktopBackground::canSetWallpaper())
                group.push_back(entry(A::setDesktopPicture, "Set as Desktop Picture", "display"));
        }
        if (row.kind == FileKind::screenshot || row.kind == FileKind::image || row.kind == FileKind::pdf) {
            Item table = entry(A::extractTable, "Extract Structured Table", "tablecells");
            table.submenu.push_back(entry(A::copyTableTSV, "Copy as TSV (Excel / Numbers)", "tablecells"));
            table.submenu.push_back(entry(A::copyTableMarkdown, "Copy as Markdown (GitHub / Notion)", "doc.plaintext"));
            group.push_back(table);
        }
    }
    if (!group.empty()) {
        list.push_back(separator());
        list.insert(list.end(), group.begin(), group.end());
    }

    list.push_back(separator());
    if (!facts.compact) list.push_back(entry(A::fileInfo, "File Info & Specs (⌘I)", "info.circle"));
    else sheetEntry(A::fileInfo, "File Info & Specs (⌘I)", "info.circle", QStringLiteral("fileInfo"));
    list.push_back(facts.staged ? entry(A::stage, "Remove from Staging Shelf (⌥D)", "tray.and.arrow.up")
                                : entry(A::stage, "Stage for Handoff (⌥D)", "tray.and.arrow.down"));
    sheetEntry(A::addToCollection, "Add to Collection…", "rectangle.stack", QStringLiteral("collection"));
    if (!folder && !application) list.push_back(entry(A::pinToScreen, "Pin to Screen (PiP)", "rectangle.on.rectangle"));
    list.push_back(facts.pinned ? entry(A::pinToHome, "Unpin from Home", "pin.slash")
                                : entry(A::pinToHome, "Pin to Home", "pin"));

    list.push_back(separator());
    Item tags = entry(A::tags, "Tags", "tag");
    for (const FinderTag& tag : FinderTag::allCases()) {
        Item one;
        one.action = A::tag;
        one.title = StringTable::localized(tag.rawValue());
        one.tagCase = int(tag.value());
        if (facts.setTags.contains(one.tagCase)) one.symbol = QStringLiteral("checkmark");
        tags.submenu.push_back(one);
    }
    list.push_back(tags);
    sheetEntry(A::rename, "Rename…", "pencil", QStringLiteral("rename"));
    list.push_back(entry(A::duplicate, "Duplicate", "plus.square.on.square"));
    if (const auto title = resolver.compressTitle()) {
        Item compress = entry(A::compress, "", "archivebox");
        compress.title = *title;
        list.push_back(compress);
    }
    sheetEntry(A::moveToFolder, "Move to Folder…", "folder.badge.gearshape", QStringLiteral("moveToFolder"));
    list.push_back(facts.folderCloaked ? entry(A::cloak, "Uncloak Folder from Privacy Shield", "eye")
                                       : entry(A::cloak, "Cloak Folder in Privacy Shield", "eye.slash"));

    list.push_back(separator());
    if (!folder && !application) list.push_back(entry(A::moveToVault, "Move to Private Collection…", "lock.shield", true));
    list.push_back(entry(A::trash, "Move to Trash", "trash", true));
    return list;
}

namespace {

void toggleStaging(const ResultRow& row, const Services& services)
{
    StagingShelfStore& shelf = staging(services);
    const bool wasStaged = shelf.isStaged(row);
    if (wasStaged) shelf.unstage(row);
    else shelf.stage(row);
    if (wasStaged) toasts(services).show(say("Removed from handoff"), QStringLiteral("tray"));
    else toasts(services).show(say("Staged for handoff (⌥D)"), QStringLiteral("tray.and.arrow.down.fill"));
}

void togglePin(const ResultRow& row, const Services& services)
{
    PinnedFilesStore& store = pins(services);
    const QList<ResultRow> rows{row};
    if (store.areAllPinned(rows)) PinnedFilesStore::showPinToast(false, store.unpin(rows), toasts(services));
    else PinnedFilesStore::showPinToast(true, store.pin(rows), toasts(services));
}

void openInEditor(const QString& folder, const Services& services)
{
    // Finding the editor reads desktop entries and opening starts a process.
    const auto opener = services.openInEditor;
    const std::optional<QString> editorID = AppSettings::defaults().text(QStringLiteral("codeEditor"));
    QThreadPool::globalInstance()->start([opener, editorID, folder] {
        if (opener) opener(folder);
        else CodeEditor::chosen(editorID).openFolder(folder);
    });
}

void fill(QMenu* menu, const std::vector<Item>& list, PreviewActions& bar)
{
    QPointer<PreviewActions> target(&bar);
    const ResultRow row = bar.row();
    // Menus follow the application's palette, so their symbols take its text colour.
    const QColor ink = menu->palette().color(QPalette::Text);
    for (const Item& item : list) {
        if (item.action == A::separator) {
            menu->addSeparator();
            continue;
        }
        const QIcon icon = item.symbol.isEmpty() ? QIcon() : QIcon(SymbolIcons::pixmap(item.symbol, 16, ink, menu->devicePixelRatioF()));
        if (!item.submenu.empty()) {
            QMenu* sub = menu->addMenu(icon, StringTable::asMenuText(item.title));
            fill(sub, item.submenu, bar);
            continue;
        }
        QAction* action = menu->addAction(icon, StringTable::asMenuText(item.title));
        action->setIconVisibleInMenu(!item.symbol.isEmpty());
        if (item.destructive) action->setProperty("destructive", true);
        QObject::connect(action, &QAction::triggered, menu, [target, item, row, services = defaultServices()] {
            if (!target) return;
            PreviewActions& bar = *target;
            PreviewFileActions& files = bar.fileActions();
            switch (item.action) {
            case A::quickLook: QuickLookCoordinator::shared().show(row); break;
            case A::copy: bar.copyFile(); break;
            case A::copyPath: files.copyPath(row); break;
            case A::copyMatchedText: files.copyMatchedText(row); break;
            case A::copyQuote: files.copyQuoteWithCitation(row); break;
            case A::openWithApplication:
                if (item.application) bar.menuActions().openWith(*item.application, {row.url});
                break;
            case A::openInEditor: openInEditor(PreviewFileActions::folderOf(row), services); break;
            case A::openInTerminal: bar.menuActions().openInTerminal(PreviewFileActions::folderOf(row), true); break;
            case A::tool:
            case A::addToCollection:
            case A::rename:
            case A::moveToFolder:
                if (item.sheet) bar.setActiveSheet(PreviewActions::sheetFromText(*item.sheet));
                break;
            case A::fileInfo:
                if (bar.compact()) bar.setActiveSheet(PreviewActions::ActiveSheet::fileInfo);
                else bar.toggleFileInfo();
                break;
            case A::stage: toggleStaging(row, services); break;
            case A::pinToScreen:
                if (services.pinToScreen) services.pinToScreen(row);
                else FloatingReferenceController::shared().show(row);
                break;
            case A::pinToHome: togglePin(row, services); break;
            case A::copyStillFrame: PreviewMediaTools::start()->copyStillFrame(row); break;
            case A::copyAnimatedGIF: PreviewMediaTools::start()->copyAnimatedGIF(row); break;
            case A::findMatchingBRoll: bar.findMatchingBRoll(); break;
            case A::copyCutout: PreviewMediaTools::start()->copySubjectCutout(row); break;
            case A::copyImagePixels: PreviewMediaTools::start()->copyImagePixels(row); break;
            case A::copyUniversalPNG: PreviewMediaTools::start()->copyUniversalPNG(row); break;
            case A::setDesktopPicture: PreviewMediaTools::start()->setDesktopPicture(row); break;
            case A::copyTableTSV: files.extractTable(row, true, bar.currentPage()); break;
            case A::copyTableMarkdown: files.extractTable(row, false, bar.currentPage()); break;
            case A::tag:
                files.toggleTag(row, FinderTag::allCases().at(std::size_t(item.tagCase)));
                break;
            case A::duplicate: files.duplicate(row); break;
            case A::compress: files.compress(row); break;
            case A::cloak: files.toggleCloak(PreviewFileActions::folderOf(row), bar.callbacks().onPrivacyCloakChanged); break;
            case A::moveToVault: bar.setShowingVaultConfirm(true); break;
            case A::trash: files.trashFile(row, bar.callbacks().onTrash); break;
            default: break;
            }
        });
    }
}

} // namespace

QMenu* build(PreviewActions& bar, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    fill(menu, items(bar.row(), factsFor(bar.row(), bar.compact(), bar.fileActions().shield())), bar);
    if (DebugLogSwitches::studioRows()) {
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
            QTimer::singleShot(100, menu, [menu] {
                QStringList places;
                for (QAction* action : menu->actions()) {
                    if (action->isSeparator()) continue;
                    const QPoint centre = menu->mapToGlobal(menu->actionGeometry(action).center());
                    const QString title = action->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
                    places << QStringLiteral("%1@%2,%3").arg(title).arg(centre.x()).arg(centre.y());
                }
                AppLog::shared().write(QStringLiteral("debug: more actions: ") + places.join(QStringLiteral("; ")));
            });
        });
    }
    return menu;
}

void logPlaces(PreviewActions& bar)
{
    if (!DebugLogSwitches::studioRows()) return;
    auto* timer = new QTimer(&bar);
    auto last = std::make_shared<QString>();
    auto lastTool = std::make_shared<QString>();
    QObject::connect(timer, &QTimer::timeout, &bar, [&bar, last, lastTool] {
        // The bar's first tool (Cut Clip for recordings), in screen coordinates.
        const QList<PreviewActions::Tool> tools = PreviewActions::tools(bar.row().kind, bar.row().url);
        if (!tools.isEmpty())
            for (QWidget* child : bar.findChildren<QWidget*>()) {
                if (child->accessibleName() != tools.front().title.chopped(1) || !child->isVisible()) continue;
                const QPoint centre = child->mapToGlobal(child->rect().center());
                const QString line = QStringLiteral("debug: studio preview tool: %1@%2,%3")
                                         .arg(tools.front().title.chopped(1)).arg(centre.x()).arg(centre.y());
                if (line != *lastTool) AppLog::shared().write(line);
                *lastTool = line;
                break;
            }
        const QString name = say("More Actions");
        for (QWidget* child : bar.findChildren<QWidget*>()) {
            if (child->accessibleName() != name || !child->isVisible()) continue;
            const QPoint centre = child->mapTo(child->window(), child->rect().center());
            const QString line = QStringLiteral("debug: studio preview more: %1@%2,%3").arg(bar.row().name).arg(centre.x()).arg(centre.y());
            if (line != *last) AppLog::shared().write(line);
            *last = line;
            return;
        }
    });
    timer->start(200);
}

} // namespace MoreActionsMenu
