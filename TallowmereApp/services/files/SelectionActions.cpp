// The actions' titles, keys and symbols, and each host's items, their order and conditions.
#include "files/SelectionActions.h"

#include "components/StringTable.h"
#include "files/OpenWithMenu.h"
#include "Platform/PathText.h"
#include "tags/FinderTag.h"
#include "Platform/DesktopBackground.h"

#include <QFileInfo>

namespace SelectionActions {
namespace {

using Item = SelectionAction;
using Command = SelectionAction::Command;

QString say(const char* key) { return StringTable::localized(QString::fromUtf8(key)); }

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
    }
    return {};
}

QStringList printedKeys(const std::vector<SelectionAction>& items)
{
    QStringList keys;
    for (const Item& entry : items) {
        if (!entry.shortcut.isEmpty() && !keys.contains(entry.shortcut)) keys << entry.shortcut;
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
