// The entries of the preview's "More Actions" menu and the menu made of them.
//
// Sheet entries (tools, Add to Collection, Rename, Move to Folder and, in the
// compact form, File Info) show once their sheet is registered.
#include "previews/MoreActionsMenu.h"

#include "appcore/DebugLogSwitches.h"
#include "appcore/AppLog.h"
#include "appcore/AppSettings.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "files/CodeEditor.h"
#include "files/ContextualFileActionResolver.h"
#include "playback/FloatingReferenceController.h"
#include "files/FileContextMenu.h"
#include "files/FileMenuActions.h"
#include "files/SelectionActionMenu.h"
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

using Item = SelectionAction;
using Command = SelectionAction::Command;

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
    SelectionFacts model;
    model.applications = facts.applications;
    model.defaultApplication = facts.defaultApplication;
    model.clickedIsStaged = facts.staged;
    model.allPinned = facts.pinned;
    model.folderIsCloaked = facts.folderCloaked;
    // The seven colours; the preview offers no other tags.
    for (const FinderTag& tag : FinderTag::allCases())
        model.tags.push_back({tag.rawValue(), StringTable::localized(tag.rawValue()), tag.colorIndex(), true,
                              facts.setTags.contains(int(tag.value()))});
    model.preview.compact = facts.compact;
    model.preview.canOpenInEditor = facts.canOpenInEditor;
    model.preview.resolvedFolder = facts.resolvedFolder;
    model.preview.sheets = facts.sheets;
    for (const PreviewActions::Tool& tool : PreviewActions::tools(row.kind, row.url))
        model.preview.tools.push_back({tool.title, tool.symbol, PreviewActions::toText(tool.sheet)});
    return SelectionActions::items(SelectionHost::previewMore, ContextualFileActionResolver(row, {}), model);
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

// What an entry does when chosen: the bar's and the stores' actions.
void perform(PreviewActions& bar, const ResultRow& row, const Item& item, const Services& services)
{
    PreviewFileActions& files = bar.fileActions();
    switch (item.command) {
    case Command::quickLook: QuickLookCoordinator::shared().show(row); break;
    case Command::copy: bar.copyFile(); break;
    case Command::copyFilePath: files.copyPath(row); break;
    case Command::matchedText: files.copyMatchedText(row); break;
    case Command::quoteWithCitation: files.copyQuoteWithCitation(row); break;
    case Command::openWithApplication:
        if (item.application) bar.menuActions().openWith(*item.application, {row.url});
        break;
    case Command::openInEditor: openInEditor(PreviewFileActions::folderOf(row), services); break;
    case Command::openInTerminal: bar.menuActions().openInTerminal(PreviewFileActions::folderOf(row), true); break;
    case Command::tool:
    case Command::chooseCollection:
    case Command::rename:
    case Command::moveToFolder:
        if (!item.sheet.isEmpty()) bar.setActiveSheet(PreviewActions::sheetFromText(item.sheet));
        break;
    case Command::getInfo:
        if (bar.compact()) bar.setActiveSheet(PreviewActions::ActiveSheet::fileInfo);
        else bar.toggleFileInfo();
        break;
    case Command::stage: toggleStaging(row, services); break;
    case Command::floatingReference:
        if (services.pinToScreen) services.pinToScreen(row);
        else FloatingReferenceController::shared().show(row);
        break;
    case Command::pin: togglePin(row, services); break;
    case Command::copyStillFrame: PreviewMediaTools::start()->copyStillFrame(row); break;
    case Command::copyAnimatedGIF: PreviewMediaTools::start()->copyAnimatedGIF(row); break;
    case Command::findBRoll: bar.findMatchingBRoll(); break;
    case Command::subjectCutout: PreviewMediaTools::start()->copySubjectCutout(row); break;
    case Command::copyImagePixels: PreviewMediaTools::start()->copyImagePixels(row); break;
    case Command::universalPNG: PreviewMediaTools::start()->copyUniversalPNG(row); break;
    case Command::setDesktopPicture: PreviewMediaTools::start()->setDesktopPicture(row); break;
    case Command::tableTSV: files.extractTable(row, true, bar.currentPage()); break;
    case Command::tableMarkdown: files.extractTable(row, false, bar.currentPage()); break;
    case Command::tag:
        if (const auto tag = FinderTag::fromRawValue(item.tagName)) files.toggleTag(row, *tag);
        break;
    case Command::duplicate: files.duplicate(row); break;
    case Command::compress: files.compress(row); break;
    case Command::cloak: files.toggleCloak(PreviewFileActions::folderOf(row), bar.callbacks().onPrivacyCloakChanged); break;
    case Command::moveToVault: bar.setShowingVaultConfirm(true); break;
    case Command::trash: files.trashFile(row, bar.callbacks().onTrash); break;
    default: break;
    }
}

} // namespace

QMenu* build(PreviewActions& bar, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    QPointer<PreviewActions> target(&bar);
    const ResultRow row = bar.row();
    SelectionActionMenu::fill(*menu, items(row, factsFor(row, bar.compact(), bar.fileActions().shield())),
                              [target, row, services = defaultServices()](const Item& item) {
                                  if (target) perform(*target, row, item, services);
                              });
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
    auto seenTool = std::make_shared<QString>();
    auto seen = std::make_shared<QString>();
    QObject::connect(timer, &QTimer::timeout, &bar, [&bar, last, lastTool, seenTool, seen] {
        // The bar's first tool (Cut Clip for recordings), in screen coordinates,
        // and its More Actions button, each once it has come to rest: while
        // the window slides its preview pane in, they move under the pointer,
        // and a place taken then is not where a click lands. So a place is
        // written only when two looks in a row (the pane's motion redraws far
        // more often) find it unchanged.
        const QList<PreviewActions::Tool> tools = PreviewActions::tools(bar.row().kind, bar.row().url);
        if (!tools.isEmpty())
            for (QWidget* child : bar.findChildren<QWidget*>()) {
                if (child->accessibleName() != tools.front().title.chopped(1) || !child->isVisible()) continue;
                const QPoint centre = child->mapToGlobal(child->rect().center());
                const QString line = QStringLiteral("debug: studio preview tool: %1@%2,%3")
                                         .arg(tools.front().title.chopped(1)).arg(centre.x()).arg(centre.y());
                if (line == *seenTool && line != *lastTool) {
                    AppLog::shared().write(line);
                    *lastTool = line;
                }
                *seenTool = line;
                break;
            }
        const QString name = say("More Actions");
        for (QWidget* child : bar.findChildren<QWidget*>()) {
            if (child->accessibleName() != name || !child->isVisible()) continue;
            const QPoint centre = child->mapTo(child->window(), child->rect().center());
            const QString line = QStringLiteral("debug: studio preview more: %1@%2,%3").arg(bar.row().name).arg(centre.x()).arg(centre.y());
            if (line == *seen && line != *last) {
                AppLog::shared().write(line);
                *last = line;
            }
            *seen = line;
            return;
        }
    });
    timer->start(200);
}

} // namespace MoreActionsMenu
