// The model of the actions on a selection: the result menu's item list per
// kind of result and size of selection, written out as
// "title|shortcut|enabled|role" lines, and each host's keys and items.
#include "files/SelectionActions.h"
#include "support/ScopedDesktop.h"

#include <QUuid>
#include <gtest/gtest.h>

namespace {

// The path doubles as the id, so two rows of the same path count as the same result when a clicked
// row is looked for in a selection. Nothing is written to disk; the tests work on the path, kind
// and flags alone.
ResultRow row(const QString& path, FileKind kind, SegmentKind segment = SegmentKind::name,
              std::optional<double> loc = std::nullopt)
{
    ResultRow made;
    made.url = path;
    made.id = path;
    made.name = path.section(u'/', -1);
    made.kind = kind;
    made.segment = segment;
    made.loc = loc;
    return made;
}

// An empty registry still gives the seven standard colours, and the check that always says no
// leaves them unticked. The other facts keep their defaults, so a test changes only the ones it is
// about.
SelectionFacts plainFacts()
{
    SelectionFacts facts;
    facts.tags = SelectionActions::tagsFor({}, [](const QString&) { return false; });
    return facts;
}

// The top level only, one title per line ("---" for a divider).
QString topLevel(const std::vector<SelectionAction>& items)
{
    // Submenus are not entered: an item with a submenu counts as one line, its own title.
    QStringList lines;
    for (const SelectionAction& item : items) lines << (item.isSeparator() ? QStringLiteral("---") : item.title);
    return lines.join(u'\n');
}

// Searches one level and returns the first match, or null. The pointer leads into the list passed
// in, so that list must be kept in a variable for as long as the result is used. To look deeper,
// pass the submenu of an item already found.
const SelectionAction* find(const std::vector<SelectionAction>& items, const QString& title)
{
    for (const SelectionAction& item : items)
        if (item.title == title) return &item;
    return nullptr;
}

// Two spaces of indent mark one level of submenu. "  Red||on|" reads as the title Red, no
// shortcut, enabled and no role. Both full listings put these lines under Tags.
const QString tagLines = QStringLiteral(
    "  Red||on|\n  Orange||on|\n  Yellow||on|\n  Green||on|\n  Blue||on|\n  Purple||on|\n  Gray||on|\n");

TEST(SelectionActions, OneImageGivesEverySection)
{
    const ScopedDesktop gnome("GNOME");  // a desktop whose wallpaper can be set
    const ResultRow beach = row(QStringLiteral("/r/beach.png"), FileKind::image);
    // Each further level adds two spaces, so POSIX Path with four sits in Formatted Path, which
    // sits in Copy As. Order, dividers, shortcuts and roles are all part of the comparison, so a
    // new or moved item must be entered here and, if it also applies to two pictures, in the
    // plural listing below.
    const QString expected = QStringLiteral(
                                 "Open|Return|on|\n"
                                 "Open With||on|\n"
                                 "Show in File Manager|Ctrl+Return|on|\n"
                                 "Preview||on|\n"
                                 "---\n"
                                 "Find Visually Similar|Ctrl+S|on|\n"
                                 "Crop & Search Visual Area…||on|\n"
                                 "---\n"
                                 "Properties|Ctrl+I|on|\n"
                                 "Rename…|F2|on|\n"
                                 "Duplicate|Ctrl+D|on|\n"
                                 "Compress “beach.png”||on|\n"
                                 "Move to Folder…|Alt+M|on|\n"
                                 "---\n"
                                 "Copy|Ctrl+C|on|\n"
                                 "Copy As||on|\n"
                                 "  File Path||on|\n"
                                 "  Formatted Path||on|\n"
                                 "    POSIX Path||on|\n"
                                 "    Tilde Path (~)||on|\n"
                                 "    Terminal Escaped||on|\n"
                                 "    Markdown Link||on|\n"
                                 "    File URL||on|\n"
                                 "  ---\n"
                                 "  Subject Cutout|Ctrl+Alt+B|on|\n"
                                 "  Universal PNG||on|\n"
                                 "  ---\n"
                                 "  Table as TSV (Numbers, Excel)||on|\n"
                                 "  Table as Markdown||on|\n"
                                 "Share…||on|\n"
                                 "---\n"
                                 "Tags||on|\n") +
                             tagLines +
                             QStringLiteral("Add to Collection||on|\n"
                                            "  New Collection…||on|\n"
                                            "Pin to Home||on|\n"
                                            "Add to Staging Shelf|Alt+D|on|\n"
                                            "More||on|\n"
                                            "  Smart OCR Rename…||on|\n"
                                            "  Set as Wallpaper||on|\n"
                                            "  Pin to Floating Window|Ctrl+P|on|\n"
                                            "  ---\n"
                                            "  Cloak Folder in Privacy Shield||on|\n"
                                            "---\n"
                                            "Move to Trash|Del|on|destructive\n");
    // The selection is empty, so the menu acts on the clicked row alone and the titles are
    // singular.
    EXPECT_EQ(SelectionActions::dump(SelectionActions::items(ContextualFileActionResolver(beach, {}), plainFacts())),
              expected);
}

// Per host and kind of selection: the keys printed, and items offered or not.
TEST(SelectionActions, EachHostsKeysAndItemsPerSelection)
{
    const ScopedDesktop gnome("GNOME");  // a desktop whose wallpaper can be set
    const ResultRow notes = row(QStringLiteral("/r/notes.md"), FileKind::doc);
    const ResultRow beach = row(QStringLiteral("/r/beach.png"), FileKind::image);
    const ResultRow other = row(QStringLiteral("/r/other.png"), FileKind::image);
    ResultRow folder = row(QStringLiteral("/r/Photos"), FileKind::doc);
    folder.isFolder = true;
    // Keys are listed in menu order with those of submenus in their place: Ctrl+P belongs to an
    // item under More and so comes between Alt+D and Del. The offered and absent titles are looked
    // up at the top level only.
    struct Case {
        const char* what;
        SelectionHost host;
        ResultRow clicked;
        std::vector<ResultRow> selected;
        QStringList keys;
        QStringList offered;
        QStringList absent;
    } cases[] = {
        {"window, notes", SelectionHost::resultMenu, notes, {},
         {"Return", "Ctrl+E", "Ctrl+Return", "Ctrl+I", "F2", "Ctrl+D", "Alt+M", "Ctrl+C", "Alt+D", "Ctrl+P", "Del"},
         {"Open in Code Editor", "Share…", "Rename…"}, {"Open in Terminal", "Find Visually Similar"}},
        {"window, two pictures", SelectionHost::resultMenu, beach, {beach, other},
         {"Return", "Ctrl+Return", "Ctrl+Alt+D", "Ctrl+I", "Ctrl+D", "Alt+M", "Ctrl+C", "Alt+D", "Del"},
         {"Compare 2 Selected Files", "Share…"}, {"Rename…"}},
        {"panel, notes", SelectionHost::panelMenu, notes, {}, {"Ctrl+D", "Ctrl+Backspace"},
         {"Open in Code Editor", "Share…", "Pin to Home"}, {"Open in Terminal", "Search Similar in Tallow"}},
        {"panel, a folder", SelectionHost::panelMenu, folder, {}, {"Ctrl+D", "Ctrl+Backspace"},
         {"Open in Terminal", "Open in Code Editor", "Share…"}, {"Set as Wallpaper"}},
        {"panel, a picture", SelectionHost::panelMenu, beach, {}, {"Ctrl+D", "Ctrl+Backspace"},
         {"Search Similar in Tallow", "Set as Wallpaper", "Share…"}, {"Open in Code Editor"}},
        // The preview's menu prints its keys in its titles; without a
        // presented sheet its sheet items are left out.
        {"preview, notes", SelectionHost::previewMore, notes, {}, {"Ctrl+I", "Alt+D"},
         {"Copy Path", "File Info & Specs (Ctrl+I)", "Pin to Screen (Always on Top)", "Move to Private Collection…"},
         {"Rename…", "Open With", "Open in Terminal", "Copy Image Pixels"}},
        {"preview, a picture", SelectionHost::previewMore, beach, {}, {"Ctrl+Alt+B", "Ctrl+I", "Alt+D"},
         {"Copy Subject Cutout (Ctrl+Alt+B)", "Copy Image Pixels", "Set as Wallpaper", "Extract Structured Table"},
         {"Copy Still Frame at Playhead (Ctrl+Shift+C)"}},
        {"preview, a video", SelectionHost::previewMore, row(QStringLiteral("/r/talk.mp4"), FileKind::video), {},
         {"Ctrl+Shift+C", "Ctrl+I", "Alt+D"}, {"Copy as Animated GIF", "Find Matching B-Roll…"}, {"Copy Image Pixels"}},
        {"preview, a folder", SelectionHost::previewMore, folder, {}, {"Ctrl+I", "Alt+D"},
         {"Cloak Folder in Privacy Shield", "Move to Trash"}, {"Pin to Screen (Always on Top)", "Move to Private Collection…"}},
    };
    for (const Case& c : cases) {
        // The same row gives other keys under another host: the notes file prints eleven in the
        // window and two in the panel, where Ctrl+Backspace stands in the place of Del.
        const auto items = SelectionActions::items(c.host, ContextualFileActionResolver(c.clicked, c.selected), plainFacts());
        EXPECT_EQ(SelectionActions::printedKeys(items), c.keys) << c.what;
        for (const QString& title : c.offered) {
            const SelectionAction* found = find(items, title);
            // Stops before the next line would read through a null pointer, and names the row and
            // the title that was not found.
            ASSERT_NE(found, nullptr) << c.what << ": " << title.toStdString();
            EXPECT_TRUE(found->enabled) << c.what << ": " << title.toStdString();
        }
        for (const QString& title : c.absent) EXPECT_EQ(find(items, title), nullptr) << c.what << ": " << title.toStdString();
        // Must stand at the top level in every row, folders and previews included. The title is
        // the pinning one because the plain facts do not say that all rows are pinned.
        const SelectionAction* pin = find(items, QStringLiteral("Pin to Home"));
        ASSERT_NE(pin, nullptr) << c.what;
        EXPECT_EQ(pin->symbol, QStringLiteral("pin")) << c.what;
    }
}

TEST(SelectionActions, TwoSelectedPicturesGiveThePluralTitlesAndCompare)
{
    const ResultRow a = row(QStringLiteral("/r/a.png"), FileKind::image);
    const ResultRow b = row(QStringLiteral("/r/b.jpg"), FileKind::image);
    SelectionFacts facts = plainFacts();
    facts.clickedIsStaged = true;  // the clicked row alone is staged; the item still stages both
    // Turns the item's title into "Unpin from Home" in the listing below.
    facts.allPinned = true;
    // Beside the plural titles, a pair gains Compare and New Folder with Selection. It loses what
    // works on one file: Rename, the find section, the cut-out, the PNG and the tables. Under More
    // only the divider and the cloak item remain.
    const QString expected = QStringLiteral(
                                 "Open 2 Items|Return|on|\n"
                                 "Open With||on|\n"
                                 "Show in File Manager|Ctrl+Return|on|\n"
                                 "Preview 2 Items||on|\n"
                                 "---\n"
                                 "Compare 2 Selected Files|Ctrl+Alt+D|on|\n"
                                 "---\n"
                                 "Properties|Ctrl+I|on|\n"
                                 "Duplicate 2 Items|Ctrl+D|on|\n"
                                 "Compress 2 Items||on|\n"
                                 "Move to Folder…|Alt+M|on|\n"
                                 "New Folder with Selection (2 Items)||on|\n"
                                 "---\n"
                                 "Copy 2 Items|Ctrl+C|on|\n"
                                 "Copy As||on|\n"
                                 "  File Path||on|\n"
                                 "  Formatted Path||on|\n"
                                 "    POSIX Path||on|\n"
                                 "    Tilde Path (~)||on|\n"
                                 "    Terminal Escaped||on|\n"
                                 "    Markdown Link||on|\n"
                                 "    File URL||on|\n"
                                 "Share…||on|\n"
                                 "---\n"
                                 "Tags||on|\n") +
                             tagLines +
                             QStringLiteral("Add to Collection||on|\n"
                                            "  New Collection…||on|\n"
                                            "Unpin from Home||on|\n"
                                            "Add to Staging Shelf|Alt+D|on|\n"
                                            "More||on|\n"
                                            "  ---\n"
                                            "  Cloak Folder in Privacy Shield||on|\n"
                                            "---\n"
                                            "Move 2 Items to Trash|Del|on|destructive\n");
    // The clicked row is one of the two selected, which is what makes the menu speak for both.
    EXPECT_EQ(SelectionActions::dump(SelectionActions::items(ContextualFileActionResolver(b, {a, b}), facts)), expected);
}

TEST(SelectionActions, TheOpenAndFindSectionsFollowTheKind)
{
    // The kind of a folder row is an ordinary document; the flag alone makes the menu treat it as
    // a folder.
    ResultRow folder = row(QStringLiteral("/r/Projects"), FileKind::doc);
    folder.isFolder = true;
    ResultRow app = row(QStringLiteral("/usr/share/applications/editor.desktop"), FileKind::doc);
    // The entry in info marks the row as an application. It then gets Launch Application and loses
    // Open With, which a plain document has.
    app.info.insert(QStringLiteral("isApp"), QStringLiteral("true"));
    const ResultRow a = row(QStringLiteral("/r/a.png"), FileKind::image);
    // The location is 75 seconds, which the title must show as 1:15, one minute and fifteen
    // seconds.
    const ResultRow song = row(QStringLiteral("/r/song.mp3"), FileKind::audio, SegmentKind::audio, 75);
    const ResultRow text = row(QStringLiteral("/r/notes.txt"), FileKind::doc);
    struct Case {
        const char* name;
        ResultRow clicked;
        std::vector<ResultRow> selected;
        QString head;  // the top level down to the file section
    } cases[] = {
        {"pdf", row(QStringLiteral("/r/deck.pdf"), FileKind::pdf, SegmentKind::page, 4), {},
         u"Open at Page 4\nOpen With\nShow in File Manager\nPreview\n---\n"
         "Find Visually Similar\nCrop & Search Visual Area…\n---\nProperties"_qs},
        {"audio", song, {},
         u"Open at 1:15\nOpen With\nShow in File Manager\nPreview\n---\nProperties"_qs},
        {"document", text, {},
         u"Open\nOpen With\nOpen in Code Editor\nShow in File Manager\nPreview\n---\nProperties"_qs},
        {"video", row(QStringLiteral("/r/clip.mp4"), FileKind::video, SegmentKind::frame, 0), {},
         u"Open\nOpen With\nShow in File Manager\nPreview\n---\nFind Visually Similar\n"
         "Find Matching B-Roll Scenes\nCrop & Search Visual Area…\n---\nProperties"_qs},
        {"code", row(QStringLiteral("/r/main.cpp"), FileKind::code, SegmentKind::name, 12), {},
         u"Open at Line 12\nOpen With\nOpen in Terminal\nOpen in Code Editor\nShow in File Manager\nPreview\n---\n"
         "Properties"_qs},
        {"folder", folder, {},
         u"Open in Tallow\nOpen in Terminal\nOpen in Code Editor\nShow in File Manager\nPreview\n---\nProperties"_qs},
        {"application", app, {}, u"Launch Application\nShow in File Manager\nPreview\n---\nProperties"_qs},
        {"three mixed", song, {a, song, text},
         u"Open 3 Items\nOpen With\nShow in File Manager\nPreview 3 Items\n---\nProperties"_qs},
        {"clicked outside two selected", song, {a, text},
         u"Open at 1:15\nOpen With\nShow in File Manager\nPreview\n---\nProperties"_qs},
    };
    for (const Case& test : cases) {
        // Whether the clicked row is in the selection decides the target. The song within three
        // selected rows gives "Open 3 Items", but clicked outside the two selected ones it is
        // opened alone, at 1:15. Three rows get no find section even though one of them is a
        // picture.
        const auto items = SelectionActions::items(ContextualFileActionResolver(test.clicked, test.selected), plainFacts());
        EXPECT_TRUE(topLevel(items).startsWith(test.head)) << test.name << "\n" << topLevel(items).toStdString();
    }
}

TEST(SelectionActions, FileAndMoreItemsAppearOnlyWhereTheyApply)
{
    const ResultRow a = row(QStringLiteral("/r/a.png"), FileKind::image);
    // One archive alone is not offered Compress, but two together are, since they can be packed
    // into a new one.
    const ResultRow zip = row(QStringLiteral("/r/bundle.zip"), FileKind::doc);
    const ResultRow zip2 = row(QStringLiteral("/r/more.zip"), FileKind::doc);
    const ResultRow pdf = row(QStringLiteral("/r/deck.pdf"), FileKind::pdf);
    const ResultRow song = row(QStringLiteral("/r/song.mp3"), FileKind::audio);
    ResultRow quoted = row(QStringLiteral("/r/notes.txt"), FileKind::doc);
    // A segment id makes the row a passage found in the file. That brings Quote with Citation and
    // Matched Text into Copy As; the song row has no such id and must lack the quote.
    quoted.segmentID = 7;
    struct Case {
        const char* name;
        ResultRow clicked;
        std::vector<ResultRow> selected;
        QStringList present, absent;  // "Copy As/…" and "More/…" name submenu items
    } cases[] = {
        {"zip", zip, {}, {u"Rename…"_qs}, {u"Compress “bundle.zip”"_qs, u"More/Set Desktop Picture"_qs}},
        {"two zips", zip, {zip, zip2}, {u"Compress 2 Items"_qs}, {u"Rename…"_qs}},
        {"pdf", pdf, {}, {u"More/Extract or Split PDF…"_qs, u"Copy As/Table as Markdown"_qs},
         {u"Copy As/Subject Cutout"_qs, u"More/Smart OCR Rename…"_qs}},
        {"audio", song, {}, {u"More/Pin to Floating Window"_qs},
         {u"Copy As/Quote with Citation"_qs, u"Copy As/Table as TSV (Numbers, Excel)"_qs}},
        {"a quoted passage", quoted, {}, {u"Copy As/Quote with Citation"_qs, u"Copy As/Matched Text"_qs}, {}},
        {"three mixed", a, {a, pdf, song}, {u"New Folder with Selection (3 Items)"_qs, u"Move 3 Items to Trash"_qs},
         {u"Compare 2 Selected Files"_qs, u"More/Pin to Floating Window"_qs, u"More/Extract or Split PDF…"_qs,
          u"Copy As/Universal PNG"_qs}},
    };
    for (const Case& test : cases) {
        const auto items = SelectionActions::items(ContextualFileActionResolver(test.clicked, test.selected), plainFacts());
        // "More/Extract or Split PDF…" is cut at the slash: More is found at the top level, then
        // the second part in its submenu. A name without a slash stays at the top level. The path
        // goes one submenu deep at most, and a title that itself holds a slash cannot be written
        // this way.
        const auto has = [&](const QString& path) {
            const QStringList parts = path.split(u'/');
            const SelectionAction* found = find(items, parts[0]);
            // A parent that was not found leaves the pointer null, so its submenu must not be
            // read.
            if (found && parts.size() == 2) found = find(found->submenu, parts[1]);
            return found != nullptr;
        };
        for (const QString& title : test.present) EXPECT_TRUE(has(title)) << test.name << " lacks " << title.toStdString();
        for (const QString& title : test.absent) EXPECT_FALSE(has(title)) << test.name << " has " << title.toStdString();
    }
}

TEST(SelectionActions, ACollectionBinStartsWithOneRemoval)
{
    const ResultRow a = row(QStringLiteral("/r/a.png"), FileKind::image);
    SelectionFacts inBin = plainFacts();
    // A fresh random id is enough, as the menu only has to know that some collection is being
    // shown.
    inBin.shownCollection = QUuid::createUuid();
    const auto binItems = SelectionActions::items(ContextualFileActionResolver(a, {}), inBin);
    // The next check indexes the first three items, so a shorter list has to stop the test here.
    ASSERT_GE(binItems.size(), 3u);
    // Dumping only the first three keeps the check on the removal, its divider and the usual first
    // item, whatever follows them.
    EXPECT_EQ(SelectionActions::dump({binItems[0], binItems[1], binItems[2]}),
              u"Remove from Collection||on|destructive\n---\nOpen|Return|on|\n"_qs);
    const auto outside = SelectionActions::items(ContextualFileActionResolver(a, {}), plainFacts());
    EXPECT_EQ(outside.front().title, u"Open"_qs);
    // The two extra items are the removal and its divider. Equal counts apart from these mean that
    // being in a collection adds no other item and takes none away.
    EXPECT_EQ(binItems.size(), outside.size() + 2);
}

TEST(SelectionActions, TagsListTheStandardColoursThenTheOtherRegistryTags)
{
    // " RED " and "grey" are the standard colours under other spellings.
    const std::vector<std::pair<QString, int>> registry{
        {u" RED "_qs, 6}, {u"grey"_qs, 1}, {u"Work"_qs, 4}, {u"Blue"_qs, 4}, {u"archive"_qs, 0}};
    // Spaces and case are ignored in matching, so " RED " is Red, and "grey" is taken as Gray.
    // With Blue also known, only Work and archive are left, and they follow the seven colours in
    // registry order. The check is asked by name, so Green is ticked though the registry does not
    // list it.
    const auto tags = SelectionActions::tagsFor(registry, [](const QString& name) { return name == u"Green"_qs || name == u"Work"_qs; });
    QStringList shown;
    for (const SelectionTag& tag : tags) shown << tag.title + (tag.checked ? u" ✓"_qs : QString());
    EXPECT_EQ(shown, (QStringList{u"Red"_qs, u"Orange"_qs, u"Yellow"_qs, u"Green ✓"_qs, u"Blue"_qs, u"Purple"_qs,
                                  u"Gray"_qs, u"Work ✓"_qs, u"archive"_qs}));
    // Green is not in the registry, so this index comes with the standard colour itself. Work is
    // the eighth tag and keeps the index 4 that the registry gave it.
    EXPECT_EQ(tags[3].colorIndex, 2);
    EXPECT_EQ(tags[7].colorIndex, 4);

    SelectionFacts facts;
    facts.tags = tags;
    const auto items = SelectionActions::items(ContextualFileActionResolver(row(u"/r/a.png"_qs, FileKind::image), {}), facts);
    const SelectionAction* menu = find(items, u"Tags"_qs);
    ASSERT_NE(menu, nullptr);
    // Checked before the entries are indexed. The divider takes place 7, which moves Work from
    // place 7 among the tags to place 8 in the submenu.
    ASSERT_EQ(menu->submenu.size(), 10u);  // 7, a divider, 2
    EXPECT_TRUE(menu->submenu[7].isSeparator());
    EXPECT_EQ(menu->submenu[8].tagName, u"Work"_qs);
}

TEST(SelectionActions, CollectionsReplaceNewCollectionOnceOneExists)
{
    const ResultRow a = row(QStringLiteral("/r/a.png"), FileKind::image);
    SelectionFacts facts = plainFacts();
    const auto none = SelectionActions::items(ContextualFileActionResolver(a, {}), facts);
    // With no collection to list, the submenu still has one entry, so there is a way to make the
    // first.
    EXPECT_EQ(SelectionActions::dump(find(none, u"Add to Collection"_qs)->submenu), u"New Collection…||on|\n"_qs);

    // Once there are collections the submenu lists just these, in the order given, and New
    // Collection is gone.
    facts.collections = {{QUuid::createUuid(), u"Project Collection"_qs}, {QUuid::createUuid(), u"Trip"_qs}};
    const auto two = SelectionActions::items(ContextualFileActionResolver(a, {}), facts);
    const SelectionAction* menu = find(two, u"Add to Collection"_qs);
    EXPECT_EQ(SelectionActions::dump(menu->submenu), u"Project Collection||on|\nTrip||on|\n"_qs);
    // The id has to travel with its own title: Trip is the second entry and must carry the second
    // id, or a file would be added to the wrong collection.
    EXPECT_EQ(menu->submenu[1].collectionID, facts.collections[1].id);
}

TEST(SelectionActions, CloakActsOnAFoldersOwnPathOrAFilesFolder)
{
    ResultRow folder = row(QStringLiteral("/r/Projects"), FileKind::doc);
    folder.isFolder = true;
    // A folder gives its own path, while a file gives the folder that holds it, so /r/Projects and
    // /r/Projects/plan.pdf both lead to /r/Projects.
    EXPECT_EQ(SelectionActions::cloakFolder(folder), u"/r/Projects"_qs);
    EXPECT_EQ(SelectionActions::cloakFolder(row(QStringLiteral("/r/Projects/plan.pdf"), FileKind::pdf)), u"/r/Projects"_qs);
    SelectionFacts facts = plainFacts();
    facts.folderIsCloaked = true;
    const auto items = SelectionActions::items(ContextualFileActionResolver(folder, {}), facts);
    // The cloak item is the last one under More, and the fact that the folder is already cloaked
    // turns its title into the opposite action.
    EXPECT_EQ(find(items, u"More"_qs)->submenu.back().title, u"Uncloak Folder from Privacy Shield"_qs);
}

} // namespace

// The menu bar's hosts list every item and enable it by the facts; the
// desktop picture shows only where the desktop can set it.
TEST(SelectionActions, TheMenuBarsItemsAreEnabledByTheirFacts)
{
    // Collects the titles of enabled items that open no submenu, depth first, so the result
    // follows menu order.
    const auto enabledTitles = [](const std::vector<SelectionAction>& items) {
        QStringList out;
        // A lambda cannot name itself, so it is held in a std::function that it catches by
        // reference. This is sound because it runs only while the outer lambda is still active.
        std::function<void(const std::vector<SelectionAction>&)> walk = [&](const std::vector<SelectionAction>& list) {
            for (const SelectionAction& item : list) {
                if (item.isSeparator()) continue;
                // The collections and tags items are told by their command, because with nothing
                // to list their submenus can be empty and they would pass for plain items.
                // Whatever they do contain is still visited by the call below.
                if (item.submenu.empty() && item.command != SelectionAction::Command::collections &&
                    item.command != SelectionAction::Command::tags && item.enabled)
                    out << item.title;
                walk(item.submenu);
            }
        };
        walk(items);
        return out;
    };
    SelectionBarFacts none;
    SelectionBarFacts picture;
    // A picture with every ability set. The rows of the picture show what each brings, such as
    // Share in the File menu and the wallpaper in the Item menu.
    picture.hasSelection = picture.isPicture = picture.canPin = picture.canShare = picture.canSetWallpaper = true;
    SelectionBarFacts document;
    // Has neither sharing nor the wallpaper, so Share is listed but not enabled, and Set as
    // Wallpaper does not appear. The video and panel facts are copies of this and inherit both.
    document.hasSelection = document.canPin = true;
    SelectionBarFacts video = document;
    video.isVideo = true;
    SelectionBarFacts panelPdf = document;  // the panel's PDF while the window shows a document
    // This fact alone enables "Extract Pages…"; otherwise the row matches the plain document.
    panelPdf.pagesFromPdf = true;
    struct Case {
        const char* what;
        SelectionHost host;
        SelectionBarFacts facts;
        // Keys are printed on disabled items too, so the list is the same in every row of one
        // host: nine for the File menu and four for the Item menu. Only the enabled titles change
        // with the facts.
        QStringList keys;
        // An exact list in menu order, so an item enabled by mistake fails as surely as one left
        // disabled. With nothing selected the File menu still enables Open in Terminal and Open in
        // Code Editor.
        QStringList enabled;
    } cases[] = {
        {"File, nothing selected", SelectionHost::fileMenu, none,
         {"Ctrl+O", "Ctrl+T", "Ctrl+E", "Ctrl+Y", "Ctrl+Return", "Ctrl+D", "F2", "Alt+R", "Del"},
         {"Open in Terminal", "Open in Code Editor"}},
        {"File, a picture, a mail program", SelectionHost::fileMenu, picture,
         {"Ctrl+O", "Ctrl+T", "Ctrl+E", "Ctrl+Y", "Ctrl+Return", "Ctrl+D", "F2", "Alt+R", "Del"},
         {"Open", "Open in Terminal", "Open in Code Editor", "Preview", "Show in File Manager", "Duplicate", "Rename…",
          "Rename from Contents…", "Move to Trash", "Share…"}},
        {"File, a document, no mail program", SelectionHost::fileMenu, document,
         {"Ctrl+O", "Ctrl+T", "Ctrl+E", "Ctrl+Y", "Ctrl+Return", "Ctrl+D", "F2", "Alt+R", "Del"},
         {"Open", "Open in Terminal", "Open in Code Editor", "Preview", "Show in File Manager", "Duplicate", "Rename…",
          "Move to Trash"}},
        {"Item, nothing selected", SelectionHost::itemMenu, none, {"Tab", "Ctrl+P", "Ctrl+Alt+D", "Ctrl+Shift+X"}, {}},
        {"Item, a picture", SelectionHost::itemMenu, picture, {"Tab", "Ctrl+P", "Ctrl+Alt+D", "Ctrl+Shift+X"},
         {"Add to Staging Shelf", "Pin to Screen (Always on Top)", "Pin to Home", "Crop & Search…", "Set as Wallpaper",
          "Move to Private Collection…", "Cloak Folder in Privacy Shield"}},
        {"Item, a video, no wallpaper", SelectionHost::itemMenu, video, {"Tab", "Ctrl+P", "Ctrl+Alt+D", "Ctrl+Shift+X"},
         {"Add to Staging Shelf", "Pin to Screen (Always on Top)", "Pin to Home", "Crop & Search…",
          "Find Matching B-Roll Scenes", "Move to Private Collection…", "Cloak Folder in Privacy Shield"}},
        {"Item, the panel's PDF", SelectionHost::itemMenu, panelPdf, {"Tab", "Ctrl+P", "Ctrl+Alt+D", "Ctrl+Shift+X"},
         {"Add to Staging Shelf", "Pin to Screen (Always on Top)", "Pin to Home", "Extract Pages…",
          "Move to Private Collection…", "Cloak Folder in Privacy Shield"}},
    };
    for (const Case& c : cases) {
        const auto items = SelectionActions::barItems(c.host, c.facts);
        EXPECT_EQ(SelectionActions::printedKeys(items), c.keys) << c.what;
        EXPECT_EQ(enabledTitles(items), c.enabled) << c.what;
        // This item is left out where it cannot be used, while others are only disabled. The
        // comparison works both ways: it must be found in the Item menu when the wallpaper can be
        // set, and must not be found in the File menu even with the picture's facts.
        EXPECT_EQ(find(items, QStringLiteral("Set as Wallpaper")) != nullptr,
                  c.host == SelectionHost::itemMenu && c.facts.canSetWallpaper)
            << c.what;
    }
    // Every item the bar may show, whatever the selection.
    EXPECT_EQ(topLevel(SelectionActions::barItems(SelectionHost::itemMenu, SelectionActions::everything())),
              QStringLiteral("Add to Staging Shelf\nAdd to Collection\nTags\n---\nPin to Screen (Always on Top)\n"
                             "Pin to Home\nCompare 2 Selected Files…\nCrop & Search…\nExtract Pages…\n"
                             "Find Matching B-Roll Scenes\nSet as Wallpaper\n---\nMove to Private Collection…\n"
                             "Cloak Folder in Privacy Shield"));
}
