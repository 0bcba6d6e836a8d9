// The actions' titles, keys and symbols, and each host's items, their order and conditions.
#include "files/SelectionActions.h"

#include "components/StringTable.h"
#include "files/OpenWithMenu.h"
#include "Platform/PathText.h"
#include "tags/FinderTag.h"
#include "Platform/DesktopBackground.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace SelectionActions {
namespace {

using Item = SelectionAction;
using Command = SelectionAction::Command;

Item item(Command command, const QString& title, const char* shortcut = "")
{
    Item made;
    made.command = command;
    made.title = title;
    made.shortcut = QString::fromUtf8(shortcut);
    return made;
}

// The commands whose title, key and symbol are the same wherever they show.
struct Spec {
    Command command;
    const char* title;
    const char* key;
    const char* symbol;
};
constexpr Spec catalog[] = {
    {Command::openWith, "Open With", "", ""},
    {Command::openInTerminal, "Open in Terminal", "Ctrl+T", ""},
    {Command::openInEditor, "Open in Code Editor", "Ctrl+E", ""},
    {Command::reveal, "Reveal in Finder", "Ctrl+Return", ""},
    {Command::duplicate, "", "Ctrl+D", ""},
    {Command::copyAs, "Copy As", "", ""},
    {Command::copyFilePath, "File Path", "", ""},
    {Command::setDesktopPicture, "Set Desktop Picture", "", ""},
    {Command::share, "Share…", "", "square.and.arrow.up"},
};

// The catalog's item for `command` (its title from the string table), or
// one titled `title` when the catalog gives none.
Item entry(Command command, const QString& title = {})
{
    for (const Spec& spec : catalog)
        if (spec.command == command) {
            Item made = item(command, title.isEmpty() ? say(spec.title) : title, spec.key);
            made.symbol = QString::fromUtf8(spec.symbol);
            return made;
        }
    return item(command, title);
}

// "Pin to Home" or "Unpin from Home", with its symbol.
Item pinItem(bool allPinned)
{
    Item pin = item(Command::pin, allPinned ? say("Unpin from Home") : say("Pin to Home"));
    pin.symbol = allPinned ? QStringLiteral("pin.slash") : QStringLiteral("pin");
    return pin;
}

// In the panel a folder, or a file whose extension is a code file's, opens
// a terminal (the panel judges by name; it has no indexed kind at hand).
bool opensTerminal(const ContextualFileActionResolver& set)
{
    static const QStringList code{"swift", "ts",   "js",  "jsx", "tsx",  "py",   "rs",   "go",
                                  "c",     "cpp",  "h",   "hpp", "java", "kt",   "rb",   "php",
                                  "html",  "css",  "json", "yaml", "yml", "sh",  "zsh",  "sql"};
    return set.isFolder() || set.isCode() || code.contains(PathText::extensionOf(set.primaryRow().url).toLower());
}

Item separator() { return Item{}; }

Item submenu(Command command, const QString& title, std::vector<Item> items)
{
    Item made = item(command, title);
    made.submenu = std::move(items);
    return made;
}

std::vector<Item> openSection(const ContextualFileActionResolver& set)
{
    const ResultRow& row = set.primaryRow();
    std::vector<Item> out;
    out.push_back(item(Command::open, set.openTitle(), "Return"));
    // An application's desktop entry has no contents to show, so it has no
    // "Show Package Contents"; it opens with nothing else either.
    if (!row.isApplication() && !set.isFolder()) out.push_back(entry(Command::openWith));
    if (set.isFolder() || row.kind == FileKind::code) out.push_back(entry(Command::openInTerminal));
    if (set.canOpenInEditor()) out.push_back(entry(Command::openInEditor));
    out.push_back(entry(Command::reveal));
    out.push_back(item(Command::quickLook, set.quickLookTitle()));
    return out;
}

bool hasFindSection(const ContextualFileActionResolver& set)
{
    return set.canFindVisuallySimilar() || (set.isSingle() && set.primaryRow().kind == FileKind::video) ||
           set.canCropSearch() || set.count() == 2;
}

std::vector<Item> findSection(const ContextualFileActionResolver& set)
{
    std::vector<Item> out;
    if (set.canFindVisuallySimilar()) out.push_back(item(Command::findSimilar, say("Find Visually Similar"), "Ctrl+S"));
    if (set.isSingle() && set.primaryRow().kind == FileKind::video)
        out.push_back(item(Command::findBRoll, say("Find Matching B-Roll Scenes")));
    if (set.canCropSearch()) out.push_back(item(Command::cropSearch, say("Crop & Search Visual Area…")));
    if (set.count() == 2) out.push_back(item(Command::compare, say("Compare 2 Selected Files"), "Ctrl+Alt+D"));
    return out;
}

std::vector<Item> fileSection(const ContextualFileActionResolver& set)
{
    std::vector<Item> out;
    out.push_back(item(Command::getInfo, say("Get Info"), "Ctrl+I"));
    if (set.isSingle()) out.push_back(item(Command::rename, say("Rename…"), "F2"));
    out.push_back(entry(Command::duplicate, set.duplicateTitle()));
    if (const auto title = set.compressTitle()) out.push_back(item(Command::compress, *title));
    out.push_back(item(Command::moveToFolder, say("Move to Folder…"), "Alt+M"));
    if (!set.isSingle()) out.push_back(item(Command::newFolderWithSelection, set.newFolderTitle()));
    return out;
}

bool offersPictureTools(const ContextualFileActionResolver& set)
{
    return set.isSingle() && set.isImage() && !set.isFolder();
}

std::vector<Item> copyAsContent(const ContextualFileActionResolver& set)
{
    std::vector<Item> out;
    out.push_back(entry(Command::copyFilePath));
    std::vector<Item> styles;
    for (PathFormatStyle style : {PathFormatStyle::posix, PathFormatStyle::tilde, PathFormatStyle::shellEscaped,
                                  PathFormatStyle::markdown, PathFormatStyle::fileURL}) {
        Item entry = item(Command::formattedPathStyle, PathFormatter::label(style));
        entry.style = style;
        styles.push_back(entry);
    }
    out.push_back(submenu(Command::formattedPath, say("Formatted Path"), std::move(styles)));
    if (set.hasTextExcerptOrCitation()) {
        out.push_back(separator());
        out.push_back(item(Command::quoteWithCitation, say("Quote with Citation"), "Ctrl+Shift+C"));
        out.push_back(item(Command::matchedText, say("Matched Text"), "Alt+C"));
    }
    if (offersPictureTools(set)) {
        out.push_back(separator());
        out.push_back(item(Command::subjectCutout, say("Subject Cutout"), "Ctrl+Alt+B"));
        out.push_back(item(Command::universalPNG, say("Universal PNG")));
    }
    if (set.canExtractTable()) {
        out.push_back(separator());
        out.push_back(item(Command::tableTSV, say("Table as TSV (Numbers, Excel)")));
        out.push_back(item(Command::tableMarkdown, say("Table as Markdown")));
    }
    return out;
}

std::vector<Item> copySection(const ContextualFileActionResolver& set)
{
    std::vector<Item> out;
    out.push_back(item(Command::copy, set.copyTitle(), "Ctrl+C"));
    Item copyAs = entry(Command::copyAs);
    copyAs.submenu = copyAsContent(set);
    out.push_back(copyAs);
    out.push_back(entry(Command::share));
    return out;
}

std::vector<Item> tagsContent(const SelectionFacts& facts)
{
    std::vector<Item> out;
    bool customStarted = false;
    for (const SelectionTag& tag : facts.tags) {
        if (!tag.standard && !customStarted) {
            customStarted = true;
            if (!out.empty()) out.push_back(separator());
        }
        Item entry = item(Command::tag, tag.title);
        entry.tagName = tag.name;
        entry.tagColorIndex = tag.colorIndex;
        entry.checked = tag.checked;
        out.push_back(entry);
    }
    return out;
}

std::vector<Item> collectionContent(const SelectionFacts& facts)
{
    std::vector<Item> out;
    if (facts.collections.empty()) {
        out.push_back(item(Command::newCollection, say("New Collection…")));
        return out;
    }
    for (const SelectionCollection& collection : facts.collections) {
        Item entry = item(Command::addToCollection, collection.name);
        entry.collectionID = collection.id;
        out.push_back(entry);
    }
    return out;
}

std::vector<Item> moreContent(const ContextualFileActionResolver& set, const SelectionFacts& facts)
{
    std::vector<Item> out;
    if (set.canSmartRename()) out.push_back(item(Command::smartRename, say("Smart OCR Rename…")));
    if (set.isSingle() && set.primaryRow().kind == FileKind::pdf)
        out.push_back(item(Command::pdfCut, say("Extract or Split PDF…")));
    if (offersPictureTools(set) && DesktopBackground::canSetWallpaper()) out.push_back(entry(Command::setDesktopPicture));
    if (set.isSingle()) out.push_back(item(Command::floatingReference, say("Pin to Floating PiP"), "Ctrl+P"));
    out.push_back(separator());
    out.push_back(item(Command::cloak, facts.folderIsCloaked ? say("Uncloak Folder from Privacy Shield")
                                                             : say("Cloak Folder in Privacy Shield")));
    return out;
}

std::vector<Item> organizeSection(const ContextualFileActionResolver& set, const SelectionFacts& facts)
{
    std::vector<Item> out;
    out.push_back(submenu(Command::tags, say("Tags"), tagsContent(facts)));
    out.push_back(submenu(Command::collections, say("Add to Collection"), collectionContent(facts)));
    out.push_back(pinItem(facts.allPinned));
    // Several rows are always staged together, so their title says so
    // whatever the clicked row's own state.
    const bool removes = set.isSingle() && facts.clickedIsStaged;
    out.push_back(item(Command::stage, removes ? say("Remove from Staging Shelf") : say("Stage for Handoff"), "Alt+D"));
    out.push_back(submenu(Command::more, say("More"), moreContent(set, facts)));
    return out;
}

void append(std::vector<Item>& to, std::vector<Item> section)
{
    for (Item& entry : section) to.push_back(std::move(entry));
    to.push_back(separator());
}

// The panel's file context menu: opening, showing, archiving, the picture
// tools, copying, sharing, pinning and the Trash, in its own order.
std::vector<Item> panelItems(const ContextualFileActionResolver& set, const SelectionFacts& facts)
{
    std::vector<Item> out;
    out.push_back(item(Command::open, facts.openTitle.isEmpty() ? set.openTitle() : facts.openTitle));
    if (!facts.applications.isEmpty()) {
        Item openWith = entry(Command::openWith);
        // The same order and default mark as the browsing window's Open With menu.
        for (const MimeApplications::Application& application : OpenWithMenu::sorted(facts.applications)) {
            const bool isDefault = OpenWithMenu::isDefault(application, facts.defaultApplication);
            Item one = item(Command::openWithApplication,
                            isDefault ? application.name + say(" (default)") : application.name);
            one.application = application;
            openWith.submenu.push_back(one);
        }
        out.push_back(openWith);
    }
    // The panel has no key table of its own for these: no keys printed.
    auto bare = [](Item made) {
        made.shortcut.clear();
        return made;
    };
    if (opensTerminal(set)) out.push_back(bare(entry(Command::openInTerminal)));
    if (set.canOpenInEditor()) out.push_back(bare(entry(Command::openInEditor)));
    out.push_back(separator());
    out.push_back(bare(entry(Command::reveal)));
    out.push_back(item(Command::quickLook, say("Quick Look")));
    out.push_back(separator());
    if (const auto title = set.compressTitle()) out.push_back(item(Command::compress, *title));
    out.push_back(entry(Command::duplicate, set.duplicateTitle()));
    const bool similar = set.canFindVisuallySimilar();
    const bool desktopPicture = offersPictureTools(set) && DesktopBackground::canSetWallpaper();
    if (similar || desktopPicture) out.push_back(separator());
    if (similar) out.push_back(item(Command::findSimilar, say("Search Similar in Tallow")));
    if (desktopPicture) out.push_back(entry(Command::setDesktopPicture));
    out.push_back(separator());
    out.push_back(item(Command::copy, set.copyTitle()));
    Item copyAs = entry(Command::copyAs);
    copyAs.submenu.push_back(entry(Command::copyFilePath));
    if (offersPictureTools(set)) copyAs.submenu.push_back(item(Command::subjectCutout, say("Transparent Subject Cutout")));
    out.push_back(copyAs);
    out.push_back(separator());
    out.push_back(entry(Command::share, say("Share / AirDrop…")));
    out.push_back(separator());
    out.push_back(pinItem(facts.allPinned));
    out.push_back(separator());
    // The panel's key map trashes with Ctrl+Backspace; Delete edits its field.
    out.push_back(item(Command::trash, set.trashTitle(), "Ctrl+Backspace"));
    return out;
}

// An item whose title and symbol are the preview's own (its Part texts
// carry their keys in the title).
Item shown(Command command, const char* title, const char* symbol, Item::Role role = Item::Role::normal)
{
    Item made = item(command, say(title));
    made.symbol = QString::fromUtf8(symbol);
    made.role = role;
    return made;
}

// The preview's "More Actions" menu: look and copy; open with; the file's
// own tools; information and collections; tags and file changes; the
// private collection and the Trash. Items that open a sheet show only when
// someone presents it; an application is a desktop entry here, so it has
// no "Show Package Contents".
std::vector<Item> previewItems(const ContextualFileActionResolver& set, const SelectionFacts& facts)
{
    const SelectionPreviewFacts& preview = facts.preview;
    const ResultRow& row = set.primaryRow();
    const bool folder = row.isFolder;
    const bool application = row.isApplication();
    std::vector<Item> out;
    auto sheetItem = [&](std::vector<Item>& to, Command command, const char* title, const char* symbol,
                         const QString& sheet) {
        if (!preview.sheets.contains(sheet)) return;
        Item made = shown(command, title, symbol);
        made.sheet = sheet;
        to.push_back(made);
    };

    out.push_back(shown(Command::quickLook, "Quick Look", "eye"));
    out.push_back(shown(Command::copy, "Copy", "doc.on.doc"));
    out.push_back(shown(Command::copyFilePath, "Copy Path", "link"));
    if (row.excerpt && !row.excerpt->isEmpty()) out.push_back(shown(Command::matchedText, "Copy Matched Text", "doc.on.clipboard"));
    if (set.hasTextExcerptOrCitation())
        out.push_back(shown(Command::quoteWithCitation, "Copy Quote with Citation", "quote.opening"));
    if (!folder && !application && !facts.applications.isEmpty()) {
        Item openWith = entry(Command::openWith);
        // The desktop's default application first, then the others in the desktop's order.
        QList<MimeApplications::Application> applications = facts.applications;
        if (facts.defaultApplication) {
            applications.removeAll(*facts.defaultApplication);
            applications.prepend(*facts.defaultApplication);
        }
        for (const MimeApplications::Application& application : applications) {
            Item one = item(Command::openWithApplication, application.name);
            one.application = application;
            openWith.submenu.push_back(one);
        }
        out.push_back(openWith);
    }
    if (preview.canOpenInEditor)
        out.push_back(shown(Command::openInEditor, "Open in Code Editor", "chevron.left.forwardslash.chevron.right"));
    if (preview.resolvedFolder || set.isCode()) out.push_back(shown(Command::openInTerminal, "Open in Terminal", "terminal"));

    // The file's own group.
    std::vector<Item> group;
    for (const SelectionTool& tool : preview.tools) {
        if (!preview.sheets.contains(tool.sheet)) continue;
        Item made = item(Command::tool, tool.title);
        made.symbol = tool.symbol;
        made.sheet = tool.sheet;
        group.push_back(made);
    }
    const bool picture = row.kind == FileKind::screenshot || row.kind == FileKind::image;
    if (row.kind == FileKind::video) {
        group.push_back(shown(Command::copyStillFrame, "Copy Still Frame at Playhead (⇧⌘C)", "camera.viewfinder"));
        group.push_back(shown(Command::copyAnimatedGIF, "Copy as Animated GIF", "tv"));
        group.push_back(shown(Command::findBRoll, "Find Matching B-Roll…", "film.stack"));
    }
    if (picture) {
        group.push_back(shown(Command::subjectCutout, "Copy Subject Cutout (⌥⌘B)", "person.crop.rectangle.badge.plus"));
        group.push_back(shown(Command::copyImagePixels, "Copy Image Pixels", "photo.on.rectangle"));
        group.push_back(shown(Command::universalPNG, "Copy as Universal PNG", "doc.badge.arrow.up"));
        if (DesktopBackground::canSetWallpaper())
            group.push_back(shown(Command::setDesktopPicture, "Set as Desktop Picture", "display"));
    }
    if (picture || row.kind == FileKind::pdf) {
        Item table = shown(Command::extractTable, "Extract Structured Table", "tablecells");
        table.submenu.push_back(shown(Command::tableTSV, "Copy as TSV (Excel / Numbers)", "tablecells"));
        table.submenu.push_back(shown(Command::tableMarkdown, "Copy as Markdown (GitHub / Notion)", "doc.plaintext"));
        group.push_back(table);
    }
    if (!group.empty()) {
        out.push_back(separator());
        for (Item& made : group) out.push_back(std::move(made));
    }

    out.push_back(separator());
    // In the browsing window the information drawer needs no sheet.
    if (!preview.compact) out.push_back(shown(Command::getInfo, "File Info & Specs (⌘I)", "info.circle"));
    else sheetItem(out, Command::getInfo, "File Info & Specs (⌘I)", "info.circle", QStringLiteral("fileInfo"));
    out.push_back(facts.clickedIsStaged ? shown(Command::stage, "Remove from Staging Shelf (⌥D)", "tray.and.arrow.up")
                                        : shown(Command::stage, "Stage for Handoff (⌥D)", "tray.and.arrow.down"));
    sheetItem(out, Command::chooseCollection, "Add to Collection…", "rectangle.stack", QStringLiteral("collection"));
    if (!folder && !application)
        out.push_back(shown(Command::floatingReference, "Pin to Screen (PiP)", "rectangle.on.rectangle"));
    out.push_back(pinItem(facts.allPinned));

    out.push_back(separator());
    Item tags = submenu(Command::tags, say("Tags"), tagsContent(facts));
    tags.symbol = QStringLiteral("tag");
    out.push_back(tags);
    sheetItem(out, Command::rename, "Rename…", "pencil", QStringLiteral("rename"));
    out.push_back(shown(Command::duplicate, "Duplicate", "plus.square.on.square"));
    if (const auto title = set.compressTitle()) {
        Item compress = item(Command::compress, *title);
        compress.symbol = QStringLiteral("archivebox");
        out.push_back(compress);
    }
    sheetItem(out, Command::moveToFolder, "Move to Folder…", "folder.badge.gearshape", QStringLiteral("moveToFolder"));
    out.push_back(facts.folderIsCloaked ? shown(Command::cloak, "Uncloak Folder from Privacy Shield", "eye")
                                        : shown(Command::cloak, "Cloak Folder in Privacy Shield", "eye.slash"));

    out.push_back(separator());
    if (!folder && !application)
        out.push_back(shown(Command::moveToVault, "Move to Private Collection…", "lock.shield", Item::Role::destructive));
    out.push_back(shown(Command::trash, "Move to Trash", "trash", Item::Role::destructive));
    return out;
}

// A quick action: its key hint in the string table's words.
Item quick(Command command, const char* symbol, const QString& title, const char* hint,
           Item::Role role = Item::Role::normal)
{
    Item made = item(command, title);
    const QString written = QString::fromUtf8(hint);
    made.shortcut = written.isEmpty() ? written : StringTable::localized(written);
    made.symbol = QString::fromUtf8(symbol);
    made.role = role;
    return made;
}

Item section(const char* name, const char* heading, std::vector<Item> items)
{
    Item made = submenu(Command::section, heading[0] ? say(heading) : QString(), std::move(items));
    made.name = QString::fromUtf8(name);
    return made;
}

// The quick-action menu: its sections in order, each the items it offers
// (an empty section is left out).
std::vector<Item> quickItems(const ContextualFileActionResolver& set, const SelectionFacts& facts)
{
    std::vector<Item> open;
    open.push_back(quick(Command::open, "arrow.up.forward.app", set.openTitle(), "↩"));
    open.push_back(quick(Command::reveal, "macwindow", say("Reveal in Finder"), "⌘↩"));
    open.push_back(quick(Command::quickLook, "eye", say("Quick Look"), "Space"));
    open.push_back(quick(Command::floatingReference, "pip.enter", say("Pin to Floating PiP"), "⌘P"));
    if (set.canOpenInEditor())
        open.push_back(quick(Command::openInEditor, "chevron.left.forwardslash.chevron.right", say("Open in Code Editor"), "⌘E"));
    if (set.isFolder() || set.isCode()) open.push_back(quick(Command::openInTerminal, "terminal", say("Open in Terminal"), "⌘T"));

    const bool onePicture = set.isImage() && !set.isFolder();
    std::vector<Item> intel;
    if (set.canFindVisuallySimilar()) intel.push_back(quick(Command::findSimilar, "camera.metering.spot", say("Find Similar"), "⌘S"));
    if (facts.quick.canSetDesktopPicture && onePicture)
        intel.push_back(quick(Command::setDesktopPicture, "display", say("Set Desktop Picture"), ""));
    if (set.canSmartRename()) intel.push_back(quick(Command::smartRename, "character.cursor.ibeam", say("Smart OCR Rename…"), "⌥R"));
    if (onePicture)
        intel.push_back(quick(Command::subjectCutout, "person.crop.rectangle.badge.plus", say("Copy Subject Cutout"), "⌥⌘B"));
    if (set.canExtractTable()) intel.push_back(quick(Command::tableTSV, "tablecells", say("Extract Table as TSV"), ""));
    if (facts.quick.canCutPdf && set.isPDF() && !set.isFolder())
        intel.push_back(quick(Command::pdfCut, "scissors", say("Extract or Split PDF…"), "⇧⌘X"));

    std::vector<Item> organize;
    const bool staged = facts.clickedIsStaged;
    organize.push_back(quick(Command::stage, staged ? "tray.and.arrow.up.fill" : "tray.and.arrow.down.fill",
                             staged ? say("Remove from Staging Shelf") : say("Add to Staging Shelf"), "⌥D"));
    organize.push_back(quick(Command::pin, facts.allPinned ? "pin.slash" : "pin",
                             facts.allPinned ? say("Unpin from Home") : say("Pin to Home"), ""));
    organize.push_back(quick(Command::chooseCollection, "rectangle.stack", say("Add to Collection…"), "⌘B"));
    organize.push_back(quick(Command::moveToFolder, "arrow.right.circle", say("Move to Folder…"), "⌥M"));
    organize.push_back(quick(Command::newFolderWithSelection, "folder.badge.plus", say("New Folder with Item"), "⌃⌘N"));
    if (const auto title = set.compressTitle()) organize.push_back(quick(Command::compress, "archivebox", *title, ""));
    organize.push_back(quick(Command::duplicate, "plus.square.on.square", say("Duplicate"), "⌘D"));

    std::vector<Item> copy;
    copy.push_back(quick(Command::copy, "doc.on.doc", say("Copy File"), "⌘C"));
    copy.push_back(quick(Command::copyFilePath, "link", say("Copy Path"), "⌥P"));
    if (set.hasTextExcerptOrCitation())
        copy.push_back(quick(Command::quoteWithCitation, "quote.opening", say("Copy Quote with Citation"), "⇧⌘C"));

    std::vector<Item> out;
    out.push_back(section("open", "Open & Reveal", std::move(open)));
    if (!intel.empty()) out.push_back(section("intel", "Intelligence", std::move(intel)));
    out.push_back(section("organize", "Organize", std::move(organize)));
    out.push_back(section("copy", "Copy", std::move(copy)));
    out.push_back(section("tags", "Tags & Sharing", {quick(Command::share, "square.and.arrow.up", say("Share / AirDrop…"), "")}));
    out.push_back(section("trash", "", {quick(Command::trash, "trash", say("Move to Trash"), "⌘⌫", Item::Role::destructive)}));
    return out;
}

Item enabledIf(Item made, bool enabled)
{
    made.enabled = enabled;
    return made;
}

// The File menu's items on the selection; the menu sets them among its
// other items (new window, recent files, folders, export) in this order.
std::vector<Item> fileBarItems(const SelectionBarFacts& facts)
{
    const bool any = facts.hasSelection;
    std::vector<Item> out;
    out.push_back(enabledIf(item(Command::open, say("Open"), "Ctrl+O"), any));
    Item openWith = entry(Command::openWith);
    openWith.submenu.push_back(entry(Command::openInTerminal));
    openWith.submenu.push_back(entry(Command::openInEditor));
    out.push_back(openWith);
    out.push_back(enabledIf(item(Command::quickLook, say("Quick Look"), "Ctrl+Y"), any));
    out.push_back(enabledIf(entry(Command::reveal), any));
    out.push_back(separator());
    out.push_back(enabledIf(entry(Command::duplicate, say("Duplicate")), any));
    out.push_back(enabledIf(item(Command::rename, say("Rename…"), "F2"), any));
    out.push_back(enabledIf(item(Command::ocrRename, say("Rename from Contents…"), "Alt+R"), any && facts.isPicture));
    // The Delete key is the one shown; the bar keeps Ctrl+Backspace as a second key.
    Item trash = enabledIf(item(Command::trash, say("Move to Trash"), "Del"), any);
    trash.role = Item::Role::destructive;
    out.push_back(trash);
    out.push_back(separator());
    // Sharing hands the files to the mail program; without one there is nothing to share with.
    out.push_back(enabledIf(entry(Command::share, say("Share / AirDrop…")), any && facts.canShare));
    return out;
}

// The Item menu, top to bottom.
std::vector<Item> itemBarItems(const SelectionBarFacts& facts)
{
    const bool any = facts.hasSelection;
    std::vector<Item> out;
    // A plain key: the bar's key guard leaves Tab to text fields and dialogs.
    out.push_back(enabledIf(item(Command::stage, say("Stage for Handoff"), "Tab"), any));
    // Their entries are the stores' collections and tags, refilled as the menu opens.
    out.push_back(item(Command::collections, say("Add to Collection")));
    out.push_back(item(Command::tags, say("Finder Tags")));
    out.push_back(separator());
    out.push_back(enabledIf(item(Command::floatingReference, say("Pin to Screen (PiP)"), "Ctrl+P"), any));
    Item pin = enabledIf(pinItem(facts.canPin && facts.allPinned), facts.canPin);
    pin.symbol.clear();
    out.push_back(pin);
    out.push_back(enabledIf(item(Command::compare, say("Compare 2 Selected Files…"), "Ctrl+Alt+D"), facts.canCompare));
    out.push_back(enabledIf(item(Command::cropSearch, say("Crop & Search…")),
                            facts.isPicture || facts.isPdf || facts.isVideo));
    out.push_back(enabledIf(item(Command::extractPages, say("Extract Pages…"), "Ctrl+Shift+X"), facts.pagesFromPdf));
    out.push_back(enabledIf(item(Command::findBRoll, say("Find Matching B-Roll Scenes")), facts.isVideo));
    if (facts.canSetWallpaper)
        out.push_back(enabledIf(item(Command::setDesktopPicture, say("Set as Desktop Picture")), facts.isPicture));
    out.push_back(separator());
    out.push_back(enabledIf(item(Command::moveToVault, say("Move to Private Collection…")), any));
    out.push_back(enabledIf(item(Command::cloak, say("Cloak Folder in Privacy Shield")), any));
    return out;
}

} // namespace

std::vector<SelectionAction> items(const ContextualFileActionResolver& set, const SelectionFacts& facts)
{
    std::vector<Item> out;
    if (facts.shownCollection) {
        Item remove = item(Command::removeFromCollection, say("Remove from Collection"));
        remove.role = Item::Role::destructive;
        out.push_back(remove);
        out.push_back(separator());
    }
    append(out, openSection(set));
    if (hasFindSection(set)) append(out, findSection(set));
    append(out, fileSection(set));
    append(out, copySection(set));
    append(out, organizeSection(set, facts));
    // The Delete key, as in the desktop's file managers (Ctrl+Backspace works too).
    Item trash = item(Command::trash, set.trashTitle(), "Del");
    trash.role = Item::Role::destructive;
    trash.symbol = QStringLiteral("trash");
    out.push_back(trash);
    return out;
}

std::vector<SelectionAction> items(SelectionHost host, const ContextualFileActionResolver& set,
                                   const SelectionFacts& facts)
{
    switch (host) {
    case SelectionHost::resultMenu: return items(set, facts);
    case SelectionHost::panelMenu: return panelItems(set, facts);
    case SelectionHost::previewMore: return previewItems(set, facts);
    case SelectionHost::quickActions: return quickItems(set, facts);
    case SelectionHost::fileMenu:
    case SelectionHost::itemMenu: break;  // not made for one selection: barItems
    }
    return {};
}

std::vector<SelectionAction> barItems(SelectionHost host, const SelectionBarFacts& facts)
{
    switch (host) {
    case SelectionHost::fileMenu: return fileBarItems(facts);
    case SelectionHost::itemMenu: return itemBarItems(facts);
    default: return {};
    }
}

SelectionBarFacts everything()
{
    SelectionBarFacts facts;
    facts.hasSelection = facts.isPicture = facts.isPdf = facts.pagesFromPdf = facts.isVideo = facts.canCompare = facts.canPin = facts.canShare =
        facts.canSetWallpaper = true;
    return facts;
}

QString keyInTitle(const QString& title)
{
    // "Add to Staging Shelf (Alt+D)": a key sequence in the closing parentheses.
    static const QRegularExpression written(QStringLiteral(R"(\(((?:(?:Ctrl|Alt|Shift|Meta)\+)+[^()+\s]+|F\d{1,2})\)$)"));
    const QRegularExpressionMatch match = written.match(title);
    return match.hasMatch() ? match.captured(1) : QString();
}

QStringList printedKeys(const std::vector<SelectionAction>& items)
{
    QStringList keys;
    for (const Item& entry : items) {
        if (!entry.shortcut.isEmpty() && !keys.contains(entry.shortcut)) keys << entry.shortcut;
        if (const QString key = keyInTitle(entry.title); !key.isEmpty() && !keys.contains(key)) keys << key;
        for (const QString& key : printedKeys(entry.submenu))
            if (!keys.contains(key)) keys << key;
    }
    return keys;
}

std::vector<SelectionTag> tagsFor(const std::vector<std::pair<QString, int>>& registry,
                                   const std::function<bool(const QString&)>& carries)
{
    std::vector<SelectionTag> out;
    for (const FinderTag& tag : FinderTag::allCases())
        out.push_back({tag.rawValue(), StringTable::localized(tag.rawValue()), tag.colorIndex(), true,
                       carries(tag.rawValue())});
    for (const auto& [name, colorIndex] : registry) {
        // " RED " and "grey" are standard colours under other spellings.
        if (FinderTag::standardColorIndex(name)) continue;
        out.push_back({name, name, colorIndex, false, carries(name)});
    }
    return out;
}

QString cloakFolder(const ResultRow& row)
{
    return row.isFolder ? row.url : QFileInfo(row.url).absolutePath();
}

QString dump(const std::vector<SelectionAction>& items, int depth)
{
    QString out;
    const QString indent(depth * 2, u' ');
    for (const Item& entry : items) {
        if (entry.isSeparator()) {
            out += indent + QStringLiteral("---\n");
            continue;
        }
        out += indent + entry.title + u'|' + entry.shortcut + u'|' +
               (entry.enabled ? QStringLiteral("on") : QStringLiteral("off")) + u'|' +
               (entry.role == Item::Role::destructive ? QStringLiteral("destructive") : QString()) + u'\n';
        if (!entry.submenu.empty()) out += dump(entry.submenu, depth + 1);
    }
    return out;
}

} // namespace SelectionActions
