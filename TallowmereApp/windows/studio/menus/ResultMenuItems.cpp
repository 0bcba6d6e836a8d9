// The result menu's items, their order, conditions and shortcuts.
#include "studio/menus/ResultMenuItems.h"

#include "components/StringTable.h"
#include "tags/FinderTag.h"
#include "Platform/DesktopBackground.h"

#include <QFileInfo>

namespace ResultMenuItems {
namespace {

using Item = ResultMenuItem;
using Command = ResultMenuItem::Command;

QString say(const char* key) { return StringTable::localized(QString::fromUtf8(key)); }

Item item(Command command, const QString& title, const char* shortcut = "")
{
    Item made;
    made.command = command;
    made.title = title;
    made.shortcut = QString::fromUtf8(shortcut);
    return made;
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
    if (!row.isApplication() && !set.isFolder()) out.push_back(item(Command::openWith, say("Open With")));
    if (set.isFolder() || row.kind == FileKind::code)
        out.push_back(item(Command::openInTerminal, say("Open in Terminal"), "Ctrl+T"));
    if (set.canOpenInEditor()) out.push_back(item(Command::openInEditor, say("Open in Code Editor"), "Ctrl+E"));
    out.push_back(item(Command::reveal, say("Reveal in Finder"), "Ctrl+Return"));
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
    if (set.isSingle()) out.push_back(item(Command::rename, say("Rename…")));
    out.push_back(item(Command::duplicate, set.duplicateTitle(), "Ctrl+D"));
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
    out.push_back(item(Command::copyFilePath, say("File Path")));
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

std::vector<Item> copySection(const ContextualFileActionResolver& set, const ResultMenuFacts& facts)
{
    std::vector<Item> out;
    out.push_back(item(Command::copy, set.copyTitle(), "Ctrl+C"));
    out.push_back(submenu(Command::copyAs, say("Copy As"), copyAsContent(set)));
    if (facts.canShare) {
        Item share = item(Command::share, say("Share…"));
        share.symbol = QStringLiteral("square.and.arrow.up");
        out.push_back(share);
    }
    return out;
}

std::vector<Item> tagsContent(const ResultMenuFacts& facts)
{
    std::vector<Item> out;
    bool customStarted = false;
    for (const ResultMenuTag& tag : facts.tags) {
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

std::vector<Item> collectionContent(const ResultMenuFacts& facts)
{
    std::vector<Item> out;
    if (facts.collections.empty()) {
        out.push_back(item(Command::newCollection, say("New Collection…")));
        return out;
    }
    for (const ResultMenuCollection& collection : facts.collections) {
        Item entry = item(Command::addToCollection, collection.name);
        entry.collectionID = collection.id;
        out.push_back(entry);
    }
    return out;
}

std::vector<Item> moreContent(const ContextualFileActionResolver& set, const ResultMenuFacts& facts)
{
    std::vector<Item> out;
    if (set.canSmartRename()) out.push_back(item(Command::smartRename, say("Smart OCR Rename…")));
    if (set.isSingle() && set.primaryRow().kind == FileKind::pdf)
        out.push_back(item(Command::pdfCut, say("Extract or Split PDF…")));
    if (offersPictureTools(set) && DesktopBackground::canSetWallpaper())
        out.push_back(item(Command::setDesktopPicture, say("Set Desktop Picture")));
    if (set.isSingle()) out.push_back(item(Command::floatingReference, say("Pin to Floating PiP"), "Ctrl+P"));
    out.push_back(separator());
    out.push_back(item(Command::cloak, facts.folderIsCloaked ? say("Uncloak Folder from Privacy Shield")
                                                             : say("Cloak Folder in Privacy Shield")));
    return out;
}

std::vector<Item> organizeSection(const ContextualFileActionResolver& set, const ResultMenuFacts& facts)
{
    std::vector<Item> out;
    out.push_back(submenu(Command::tags, say("Tags"), tagsContent(facts)));
    out.push_back(submenu(Command::collections, say("Add to Collection"), collectionContent(facts)));
    out.push_back(item(Command::pin, facts.allPinned ? say("Unpin from Home") : say("Pin to Home")));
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

} // namespace

std::vector<ResultMenuItem> items(const ContextualFileActionResolver& set, const ResultMenuFacts& facts)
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
    append(out, copySection(set, facts));
    append(out, organizeSection(set, facts));
    Item trash = item(Command::trash, set.trashTitle(), "Ctrl+Backspace");
    trash.role = Item::Role::destructive;
    trash.symbol = QStringLiteral("trash");
    out.push_back(trash);
    return out;
}

std::vector<ResultMenuTag> tagsFor(const std::vector<std::pair<QString, int>>& registry,
                                   const std::function<bool(const QString&)>& carries)
{
    std::vector<ResultMenuTag> out;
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

QString dump(const std::vector<ResultMenuItem>& items, int depth)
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

} // namespace ResultMenuItems
