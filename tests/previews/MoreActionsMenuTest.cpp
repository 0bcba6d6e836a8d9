// The "More Actions" menu: which entries show for folders, applications,
// code, documents, pictures, PDFs, audio and videos, in the compact and the
// full form, with the shield's cloak, the file's tags, the staging shelf and
// the pins; and what the entries do when chosen from the built menu.
#include "PreviewsFixture.h"

#include "files/ContextualFileActionResolver.h"
#include "previews/MoreActionsMenu.h"
#include "previews/PreviewSheets.h"
#include "shelf/PinnedFilesStore.h"
#include "shelf/StagingShelfStore.h"
#include "tags/FinderTag.h"
#include "support/ScopedDesktop.h"

#include <QKeySequence>
#include <QMenu>
#include <mutex>
#include <gtest/gtest.h>

namespace {

using Facts = MoreActionsMenu::Facts;

// Titles top to bottom, "-" for a divider, submenus as "Title>".
QStringList titles(const std::vector<SelectionAction>& items)
{
    // Lists the top level only. A submenu shows up as one line, so "Tags>" says that it has
    // entries but not which ones.
    QStringList list;
    for (const auto& item : items)
        list << (item.isSeparator() ? QStringLiteral("-")
                                                                    : item.submenu.empty() ? item.title
                                                                                           : item.title + ">");
    return list;
}

// The names under which sheets count as registered. Taking one out of the facts removes the entry
// that needs it, such as "crop" for "Crop & Search…".
const QSet<QString> everySheet{"export", "collection", "crop", "smartRename", "pdfCut", "rename", "moveToFolder", "fileInfo"};

// The facts of a row on a desktop with one viewer application, every sheet
// registered, nothing staged, pinned, cloaked or tagged.
Facts factsOf(const ResultRow& row, bool compact = true)
{
    // Most facts are fixed by hand, but the editor and folder facts come from the real resolver
    // and so differ with the row.
    Facts facts;
    facts.compact = compact;
    // One application is enough for "Open With>" to appear on a file. Folders and applications go
    // without the entry even though this list is filled.
    facts.applications = {MimeApplications::Application{"viewer.desktop", "", "Viewer", "viewer %f", ""}};
    facts.sheets = everySheet;
    const ContextualFileActionResolver resolver(row, {});
    facts.canOpenInEditor = resolver.canOpenInEditor();
    facts.resolvedFolder = resolver.isFolder();
    return facts;
}

// The compact form with one application and nothing else. The empty row is only there to call
// factsOf; whatever the resolver said about it is overwritten, so these facts do not depend on a
// row.
Facts withApps()
{
    Facts facts = factsOf(ResultRow{});
    facts.sheets.clear();
    facts.canOpenInEditor = false;
    facts.resolvedFolder = false;
    return facts;
}

// The three entries that open each expected list in the two table tests.
const QStringList head{"Preview", "Copy", "Copy Path"};
// The information group, then tags and the file changes (no sheets registered).
const QStringList tail{"-", "Add to Staging Shelf (Alt+D)", "Pin to Screen (Always on Top)", "Pin to Home", "-", "Tags>", "Duplicate"};
// The full form has File Info even with no sheet registered; that is its one difference from
// `tail`. Default facts lead to this list too, as the picture, video and archive cases show.
const QStringList fullTail{"-", "File Info & Specs (Ctrl+I)", "Add to Staging Shelf (Alt+D)", "Pin to Screen (Always on Top)",
                           "Pin to Home", "-", "Tags>", "Duplicate"};
// Closes the file changes. After the divider come the private collection, for files only, and the
// trash.
const QStringList end{"Cloak Folder in Privacy Shield", "-"};

// With every sheet registered, compact: the information group for a file
// (`pip`: not a folder or application), then tags and file changes.
QStringList info(bool pip, const QString& compress)
{
    // `pip` governs two entries that lie far apart, "Pin to Screen" and "Move to Private
    // Collection…". For a folder, info(false, …) therefore ends with the cloak entry, a divider
    // and "Move to Trash". An empty `compress` leaves that line out.
    QStringList list{"-", "File Info & Specs (Ctrl+I)", "Add to Staging Shelf (Alt+D)", "Add to Collection…"};
    if (pip) list << "Pin to Screen (Always on Top)";
    list << "Pin to Home" << "-" << "Tags>" << "Rename…" << "Duplicate";
    if (!compress.isEmpty()) list << compress;
    list << "Move to Folder…" << "Cloak Folder in Privacy Shield" << "-";
    if (pip) list << "Move to Private Collection…";
    list << "Move to Trash";
    return list;
}

// Joins the parts into one flat list, so named lists and braced ones can be mixed in the order in
// which the menu shows them.
QStringList concat(std::initializer_list<QStringList> parts)
{
    QStringList all;
    for (const auto& part : parts) all << part;
    return all;
}

// The entry titled `title` (menus write "&" as "&&", and a tag's check mark
// after a tab), in submenus too.
QAction* findAction(QMenu* menu, const QString& title)
{
    // Searches depth first and returns the first match, testing an entry before its submenu. Null
    // means that no entry has the title, which the tests below also use to check that an old title
    // is gone.
    for (QAction* action : menu->actions()) {
        if (action->text().section(u'\t', 0, 0).replace("&&", "&") == title) return action;
        if (action->menu())
            if (QAction* inner = findAction(action->menu(), title)) return inner;
    }
    return nullptr;
}

} // namespace

TEST(MoreActionsMenu, GoldenEntriesPerKindOfRow)
{
    const ScopedDesktop gnome("GNOME");  // a desktop whose wallpaper can be set
    ResultRow folder = previewRow("/home/me/Projects", FileKind::doc);
    // The kind stays `doc`; this flag is what makes the row a folder. In the same way the "isApp"
    // entry below marks an application.
    folder.isFolder = true;
    ResultRow app = previewRow("/usr/share/applications/viewer.desktop", FileKind::doc);
    app.info.insert("isApp", "true");
    const ResultRow code = previewRow("/home/me/src/main.py", FileKind::code);
    const ResultRow scan = previewRow("/home/me/scan_0001.pdf", FileKind::pdf);
    const ResultRow screenshot = previewRow("/home/me/Screenshot 2024-05-01 at 10.00.00.png", FileKind::screenshot);
    ResultRow video = previewRow("/home/me/talk.mp4", FileKind::video);
    video.loc = 42;
    const ResultRow audio = previewRow("/home/me/interview.m4a", FileKind::audio);
    // The marks « » enclose the matched words. The excerpt is what brings "Copy Matched Text" into
    // this row's menu.
    const ResultRow doc = previewRow("/home/me/report.docx", FileKind::doc, QStringLiteral("the «quick» fox"));

    // The name is used for the trace only, so a failure tells which kind of row it belongs to.
    struct Case {
        const char* name;
        ResultRow row;
        QStringList expected;
    };
    // Expected lists for the compact form with every sheet registered. The screenshot's name has
    // 37 characters and is shortened to its first 16, an ellipsis and its last 15; the other names
    // here appear whole.
    const std::vector<Case> cases{
        {"folder: editor and terminal, no open-with, PiP or private collection", folder,
         concat({head, {"Open in Code Editor", "Open in Terminal"}, info(false, "Compress “Projects”")})},
        {"application: no open-with, PiP or private collection", app,
         concat({head, info(false, "Compress “viewer.desktop”")})},
        {"code: quote without an excerpt, editor, terminal, no group", code,
         concat({head, {"Copy Quote with Citation", "Open With>", "Open in Code Editor", "Open in Terminal"},
                 info(true, "Compress “main.py”")})},
        {"scanned PDF: its tools and the table, no picture or video entries", scan,
         concat({head, {"Open With>", "-", "Extract Pages…", "Crop & Search…", "Rename from Contents…",
                        "Extract Structured Table>"},
                 info(true, "Compress “scan_0001.pdf”")})},
        {"screenshot: tools, the four picture entries, then the table", screenshot,
         concat({head, {"Open With>", "-", "Crop & Search…", "Rename from Contents…", "Copy Subject Cutout (Ctrl+Alt+B)",
                        "Copy Image Pixels", "Copy as Universal PNG", "Set as Wallpaper", "Extract Structured Table>"},
                 info(true, "Compress “Screenshot 2024-…at 10.00.00.png”")})},
        {"video: tools, still, GIF, b-roll", video,
         concat({head, {"Open With>", "-", "Cut Clip…", "Crop & Search…", "Copy Still Frame at Playhead (Ctrl+Shift+C)",
                        "Copy as Animated GIF", "Find Matching B-Roll…"},
                 info(true, "Compress “talk.mp4”")})},
        {"audio: the group holds its tool only", audio,
         concat({head, {"Open With>", "-", "Cut Clip…"}, info(true, "Compress “interview.m4a”")})},
        {"document with an excerpt: no group at all", doc,
         concat({head, {"Copy Matched Text", "Copy Quote with Citation", "Open With>"}, info(true, "Compress “report.docx”")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole lists are compared, so an extra entry, a missing one or a changed order fails as
        // well.
        EXPECT_EQ(titles(MoreActionsMenu::items(c.row, factsOf(c.row))), c.expected);
    }
    // The full form always offers File Info (it posts to the window, no sheet needed).
    Facts noSheets = factsOf(doc, false);
    // Without its sheet the compact form drops File Info, as `tail` shows, so finding it here
    // depends on the full form.
    noSheets.sheets.clear();
    EXPECT_TRUE(titles(MoreActionsMenu::items(doc, noSheets)).contains("File Info & Specs (Ctrl+I)"));
}

TEST(MoreActionsMenu, EntriesPerKindOfRow)
{
    const ScopedDesktop gnome("GNOME");  // a desktop whose wallpaper can be set
    ResultRow folder = previewRow("/home/me/Projects", FileKind::doc);
    folder.isFolder = true;
    ResultRow app = previewRow("/usr/share/applications/viewer.desktop", FileKind::doc);
    app.info.insert("isApp", "true");
    const ResultRow code = previewRow("/home/me/src/main.py", FileKind::code);
    const ResultRow doc = previewRow("/home/me/notes.txt", FileKind::doc, QStringLiteral("the «quick» fox"));
    ResultRow segmentDoc = previewRow("/home/me/plain.txt", FileKind::doc);
    // A segment id without an excerpt is enough for "Copy Quote with Citation", but "Copy Matched
    // Text" stays out.
    segmentDoc.segmentID = 7;
    // The excerpt is passed as empty on purpose: the picture then has neither of the two text
    // entries.
    const ResultRow picture = previewRow("/home/me/cat.png", FileKind::image, QString());
    const ResultRow video = previewRow("/home/me/talk.mp4", FileKind::video);
    const ResultRow zip = previewRow("/home/me/bundle.zip", FileKind::doc);

    struct Case {
        const char* name;
        ResultRow row;
        Facts facts;
        QStringList expected;
    };
    // Still has the one application, so "Open With>" stays while the tail changes to the one with
    // File Info.
    Facts full = withApps();
    full.compact = false;
    // Only the folder fact is set, not the editor one, so the folder is expected to offer the
    // terminal without "Open in Code Editor".
    Facts folderFacts = withApps();
    folderFacts.resolvedFolder = true;
    // Shared by the folder and the application: `tail` without "Pin to Screen". "Duplicate" comes
    // last so that each case can add its own compress title.
    const QStringList folderTail{"-", "Add to Staging Shelf (Alt+D)", "Pin to Home", "-", "Tags>", "Duplicate"};
    // With no sheets registered, entries such as "Rename…", "Move to Folder…" and "Add to
    // Collection…" are missing throughout. The cases with default facts have no application
    // either, hence no "Open With>".
    const std::vector<Case> cases{
        {"folder: terminal, no open-with, no private collection", folder, folderFacts,
         concat({head, {"Open in Terminal"}, folderTail, {"Compress “Projects”"}, end, {"Move to Trash"}})},
        {"application: no open-with, no private collection", app, withApps(),
         concat({head, folderTail, {"Compress “viewer.desktop”"}, end, {"Move to Trash"}})},
        {"code: quote without an excerpt, terminal", code, withApps(),
         concat({head, {"Copy Quote with Citation", "Open With>", "Open in Terminal"}, tail, {"Compress “main.py”"}, end,
                 {"Move to Private Collection…", "Move to Trash"}})},
        {"document with an excerpt", doc, withApps(),
         concat({head, {"Copy Matched Text", "Copy Quote with Citation", "Open With>"}, tail, {"Compress “notes.txt”"},
                 end, {"Move to Private Collection…", "Move to Trash"}})},
        {"document with a segment only, full form", segmentDoc, full,
         concat({head, {"Copy Quote with Citation", "Open With>"}, fullTail, {"Compress “plain.txt”"}, end, {"Move to Private Collection…", "Move to Trash"}})},
        {"picture with an empty excerpt: the picture group", picture, Facts{},
         concat({head, {"-", "Copy Subject Cutout (Ctrl+Alt+B)", "Copy Image Pixels", "Copy as Universal PNG",
                        "Set as Wallpaper", "Extract Structured Table>"}, fullTail, {"Compress “cat.png”"}, end,
                 {"Move to Private Collection…", "Move to Trash"}})},
        {"video: still, GIF, b-roll", video, Facts{},
         concat({head, {"-", "Copy Still Frame at Playhead (Ctrl+Shift+C)", "Copy as Animated GIF", "Find Matching B-Roll…"},
                 fullTail, {"Compress “talk.mp4”"}, end, {"Move to Private Collection…", "Move to Trash"}})},
        {"archive: no compress", zip, Facts{},
         concat({head, fullTail, end, {"Move to Private Collection…", "Move to Trash"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(titles(MoreActionsMenu::items(c.row, c.facts)), c.expected);
    }
}

TEST(MoreActionsMenu, RegisteredSheetsCloakAndTagsChangeTheEntries)
{
    const ResultRow pdf = previewRow("/home/me/scan_0001.pdf", FileKind::pdf);
    Facts facts;
    facts.compact = true;
    // "crop" is left out while the other tools of a PDF are registered, so a gap in the group can
    // be told from a missing group.
    facts.sheets = {"pdfCut", "smartRename", "collection", "rename", "moveToFolder", "fileInfo"};
    // Makes the cloak entry offer the way back, "Uncloak Folder from Privacy Shield".
    facts.folderCloaked = true;
    // The set holds tags as plain numbers, hence the cast.
    facts.setTags = {int(FinderTag::red)};
    const auto items = MoreActionsMenu::items(pdf, facts);
    // The entries of `head` take places 0 to 2. With no application there is no "Open With>" after
    // them, so the tool group starts at place 3 and its divider and three titles fill four places.
    const QStringList list = titles(items);
    // Tools in their order, those without a sheet left out (Crop & Search).
    EXPECT_EQ(list.mid(3, 4), (QStringList{"-", "Extract Pages…", "Rename from Contents…", "Extract Structured Table>"}));
    for (const char* title : {"File Info & Specs (Ctrl+I)", "Add to Collection…", "Rename…", "Move to Folder…",
                              "Uncloak Folder from Privacy Shield"})
        EXPECT_TRUE(list.contains(title)) << title;
    // This searches the items themselves, so the title is plain "Tags", without the ">" that
    // titles() adds.
    const auto tags = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.title == "Tags"; });
    ASSERT_NE(tags, items.end());
    // The number of tags is asserted before single ones are read by place.
    ASSERT_EQ(tags->submenu.size(), 7u);
    EXPECT_EQ(tags->submenu[0].title, QStringLiteral("Red"));
    EXPECT_TRUE(tags->submenu[0].checked);
    EXPECT_FALSE(tags->submenu[3].checked);  // Green, not set
    const auto trash = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.title == "Move to Trash"; });
    EXPECT_EQ(trash->role, SelectionAction::Role::destructive);
}

TEST(MoreActionsMenu, CompressTitlesAndQuoteTests)
{
    EXPECT_EQ(ContextualFileActionResolver(previewRow("/p/a.txt", FileKind::doc), {}).compressTitle(), QStringLiteral("Compress “a.txt”"));
    // Longer than the title allows, so the middle is cut: the first 16 characters, up to "p", then
    // an ellipsis, then the last 15, "z0123456789.txt". That makes 32 characters, and the ending
    // stays readable.
    const QString longName = "abcdefghijklmnopqrstuvwxyz0123456789.txt";  // 40 characters
    EXPECT_EQ(ContextualFileActionResolver(previewRow("/p/" + longName, FileKind::doc), {}).compressTitle(),
              QStringLiteral("Compress “abcdefghijklmnop…z0123456789.txt”"));
    // An archive yields no title at all, and the menu then leaves the compress entry out. The
    // ending is matched without regard to case, as "a.ZIP" shows.
    for (const char* archive : {"/p/a.ZIP", "/p/b.dmg", "/p/c.tar", "/p/d.7z"})
        EXPECT_FALSE(ContextualFileActionResolver(previewRow(archive, FileKind::doc), {}).compressTitle()) << archive;
    // Code can be quoted because of its kind alone, while a document with neither excerpt nor
    // segment cannot.
    EXPECT_TRUE(ContextualFileActionResolver(previewRow("/p/a.py", FileKind::code), {}).hasTextExcerptOrCitation());
    EXPECT_FALSE(ContextualFileActionResolver(previewRow("/p/a.txt", FileKind::doc, QString()), {}).hasTextExcerptOrCitation());
}

TEST(MoreActionsMenu, CopyEntriesFollowTheShield)
{
    PreviewServicesRig rig;
    // These defaults are shared by the whole process. They are set before the actions object is
    // made and emptied at the end of the test, while the rig is still there.
    PreviewActions::defaultServices() = rig.services;
    const ResultRow row =
        previewRow("/Users/me/Documents/Taxes/2024.pdf", FileKind::pdf, QStringLiteral("the «quick» fox"));
    PreviewActions bar(row, {}, true);
    // Built once, before the shield is switched on, and used for all four copies. The later
    // expectations therefore hold only if the entries ask the shield when they are chosen, not
    // when the menu is made.
    std::unique_ptr<QMenu> menu(bar.makeMoreMenu(nullptr));

    findAction(menu.get(), "Copy Path")->trigger();
    EXPECT_EQ(rig.clipboardText(), row.url);
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Copied path"));
    findAction(menu.get(), "Copy Matched Text")->trigger();
    // The marks around the matched word are taken out on copying: "the «quick» fox" becomes "the
    // quick fox".
    EXPECT_EQ(rig.clipboardText(), QStringLiteral("the quick fox"));
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Copied text"));

    // Masking paths and redacting text are separate switches. Here the shield is active with only
    // the first one on, so the two copy entries have to behave differently.
    rig.shield.setIsActive(true);
    rig.shield.setMaskPaths(true);
    rig.shield.setRedactSensitiveText(false);
    findAction(menu.get(), "Copy Path")->trigger();
    // The masked form keeps the file and its nearest folder; what lies between the home sign and
    // "Taxes" shrinks to an ellipsis.
    EXPECT_EQ(rig.clipboardText(), QStringLiteral("~/…/Taxes/2024.pdf"));
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Copied path (transient)"));
    // Masking is off: the text is copied as it is and not called masked.
    findAction(menu.get(), "Copy Matched Text")->trigger();
    EXPECT_EQ(rig.clipboardText(), QStringLiteral("the quick fox"));
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Copied text (transient)"));
    PreviewActions::defaultServices() = {};
}

TEST(MoreActionsMenu, TagAndCloakEntriesToggleAndReport)
{
    PreviewServicesRig rig;
    PreviewActions::defaultServices() = rig.services;
    // The file has to exist on disk, because tags are kept in its user attributes.
    const QString path = rig.temp.write("Private/report.pdf", "x");
    int cloakChanges = 0;
    PreviewActions::Callbacks callbacks;
    // Counts through a reference to the local variable, which is declared before the actions
    // object and so outlives it.
    callbacks.onPrivacyCloakChanged = [&] { ++cloakChanges; };
    PreviewActions bar(previewRow(path, FileKind::pdf), callbacks, true);

    // The tag is set before the menu is built, so that the menu starts with Green checked. It also
    // tries out the file system: if the tag does not stick, the rest cannot be tested and the test
    // is skipped.
    bar.fileActions().toggleTag(bar.row(), FinderTag(FinderTag::green));
    if (!FinderTag::hasTag("Green", path)) GTEST_SKIP() << "the scratch file system keeps no user attributes";
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Added Green Tag"));
    std::unique_ptr<QMenu> menu(bar.makeMoreMenu(nullptr));
    QAction* green = findAction(menu.get(), "Green");
    ASSERT_TRUE(green);
    EXPECT_FALSE(green->icon().isNull());  // the check mark
    // Choosing the checked tag takes it off the file; the assertions read the tag back from disk
    // as well as the toast.
    green->trigger();
    EXPECT_FALSE(FinderTag::hasTag("Green", path));
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Removed Green Tag"));
    // The same menu still shows the check mark, but the tag is gone: the
    // toast follows what was done, not the mark.
    green->trigger();
    EXPECT_TRUE(FinderTag::hasTag("Green", path));
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Added Green Tag"));

    // Cloaking applies to the folder that holds the file, here "Private", and not to the file
    // itself.
    const QString folder = QFileInfo(path).path();
    findAction(menu.get(), "Cloak Folder in Privacy Shield")->trigger();
    EXPECT_TRUE(rig.shield.isCloaked(folder));
    EXPECT_EQ(cloakChanges, 1);
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Folder cloaked in Privacy Shield"));
    // Calls the toggle directly with the same callback. It goes by the shield's present state, so
    // a second call on the same folder undoes the first.
    bar.fileActions().toggleCloak(folder, callbacks.onPrivacyCloakChanged);
    EXPECT_FALSE(rig.shield.isCloaked(folder));
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Folder uncloaked from Privacy Shield"));
    PreviewActions::defaultServices() = {};
}

namespace {

// The menu's own services over a private shelf, pin store and recorders.
struct MenuRig {
    // Wires both sets of default services to objects the rig owns. The stores are built first,
    // with the fixture's toasts and shield, and then handed to the menu as plain pointers.
    MenuRig()
    {
        PreviewActions::defaultServices() = files.services;
        RememberedFilesServices pinServices;
        pinServices.toasts = files.toasts.get();
        pinServices.defaults = &files.defaults;
        pinServices.shield = &files.shield;
        pinServices.log = [](const QString&) {};
        // The pins are kept in the rig's temporary folder, so a test neither reads nor changes the
        // user's own.
        pins = std::make_unique<PinnedFilesStore>(files.temp.file("pins"), pinServices);
        StagingShelfStore::Services shelfServices;
        shelfServices.toasts = files.toasts.get();
        shelfServices.shield = &files.shield;
        shelfServices.pasteboard = &files.pasteboard;
        shelf = std::make_unique<StagingShelfStore>(shelfServices);
        // A reference to the shared defaults, so the assignments below take effect at once for
        // menus made later.
        MoreActionsMenu::Services& services = MoreActionsMenu::defaultServices();
        services.staging = shelf.get();
        services.pins = pins.get();
        services.toasts = files.toasts.get();
        // Records the path instead of opening a window. The recorders hold `this`, so the rig must
        // stay where it is until its destructor clears the services.
        services.pinToScreen = [this](const ResultRow& row) { pinnedOnScreen << row.url; };
        services.openInEditor = [this](const QString& folder) {
            // The lock allows the folder to be reported on a different thread from the one that
            // reads the list in the test.
            std::lock_guard lock(mutex);
            editorFolders << folder;
        };
    }
    // Pending pins are written first, while the store and its folder still exist. The defaults are
    // then emptied before the members they point to are destroyed.
    ~MenuRig()
    {
        pins->flushSynchronously();
        MoreActionsMenu::defaultServices() = {};
        PreviewActions::defaultServices() = {};
    }
    QStringList editorFoldersNow()
    {
        // Returns a copy made under the lock, so the caller can compare it while further folders
        // may still come in.
        std::lock_guard lock(mutex);
        return editorFolders;
    }
    // Stands first and is therefore destroyed last: the pin store and the shelf below hold
    // pointers to its toasts and shield.
    PreviewServicesRig files;
    std::unique_ptr<PinnedFilesStore> pins;
    std::unique_ptr<StagingShelfStore> shelf;
    QStringList pinnedOnScreen;
    std::mutex mutex;
    QStringList editorFolders;
};

// Makes a fresh menu and gives the caller ownership. Used inside a longer expression, the menu
// lives until the end of that statement, so the action found in it is still valid while it is
// triggered.
std::unique_ptr<QMenu> menuFor(PreviewActions& bar) { return std::unique_ptr<QMenu>(bar.makeMoreMenu(nullptr)); }

} // namespace

TEST(MoreActionsMenu, StagingAndPinEntriesFollowTheStoresBothWays)
{
    MenuRig rig;
    const QString path = rig.files.temp.write("notes/plan.txt", "x");
    PreviewActions bar(previewRow(path, FileKind::doc), {}, true);

    findAction(menuFor(bar).get(), "Add to Staging Shelf (Alt+D)")->trigger();
    EXPECT_TRUE(rig.shelf->isStaged(path));
    EXPECT_EQ(rig.files.lastMessage(), QStringLiteral("Added to the staging shelf (Alt+D)"));
    // The menu is made again when it opens: the title follows the shelf.
    auto menu = menuFor(bar);
    // The new menu must have swapped the title, not added a second entry next to the old one.
    ASSERT_FALSE(findAction(menu.get(), "Add to Staging Shelf (Alt+D)"));
    findAction(menu.get(), "Remove from Staging Shelf (Alt+D)")->trigger();
    EXPECT_FALSE(rig.shelf->isStaged(path));
    EXPECT_EQ(rig.files.lastMessage(), QStringLiteral("Removed from the staging shelf"));

    findAction(menuFor(bar).get(), "Pin to Home")->trigger();
    // The store itself is asked as well as the toast, so a message without a real pin would fail.
    EXPECT_TRUE(rig.pins->areAllPinned(QStringList{path}));
    EXPECT_EQ(rig.files.lastMessage(), QStringLiteral("Pinned to Home"));
    // A pin made elsewhere shows too: unpin it from the menu.
    menu = menuFor(bar);
    ASSERT_FALSE(findAction(menu.get(), "Pin to Home"));
    findAction(menu.get(), "Unpin from Home")->trigger();
    EXPECT_FALSE(rig.pins->areAllPinned(QStringList{path}));
    EXPECT_EQ(rig.files.lastMessage(), QStringLiteral("Unpinned from Home"));

    findAction(menuFor(bar).get(), "Pin to Screen (Always on Top)")->trigger();
    // The recorder from the rig receives the row, so no window is opened and its path can be
    // compared.
    EXPECT_EQ(rig.pinnedOnScreen, QStringList{path});
}

TEST(MoreActionsMenu, EditorOpensTheRowsFolderAndFileInfoFollowsTheForm)
{
    MenuRig rig;
    const QString code = rig.files.temp.write("src/main.py", "print(1)\n");
    // The second row is the folder that holds the source file, so both rows should lead to the
    // same place.
    ResultRow folder = previewRow(QFileInfo(code).path(), FileKind::doc);
    folder.isFolder = true;
    for (const ResultRow& row : {previewRow(code, FileKind::code), folder}) {
        // Each actions object and its menu are gone by the next turn, perhaps before the folder is
        // reported. The recorder writes into the rig, which outlives them.
        PreviewActions bar(row, {}, true);
        findAction(menuFor(bar).get(), "Open in Code Editor")->trigger();
    }
    // Both open the folder of the code: a file's parent, a folder itself.
    ASSERT_TRUE(waitUntil([&] { return rig.editorFoldersNow().size() == 2; }));
    // The two folders are equal, so the comparison does not depend on which report arrives first.
    EXPECT_EQ(rig.editorFoldersNow(), (QStringList{QFileInfo(code).path(), QFileInfo(code).path()}));

    // The full form asks the window to show its information drawer.
    PostedNotifications posted;
    // Made in the full form, and after the recorder for notifications, so that the request sent
    // below is caught.
    PreviewActions full(previewRow(code, FileKind::code), {}, false);
    auto menu = menuFor(full);
    // "&" in a title is shown, not taken as a mnemonic ("File Info & Specs").
    for (QAction* action : menu->actions())
        EXPECT_TRUE(QKeySequence::mnemonic(action->text()).isEmpty()) << action->text().toStdString();
    // Choosing the entry should post a notification. The check looks only at the end of the name,
    // so anything in front of it does not matter.
    findAction(menu.get(), "File Info & Specs (Ctrl+I)")->trigger();
    EXPECT_TRUE(std::any_of(posted.names.begin(), posted.names.end(),
                            [](const QString& name) { return name.endsWith(QLatin1String("toggleFileInfo")); }))
        << posted.names.join(", ").toStdString();
}

namespace {

// The menu's lines as drawn: "-" for a divider, submenus' lines indented by two
// spaces, a tag's check mark and "&&" undone.
QStringList drawnLines(const QMenu& menu, const QString& indent = {})
{
    // Walks the widget's actions and goes into submenus, adding two spaces for each level. The
    // result has the same form as modelLines gives, so the two can be compared directly.
    QStringList lines;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            lines << indent + "-";
            // A divider has neither text nor submenu to list, so the walk goes on with the next
            // action.
            continue;
        }
        // Undoes the two changes made for display: what follows a tab is cut off, and "&&" becomes
        // "&" again, so "Crop && Search…" reads as the model has it.
        lines << indent + action->text().section(u'\t', 0, 0).replace("&&", "&");
        if (action->menu()) lines << drawnLines(*action->menu(), indent + "  ");
    }
    return lines;
}

// Writes the model's items in the form of drawnLines. An item without a submenu adds nothing in
// the second step, as the recursion returns an empty list.
QStringList modelLines(const std::vector<SelectionAction>& items, const QString& indent = {})
{
    QStringList lines;
    for (const SelectionAction& item : items) {
        lines << indent + (item.isSeparator() ? QStringLiteral("-") : item.title);
        lines << modelLines(item.submenu, indent + "  ");
    }
    return lines;
}

} // namespace

// The menu the pill opens is the selection model's list for the row, item by item.
TEST(MoreActionsMenu, TheBuiltMenuDrawsTheModelsItems)
{
    MenuRig rig;
    const QString path = rig.files.temp.write("shots/cat.png", "x");
    // Both forms are compared, since the form affects the entries and is passed both to the
    // actions object and to the facts.
    for (const bool compact : {true, false}) {
        SCOPED_TRACE(compact ? "compact" : "full");
        PreviewActions bar(previewRow(path, FileKind::image), {}, compact);
        const auto menu = menuFor(bar);
        // The expected items come from facts gathered for the same row, form and shield. Nothing
        // is staged, pinned or tagged between building the menu and this call, so both describe
        // the same state.
        const auto items =
            MoreActionsMenu::items(bar.row(), MoreActionsMenu::factsFor(bar.row(), compact, rig.files.shield));
        // Titles, dividers, order and nesting are all part of the comparison, but icons and check
        // marks are not.
        EXPECT_EQ(drawnLines(*menu), modelLines(items));
        // Two empty lists would be equal too; a known entry shows that the menu was really filled.
        EXPECT_TRUE(drawnLines(*menu).contains("Move to Trash"));
    }
}
