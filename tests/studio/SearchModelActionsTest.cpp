// The browsing window's actions that leave the files where they are: opening
// (missing files, media, stray desktop entries), the folder actions, reveal,
// the five path styles, quote and text copies with their exact clipboard
// shapes, the shelf, collections and the compare pair.
#include "StudioActionFixture.h"

#include "Platform/DesktopOpen.h"
#include "Platform/NotificationCenter.h"
#include "collections/CollectionsStore.h"
#include "files/PathFormatter.h"
#include "prefs/CoreNotifications.h"
#include "search/RecentSearchesStore.h"
#include "shelf/RecentlyOpenedStore.h"
#include "shelf/StagingShelfStore.h"

#include <QClipboard>
#include <QGuiApplication>

#include <limits>

namespace {

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

} // namespace

using SearchModelActions = StudioActionFixture;

// One vector collects the inline player hook and both notifications, so comparing it as a whole
// checks their order as well as their presence.
TEST_F(SearchModelActions, OpenChecksTheFileRecordsOnceAndStopsOtherPlayers)
{
    std::vector<QString> order;
    model->desktop.pauseInlinePlayer = [&] { order.push_back(QStringLiteral("pause")); };
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Both observers push the name they are called with, so the entries compared further down are
    // the notification names themselves.
    auto floating = center.addObserver(CoreNotifications::pauseFloatingPlayer,
                                       [&](const QString& name, const auto&) { order.push_back(name); });
    auto all = center.addObserver(CoreNotifications::stopAllMediaPlayback,
                                  [&](const QString& name, const auto&) { order.push_back(name); });

    // A file deleted since it was listed: the warning, nothing recorded or opened.
    const QString gone = dir.file(QStringLiteral("gone.pdf"));
    // The opened-files store is shared, so the test compares with a count taken just before the
    // call instead of expecting zero.
    const auto recordedBefore = RecentlyOpenedStore::shared().visibleRows(false).size();
    model->open(rowFor(gone, FileKind::pdf));
    EXPECT_EQ(nextToast(), QStringLiteral("Original file is missing or unavailable"));
    EXPECT_EQ(RecentlyOpenedStore::shared().visibleRows(false).size(), recordedBefore);
    EXPECT_TRUE(engine.openedRows.empty());

    // A video on the Recent page: players stop first, in order, the list
    // shows it at once, and the query goes to the search history.
    model->setNavSection(StudioNavSection::recent());
    // The spaces around the words are deliberate: the history check below accepts the query with
    // or without them, so this test does not fix whether it is trimmed.
    model->setQuery(QStringLiteral("  holiday clip "));
    const QString clip = file(QStringLiteral("clip.mp4"));
    model->open(rowFor(clip, FileKind::video));
    // The row reaches the engine some time after open() returns, hence the wait. It is an ASSERT
    // because back() on an empty vector below would be undefined.
    ASSERT_TRUE(waitFor([&] { return !engine.openedRows.empty(); }));
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("pause"), CoreNotifications::pauseFloatingPlayer,
                                           CoreNotifications::stopAllMediaPlayback}));
    EXPECT_EQ(engine.openedRows.back().url, clip);
    const auto& recents = model->allRecentRows();
    // Exactly one match rules out both a clip that is missing from the list and one that was added
    // twice.
    EXPECT_EQ(std::count_if(recents.begin(), recents.end(), [&](const ResultRow& r) { return r.url == clip; }), 1);
    EXPECT_TRUE(RecentSearchesStore::shared().queries().contains(QStringLiteral("holiday clip")) ||
                RecentSearchesStore::shared().queries().contains(QStringLiteral("  holiday clip ")));

    // A PDF with the shield on: nothing posted, no history entry.
    order.clear();
    PrivacyShieldStore::shared().setIsActive(true);
    model->setQuery(QStringLiteral("secret words"));
    const QString pdf = file(QStringLiteral("report.pdf"));
    model->open(rowFor(pdf, FileKind::pdf));
    // The video's row is still in openedRows, so the PDF brings the size to two. The shield
    // therefore holds back the history entry and not the opening itself.
    ASSERT_TRUE(waitFor([&] { return engine.openedRows.size() == 2; }));
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(RecentSearchesStore::shared().queries().contains(QStringLiteral("secret words")));
}

// A row marked as a folder turns open() into navigation: the section changes, the place left
// behind goes on the back stack, and the engine is not asked to open anything.
TEST_F(SearchModelActions, FolderRowBrowsesIntoTheFolderWithHistory)
{
    const QString folder = dir.file(QStringLiteral("photos"));
    QDir().mkpath(folder);
    ResultRow row = rowFor(folder);
    row.isFolder = true;
    model->open(row);
    ASSERT_TRUE(waitFor([&] { return model->navSection() == StudioNavSection::folder(folder); }));
    EXPECT_FALSE(model->backStack().isEmpty());
    EXPECT_TRUE(engine.openedRows.empty());
}

TEST_F(SearchModelActions, DesktopEntryOutsideTheApplicationFoldersIsNeverRun)
{
    std::vector<QString> launched;
    // Replacing the hook with a recorder means a launch would show up in the vector instead of
    // starting a program.
    model->desktop.launchApplication = [&](const QString& path) { launched.push_back(path); };
    const QString stray = file(QStringLiteral("Downloads/evil.desktop"),
                               "[Desktop Entry]\nType=Application\nName=Evil\nExec=sh -c 'touch pwned'\n");
    ResultRow row = rowFor(stray);
    // The row claims to be an application, yet it is expected to go to the engine like a document.
    // The flag alone must not lead to a launch; where the entry lies decides.
    row.info.insert(QStringLiteral("isApp"), QStringLiteral("true"));
    model->open(row);
    ASSERT_TRUE(waitFor([&] { return !engine.openedRows.empty(); }));
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(engine.openedRows.front().url, stray);

    // What each path turns into: only an entry inside an applications folder is launched.
    const QString apps = dir.file(QStringLiteral("share/applications"));
    const QString installed = file(QStringLiteral("share/applications/editor.desktop"), "[Desktop Entry]\n");
    const QString nested = file(QStringLiteral("share/applications/kde/tool.desktop"), "[Desktop Entry]\n");
    // The text of this path begins with the applications folder, but the two parent steps climb
    // out of share/applications again and end at the stray entry in Downloads. Comparing the start
    // of the raw string would wrongly count it as installed.
    const QString sneaky = apps + QStringLiteral("/../../Downloads/evil.desktop");
    const QString plain = file(QStringLiteral("notes.txt"));
    struct Case {
        QString path;
        QStringList expected;
    } cases[] = {
        {installed, {QStringLiteral("gio"), QStringLiteral("launch"), installed}},
        {nested, {QStringLiteral("gio"), QStringLiteral("launch"), nested}},
        {stray, {QStringLiteral("xdg-open"), stray}},
        {sneaky, {QStringLiteral("xdg-open"), QFileInfo(sneaky).absoluteFilePath()}},
        {plain, {QStringLiteral("xdg-open"), plain}},
    };
    // Apart from the path, the command depends on the list of application folders passed in, here
    // just the one. An entry in a subfolder such as kde still counts as inside it.
    for (const Case& c : cases) EXPECT_EQ(DesktopOpen::command(c.path, {apps}), c.expected) << c.path.toStdString();
}

// Both hooks return the name of the program they opened, and the model builds its toast from that:
// "xterm" gives "Opened in xterm".
TEST_F(SearchModelActions, FolderActionsOpenTheFolderThatHoldsTheSelection)
{
    QStringList terminalFolders;
    std::vector<std::pair<std::optional<QString>, QString>> editorCalls;
    model->desktop.openInTerminal = [&](const QString& folder) {
        terminalFolders << folder;
        return QStringLiteral("xterm");
    };
    model->desktop.openInEditor = [&](const std::optional<QString>& id, const QString& folder) {
        editorCalls.emplace_back(id, folder);
        return QStringLiteral("Kate");
    };
    // The test has selected nothing at this point, and the home folder is what gets opened.
    model->openCurrentFolderInTerminal();
    EXPECT_EQ(nextToast(), QStringLiteral("Opened in xterm"));
    EXPECT_EQ(terminalFolders, QStringList{QDir::homePath()});

    const QString doc = file(QStringLiteral("project/readme.md"));
    show({rowFor(doc)}, {doc});
    model->setSelection(doc);
    // The editor id is stored after the model was built and still arrives in the hook, so it has
    // to be looked up when the action runs. The hook receives the id together with the folder that
    // holds the selected file, not the file's own path.
    defaults->setText(QStringLiteral("codeEditor"), QStringLiteral("org.kde.kate.desktop"));
    model->openCurrentFolderInEditor();
    EXPECT_EQ(nextToast(), QStringLiteral("Opened in Kate"));
    ASSERT_EQ(editorCalls.size(), 1u);
    EXPECT_EQ(editorCalls[0].first, QStringLiteral("org.kde.kate.desktop"));
    EXPECT_EQ(editorCalls[0].second, dir.file(QStringLiteral("project")));
}

TEST_F(SearchModelActions, RevealKeepsTheFilesThatStillExist)
{
    std::vector<QStringList> revealed;
    model->desktop.reveal = [&](const QStringList& paths) { revealed.push_back(paths); };
    const QString a = file(QStringLiteral("a.txt")), b = file(QStringLiteral("b.txt"));
    const QString gone = dir.file(QStringLiteral("gone.txt"));
    // The selected ids go in as a set, which has no order, so the a, b order expected below has to
    // come from the rows. The missing file sits between them to show that dropping it leaves its
    // neighbours in place.
    show({rowFor(a), rowFor(gone), rowFor(b)}, {a, gone, b});
    model->revealSelectedInFinder();
    ASSERT_TRUE(waitFor([&] { return !revealed.empty(); }));
    EXPECT_EQ(revealed[0], (QStringList{a, b}));
    // Losing part of the selection is silent; the warning is for a selection with no file left, as
    // in the second half.
    EXPECT_TRUE(toasts.isEmpty());

    show({rowFor(gone)}, {gone});
    model->revealSelectedInFinder();
    EXPECT_EQ(nextToast(), QStringLiteral("Original file is missing or unavailable"));
    // The count stays at the one call made earlier, so the hook is not run with an empty list.
    EXPECT_EQ(revealed.size(), 1u);
}

TEST(PathFormatter, FiveStyles)
{
    // The home folder is passed to the formatter as an argument, which keeps the expected strings
    // the same whichever account runs the test.
    const QString home = QStringLiteral("/home/ann");
    // A space, square brackets and an apostrophe in one name exercise the quoting rules of the
    // shell, Markdown and URL styles together.
    const QString odd = QStringLiteral("/home/ann/My [draft] it's.txt");
    // Two tilde cases must come back unchanged: /srv/home/ann/x has the home path in the middle,
    // and /home/annex/x merely starts with the same letters. The home path has to match at the
    // start and end at a folder boundary.
    struct Case {
        QString path;
        // Shell style leaves a plain path bare and otherwise wraps it in single quotes. An
        // apostrophe cannot stand inside those, so it closes the quote, adds an escaped apostrophe
        // and opens the quote again: it's becomes it'\''s.
        PathFormatStyle style;
        // In Markdown the same brackets are escaped in two ways: with a backslash in the label,
        // and as %5B and %5D in the link target.
        QString expected;
    } cases[] = {
        {odd, PathFormatStyle::posix, odd},
        {odd, PathFormatStyle::tilde, QStringLiteral("~/My [draft] it's.txt")},
        {QStringLiteral("/srv/home/ann/x"), PathFormatStyle::tilde, QStringLiteral("/srv/home/ann/x")},
        {QStringLiteral("/home/annex/x"), PathFormatStyle::tilde, QStringLiteral("/home/annex/x")},
        {QStringLiteral("/tmp/plain-name_1.txt"), PathFormatStyle::shellEscaped, QStringLiteral("/tmp/plain-name_1.txt")},
        {odd, PathFormatStyle::shellEscaped, QStringLiteral("'/home/ann/My [draft] it'\\''s.txt'")},
        {odd, PathFormatStyle::markdown,
         QStringLiteral("[My \\[draft\\] it's.txt](<file:///home/ann/My%20%5Bdraft%5D%20it's.txt>)")},
        {QStringLiteral("/tmp/a b.txt"), PathFormatStyle::fileURL, QStringLiteral("file:///tmp/a%20b.txt")},
    };
    for (const Case& c : cases) EXPECT_EQ(PathFormatter::format(c.path, c.style, home), c.expected) << c.path.toStdString();
}

TEST_F(SearchModelActions, PathCopyTakesEachFileOnceAndSaysTransientOnlyWhenItWas)
{
    const QString a = file(QStringLiteral("a.txt")), b = file(QStringLiteral("b.txt"));
    // One file shown twice (two groups): copied once.
    show({rowFor(a, FileKind::doc, QStringLiteral("a@tag1")), rowFor(b), rowFor(a, FileKind::doc, QStringLiteral("a@tag2"))},
         {QStringLiteral("a@tag1"), b, QStringLiteral("a@tag2")});
    model->copySelectedPathFormatted(PathFormatStyle::posix);
    // Paths follow the order of first appearance, joined by a line break with none after the last.
    EXPECT_EQ(clipboardText(), a + u'\n' + b);
    EXPECT_EQ(toasts.back(), QStringLiteral("Copied POSIX Path"));

    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    shield.setIsActive(true);
    shield.setTransientClipboard(true);
    model->copySelectedPathFormatted(PathFormatStyle::posix);
    EXPECT_EQ(toasts.back(), QStringLiteral("Copied POSIX Path (transient)"));
    // The shield stays on while the transient setting goes off, and the suffix disappears. It
    // takes both switches to get "(transient)".
    shield.setTransientClipboard(false);
    model->copySelectedPathFormatted(PathFormatStyle::fileURL);
    EXPECT_EQ(toasts.back(), QStringLiteral("Copied File URL"));
    shield.setTransientClipboard(true);

    // With nothing selected no toast is expected, and toasts.back() would still hold the previous
    // one, so the count is compared instead.
    const auto before = toasts.size();
    model->setSelectedIDs({});
    model->copySelectedPathFormatted(PathFormatStyle::posix);
    EXPECT_EQ(toasts.size(), before);
}

TEST_F(SearchModelActions, QuoteAndTextCopiesHaveTheirExactShapes)
{
    ResultRow code = rowFor(QStringLiteral("/src/Tool.PY"), FileKind::code);
    // The excerpt carries match marks, mixed line endings, trailing spaces and blank outer lines.
    // The code quote must lose all of these but keep the indentation, which has meaning in source
    // code.
    code.excerpt = QStringLiteral("\n    def «run»(self):\r\n        return 1   \n\n");
    code.loc = 3;
    code.locEnd = 4;
    ResultRow pdf = rowFor(QStringLiteral("/docs/plan.pdf"), FileKind::pdf);
    pdf.segment = SegmentKind::page;
    pdf.segmentID = 42;
    pdf.loc = 3;
    // The PDF row has no excerpt, so its text comes from the engine under segment id 42. Unlike
    // code, the leading spaces of its first line are dropped.
    engine.passages[42] = QStringLiteral("  first line  \r\nsecond «line»\n");
    ResultRow bare = rowFor(QStringLiteral("/docs/photo.jpg"), FileKind::image);

    model->copyCitation(code);
    // The fence takes its language from the extension in lower case, PY giving py, while the
    // citation keeps the file name as written. loc 3 and locEnd 4 become the range 3–4.
    EXPECT_EQ(clipboardText(), QStringLiteral("```py\n    def run(self):\n        return 1\n```\n// Tool.PY:3\u20134"));
    EXPECT_EQ(toasts.back(), QStringLiteral("Copied quote with citation"));

    model->copyCitation(pdf);
    // Each line of the passage gets its own quote mark, and since the segment is a page, loc is
    // cited as a page number and not as a line.
    EXPECT_EQ(clipboardText(), QStringLiteral("> first line\n> second line\n\n\u2014 plan.pdf (Page 3)"));

    model->copyMatchedText(pdf);
    EXPECT_EQ(clipboardText(), QStringLiteral("first line\nsecond line"));
    EXPECT_EQ(toasts.back(), QStringLiteral("Copied text from plan.pdf"));

    model->copyCitation(bare);
    EXPECT_EQ(clipboardText(), bare.url);
    EXPECT_EQ(toasts.back(), QStringLiteral("Copied path"));
    // Matched by its name: the name segment's folder words are no quote.
    ResultRow named = rowFor(QStringLiteral("/tmp/fx/docs/notes.txt"));
    // Id 42 still has the PDF's passage in the fake engine, so a quote wrongly fetched for this
    // row would appear on the clipboard instead of the path.
    named.segmentID = 42;
    named.excerpt = QStringLiteral("«tmp» fx docs notes");
    model->copyCitation(named);
    EXPECT_EQ(clipboardText(), named.url);
    EXPECT_EQ(toasts.back(), QStringLiteral("Copied path"));
    // A known text is put on the clipboard first so that a copy with nothing to give can be seen
    // to leave it alone. A citation falls back to the path here; a text copy does not.
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    model->copyMatchedText(bare);
    EXPECT_EQ(clipboardText(), QStringLiteral("untouched"));
    EXPECT_EQ(toasts.back(), QStringLiteral("No text available to copy"));

    // The shield on: masked text, and each toast claims only what happened.
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    ResultRow secret = rowFor(QStringLiteral("/docs/mail.txt"));
    secret.excerpt = QStringLiteral("write to ann@example.com today");
    // Three switches work together: redaction gives the word "masked" in the toast, the transient
    // setting gives the suffix, and both are tried with the shield active.
    shield.setIsActive(true);
    shield.setRedactSensitiveText(true);
    shield.setTransientClipboard(true);
    model->copyMatchedText(secret);
    EXPECT_FALSE(clipboardText().contains(QStringLiteral("ann@example.com")));
    EXPECT_EQ(toasts.back(), QStringLiteral("Copied masked text (transient)"));
    model->copyCitation(secret);
    EXPECT_FALSE(clipboardText().contains(QStringLiteral("ann@example.com")));
    EXPECT_EQ(toasts.back(), QStringLiteral("Copied masked quote (transient)"));
    // The shield itself stays on. With both options off, the mail address is copied as it stands
    // and the toast returns to its ordinary wording.
    shield.setRedactSensitiveText(false);
    shield.setTransientClipboard(false);
    model->copyCitation(secret);
    EXPECT_TRUE(clipboardText().contains(QStringLiteral("ann@example.com")));
    EXPECT_EQ(toasts.back(), QStringLiteral("Copied quote with citation"));
    // The store is shared, so both options go back to the values they had before this last step.
    shield.setRedactSensitiveText(true);
    shield.setTransientClipboard(true);
}

TEST_F(SearchModelActions, ShelfAndCollectionsCountEachFileOnce)
{
    std::vector<ResultRow> rows;
    QSet<QString> ids;
    for (int i = 0; i < 5; ++i) {
        rows.push_back(rowFor(file(QStringLiteral("shelf%1.png").arg(i)), FileKind::image));
        ids.insert(rows.back().id);
    }
    StagingShelfStore& shelf = StagingShelfStore::shared();
    shelf.stage(rows[1]);
    shelf.stage(rows[3]);
    // The first file also shows under a second tag group.
    ResultRow again = rows[0];
    // Only the id changes; the copy still points at the first file. That makes six selected rows
    // for five files.
    again.id = QStringLiteral("again");
    rows.push_back(again);
    ids.insert(again.id);
    show(rows, ids);
    model->stageSelected();
    // The toast counts the distinct files selected, including the two staged beforehand. Counting
    // new ones would give 3, counting rows would give 6.
    EXPECT_EQ(toasts.back(), QStringLiteral("Staged 5 files (Alt+D)"));
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(shelf.isStaged(rows[i]));
    show(rows, {rows[2].id});
    model->stageSelected();
    // This file was already on the shelf and is still reported, now in the singular.
    EXPECT_EQ(toasts.back(), QStringLiteral("Staged 1 file (Alt+D)"));

    CollectionsStore& store = CollectionsStore::shared();
    const ProjectCollection trip = store.createCollection(QStringLiteral("Trip"));
    store.add(rows[0], trip.id);
    show(rows, {rows[0].id, again.id, rows[1].id});
    model->addSelectedToBin(trip.id);
    // Unlike the shelf, a collection counts what is new. Of the three selected rows, two are the
    // first file, which Trip already holds, so the second file alone makes the 1.
    EXPECT_EQ(toasts.back(), QStringLiteral("Added 1 file to Trip"));
    model->addSelectedToBin(trip.id);
    EXPECT_EQ(toasts.back(), QStringLiteral("Already in Trip"));
    // A fresh random id belongs to no collection, so there is no name to show and the toast uses
    // the general word "Collection".
    model->addSelectedToBin(QUuid::createUuid());
    EXPECT_EQ(toasts.back(), QStringLiteral("Already in Collection"));
}

TEST_F(SearchModelActions, CompareIdsComeFromTheSegmentOrANonNegativePathHash)
{
    ResultRow a = rowFor(QStringLiteral("/pics/a.png"), FileKind::image);
    ResultRow b = rowFor(QStringLiteral("/pics/b.pdf"), FileKind::pdf);
    b.segmentID = 77;
    b.size = 1234;
    b.modified = 1700000000;
    model->triggerCompare(a, b);
    // The target may be empty, and dereferencing it in the next statement requires that it is not,
    // hence the ASSERT.
    ASSERT_TRUE(model->compareTarget());
    const auto& [first, second] = *model->compareTarget();
    EXPECT_EQ(first.path, a.url);
    EXPECT_GE(first.id, 0);
    // Row a has no segment id, so its id is derived from the path. The mask clears the top bit of
    // the 64-bit hash: a hash with all bits set would become the largest signed value instead of
    // -1. The fixed seed 0 keeps the result the same between runs.
    EXPECT_EQ(first.id, std::int64_t(quint64(qHash(a.url, 0)) & quint64(std::numeric_limits<std::int64_t>::max())));
    EXPECT_EQ(second.id, 77);
    EXPECT_EQ(second.size, 1234);
    EXPECT_EQ(second.modified, 1700000000);
    EXPECT_FALSE(second.width);
}
