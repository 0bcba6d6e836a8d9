// The "More Actions" menu: which entries show for folders, applications,
// code, documents, pictures, PDFs and videos, in the compact and the full
// form, with the shield's cloak and the file's tags; and what the copy, tag
// and cloak entries do when chosen from the built menu.
#include "PreviewsFixture.h"

#include "previews/MoreActionsMenu.h"
#include "previews/PreviewSheets.h"
#include "tags/FinderTag.h"

#include <QMenu>
#include <gtest/gtest.h>

namespace {

using Facts = MoreActionsMenu::Facts;

// Titles top to bottom, "-" for a divider, submenus as "Title>".
QStringList titles(const std::vector<MoreActionsItem>& items)
{
    QStringList list;
    for (const auto& item : items)
        list << (item.action == MoreActionsItem::Action::separator ? QStringLiteral("-")
                                                                    : item.submenu.empty() ? item.title
                                                                                           : item.title + ">");
    return list;
}

Facts withApps()
{
    Facts facts;
    facts.compact = true;
    facts.applications = {MimeApplications::Application{"viewer.desktop", "", "Viewer", "viewer %f", ""}};
    return facts;
}

const QStringList head{"Quick Look", "Copy", "Copy Path"};
// The information group, then tags and the file changes.
const QStringList tail{"-", "-", "Tags>", "Duplicate"};
const QStringList fullTail{"-", "File Info & Specs (Ctrl+I)", "-", "Tags>", "Duplicate"};
const QStringList end{"Cloak Folder in Privacy Shield", "-"};

QStringList concat(std::initializer_list<QStringList> parts)
{
    QStringList all;
    for (const auto& part : parts) all << part;
    return all;
}

QAction* find(QMenu* menu, const QString& title)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == title) return action;
        if (action->menu())
            if (QAction* inner = find(action->menu(), title)) return inner;
    }
    return nullptr;
}

} // namespace

TEST(MoreActionsMenu, EntriesPerKindOfRow)
{
    ResultRow folder = previewRow("/home/me/Projects", FileKind::doc);
    folder.isFolder = true;
    ResultRow app = previewRow("/usr/share/applications/viewer.desktop", FileKind::doc);
    app.info.insert("isApp", "true");
    const ResultRow code = previewRow("/home/me/src/main.py", FileKind::code);
    const ResultRow doc = previewRow("/home/me/notes.txt", FileKind::doc, QStringLiteral("the «quick» fox"));
    ResultRow segmentDoc = previewRow("/home/me/plain.txt", FileKind::doc);
    segmentDoc.segmentID = 7;
    const ResultRow picture = previewRow("/home/me/cat.png", FileKind::image, QString());
    const ResultRow video = previewRow("/home/me/talk.mp4", FileKind::video);
    const ResultRow zip = previewRow("/home/me/bundle.zip", FileKind::doc);

    struct Case {
        const char* name;
        ResultRow row;
        Facts facts;
        QStringList expected;
    };
    Facts full = withApps();
    full.compact = false;
    const std::vector<Case> cases{
        {"folder: terminal, no open-with, no private collection", folder, withApps(),
         concat({head, {"Open in Terminal"}, tail, {"Compress “Projects”"}, end, {"Move to Trash"}})},
        {"application: no open-with, no private collection", app, withApps(),
         concat({head, tail, {"Compress “viewer.desktop”"}, end, {"Move to Trash"}})},
        {"code: quote without an excerpt, terminal", code, withApps(),
         concat({head, {"Copy Quote with Citation", "Open With>", "Open in Terminal"}, tail, {"Compress “main.py”"}, end,
                 {"Move to Private Collection…", "Move to Trash"}})},
        {"document with an excerpt", doc, withApps(),
         concat({head, {"Copy Matched Text", "Copy Quote with Citation", "Open With>"}, tail, {"Compress “notes.txt”"},
                 end, {"Move to Private Collection…", "Move to Trash"}})},
        {"document with a segment only, full form", segmentDoc, full,
         concat({head, {"Copy Quote with Citation", "Open With>"}, fullTail, {"Compress “plain.txt”"}, end, {"Move to Private Collection…", "Move to Trash"}})},
        {"picture with an empty excerpt: the table group", picture, Facts{},
         concat({head, {"-", "Copy Subject Cutout (Ctrl+Alt+B)", "Set as Desktop Picture", "Extract Structured Table>"}, fullTail, {"Compress “cat.png”"}, end,
                 {"Move to Private Collection…", "Move to Trash"}})},
        {"video: b-roll", video, Facts{},
         concat({head, {"-", "Find Matching B-Roll…"}, fullTail, {"Compress “talk.mp4”"}, end,
                 {"Move to Private Collection…", "Move to Trash"}})},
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
    facts.sheets = {"pdfCut", "smartRename", "collection", "rename", "moveToFolder", "fileInfo"};
    facts.folderCloaked = true;
    facts.setTags = {int(FinderTag::red)};
    const auto items = MoreActionsMenu::items(pdf, facts);
    const QStringList list = titles(items);
    // Tools in their order, those without a sheet left out (Crop & Search).
    EXPECT_EQ(list.mid(3, 4), (QStringList{"-", "Extract Pages…", "Rename from Contents…", "Extract Structured Table>"}));
    for (const char* title : {"File Info & Specs (Ctrl+I)", "Add to Collection…", "Rename…", "Move to Folder…",
                              "Uncloak Folder from Privacy Shield"})
        EXPECT_TRUE(list.contains(title)) << title;
    const auto tags = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.title == "Tags"; });
    ASSERT_NE(tags, items.end());
    ASSERT_EQ(tags->submenu.size(), 7u);
    EXPECT_EQ(tags->submenu[0].title, QStringLiteral("Red"));
    EXPECT_EQ(tags->submenu[0].symbol, QStringLiteral("checkmark"));
    EXPECT_TRUE(tags->submenu[3].symbol.isEmpty());  // Green, not set
    const auto trash = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.title == "Move to Trash"; });
    EXPECT_TRUE(trash->destructive);
}

TEST(MoreActionsMenu, CompressTitlesAndQuoteTests)
{
    EXPECT_EQ(MoreActionsMenu::compressTitle(previewRow("/p/a.txt", FileKind::doc)), QStringLiteral("Compress “a.txt”"));
    const QString longName = "abcdefghijklmnopqrstuvwxyz0123456789.txt";  // 40 characters
    EXPECT_EQ(MoreActionsMenu::compressTitle(previewRow("/p/" + longName, FileKind::doc)),
              QStringLiteral("Compress “abcdefghijklmnop…z0123456789.txt”"));
    for (const char* archive : {"/p/a.ZIP", "/p/b.dmg", "/p/c.tar", "/p/d.7z"})
        EXPECT_FALSE(MoreActionsMenu::compressTitle(previewRow(archive, FileKind::doc))) << archive;
    EXPECT_TRUE(MoreActionsMenu::hasTextExcerptOrCitation(previewRow("/p/a.py", FileKind::code)));
    EXPECT_FALSE(MoreActionsMenu::hasTextExcerptOrCitation(previewRow("/p/a.txt", FileKind::doc, QString())));
}

TEST(MoreActionsMenu, CopyEntriesFollowTheShield)
{
    PreviewServicesRig rig;
    PreviewActions::defaultServices() = rig.services;
    const ResultRow row =
        previewRow("/Users/me/Documents/Taxes/2024.pdf", FileKind::pdf, QStringLiteral("the «quick» fox"));
    PreviewActions bar(row, {}, true);
    std::unique_ptr<QMenu> menu(bar.makeMoreMenu(nullptr));

    find(menu.get(), "Copy Path")->trigger();
    EXPECT_EQ(rig.clipboardText(), row.url);
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Copied path"));
    find(menu.get(), "Copy Matched Text")->trigger();
    EXPECT_EQ(rig.clipboardText(), QStringLiteral("the quick fox"));
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Copied text"));

    rig.shield.setIsActive(true);
    rig.shield.setMaskPaths(true);
    rig.shield.setRedactSensitiveText(false);
    find(menu.get(), "Copy Path")->trigger();
    EXPECT_EQ(rig.clipboardText(), QStringLiteral("~/…/Taxes/2024.pdf"));
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Copied path (transient)"));
    // Masking is off: the text is copied as it is and not called masked.
    find(menu.get(), "Copy Matched Text")->trigger();
    EXPECT_EQ(rig.clipboardText(), QStringLiteral("the quick fox"));
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Copied text (transient)"));
    PreviewActions::defaultServices() = {};
}

TEST(MoreActionsMenu, TagAndCloakEntriesToggleAndReport)
{
    PreviewServicesRig rig;
    PreviewActions::defaultServices() = rig.services;
    const QString path = rig.temp.write("Private/report.pdf", "x");
    int cloakChanges = 0;
    PreviewActions::Callbacks callbacks;
    callbacks.onPrivacyCloakChanged = [&] { ++cloakChanges; };
    PreviewActions bar(previewRow(path, FileKind::pdf), callbacks, true);

    bar.fileActions().toggleTag(bar.row(), FinderTag(FinderTag::green));
    if (!FinderTag::hasTag("Green", path)) GTEST_SKIP() << "the scratch file system keeps no user attributes";
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Added Green Tag"));
    std::unique_ptr<QMenu> menu(bar.makeMoreMenu(nullptr));
    QAction* green = find(menu.get(), "Green");
    ASSERT_TRUE(green);
    EXPECT_FALSE(green->icon().isNull());  // the check mark
    green->trigger();
    EXPECT_FALSE(FinderTag::hasTag("Green", path));
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Removed Green Tag"));

    const QString folder = QFileInfo(path).path();
    find(menu.get(), "Cloak Folder in Privacy Shield")->trigger();
    EXPECT_TRUE(rig.shield.isCloaked(folder));
    EXPECT_EQ(cloakChanges, 1);
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Folder cloaked in Privacy Shield"));
    bar.fileActions().toggleCloak(folder, callbacks.onPrivacyCloakChanged);
    EXPECT_FALSE(rig.shield.isCloaked(folder));
    EXPECT_EQ(rig.lastMessage(), QStringLiteral("Folder uncloaked from Privacy Shield"));
    PreviewActions::defaultServices() = {};
}
