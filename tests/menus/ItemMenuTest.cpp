// The Item menu over the whole bar: enabled states for the selection, the
// Home item's title and action, the collection and tag submenus' contents
// and actions (tag failures reported), the private collection asked first,
// cloaking, and the panel's say over page extraction.
#include "MenuBarRig.h"

#include "collections/CollectionsStore.h"
#include "menus/ItemMenu.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/SecretVaultManager.h"
#include "shelf/PinnedFilesStore.h"
#include "tags/FinderTag.h"
#include "tags/FinderTagRegistry.h"
#include "support/ScopedDesktop.h"
#include "Platform/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QMessageBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Drives the Item menu inside the bar that MenuBarRig sets up. A test typically puts rows and a
// selection into the rig, opens the menu so that states, titles and submenus are refreshed, then
// triggers an action and looks at the shared stores, the files on disk or the last toast. The
// collections, pins, cloaked folders and hooks are shared by the whole process, so SetUp clears
// them before each test. Tag changes and vault moves finish later, so those tests spin until the
// effect shows.
const QStringList identified{"item.stage", "item.pip",  "item.pinHome", "item.compare", "item.crop",
                             "item.pdfCut", "item.broll", "item.desktop", "item.vault",   "item.cloak"};

// Answers in the order of identified, so an expected list has to follow that order too. Each id
// must exist in the menu, because the pointer from findItem is used without a null check. The two
// submenus are not in the list and are checked separately.
QStringList enabledIDs(const QMenu* menu)
{
    QStringList out;
    for (const QString& id : identified)
        if (MainMenuBuilder::findItem(const_cast<QMenu*>(menu), id)->isEnabled()) out << id;
    return out;
}

class ItemMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ItemMenu::hooks() = {};
        PrivacyShieldStore::shared().setCloakedFolderPaths({});
        // Walks a copy, so that deleting a collection doesn't disturb the container under the
        // loop.
        for (const ProjectCollection& collection : std::vector(CollectionsStore::shared().collections()))
            CollectionsStore::shared().deleteCollection(collection.id);
        PinnedFilesStore& pins = PinnedFilesStore::shared();
        QStringList pinned;
        for (const PinnedFileItem& item : pins.items()) pinned << item.filePath;
        pins.unpin(pinned);
    }
    // Hooks may point at a vault or capture variables local to the test body, and those are gone
    // by now, so nothing may call the hooks any more.
    void TearDown() override { ItemMenu::hooks() = {}; }

    MenuBarRig rig;
    QMenu* menu() { return rig.builder.itemMenu; }
};

TEST_F(ItemMenuTest, ItemsAndKeys)
{
    // A dash stands for a separator, and a doubled ampersand is how Qt shows a single one instead
    // of marking a mnemonic. The compare item carries its 2 even before anything is selected.
    EXPECT_EQ(MenuBarRig::titles(menu()),
              (QStringList{"Add to Staging Shelf", "Add to Collection", "Tags", "-", "Pin to Screen (Always on Top)",
                           "Pin to Home", "Compare 2 Selected Files…", "Crop && Search…", "Extract Pages…",
                           "Find Matching B-Roll Scenes", "Set as Wallpaper", "-", "Move to Private Collection…",
                           "Cloak Folder in Privacy Shield"}));
    QAction* stage = MainMenuBuilder::findItem(menu(), "item.stage");
    EXPECT_EQ(stage->shortcut(), QKeySequence(Qt::Key_Tab));
    EXPECT_EQ(MainMenuBuilder::findItem(menu(), "item.compare")->shortcut().toString(), QStringLiteral("Ctrl+Alt+D"));
    EXPECT_EQ(MainMenuBuilder::findItem(menu(), "item.pdfCut")->shortcut().toString(), QStringLiteral("Ctrl+Shift+X"));
    // Empty until the menu first opens.
    EXPECT_TRUE(rig.builder.projectBinsSubmenu->isEmpty());
    EXPECT_TRUE(rig.builder.tagsSubmenu->isEmpty());
}

TEST_F(ItemMenuTest, EnabledStatesFollowTheSelectedKind)
{
    const ScopedDesktop gnome("GNOME");  // a desktop whose wallpaper can be set
    struct Case {
        const char* name;
        FileKind kind;
        QStringList extra;  // beyond stage, pip, pinHome, vault and cloak
    };
    const Case cases[] = {
        {"shot.png", FileKind::screenshot, {"item.crop", "item.desktop"}},
        {"photo.jpg", FileKind::image, {"item.crop", "item.desktop"}},
        {"paper.pdf", FileKind::pdf, {"item.crop", "item.pdfCut"}},
        {"clip.mp4", FileKind::video, {"item.crop", "item.broll"}},
        {"song.mp3", FileKind::audio, {}},
    };
    for (const Case& c : cases) {
        rig.show({rig.row(QString::fromUtf8(c.name), c.kind)}, {0});
        rig.open(menu());
        // The lists are compared element by element, so this one is built in the order of
        // identified, with the extras between pinHome and vault. For paper.pdf it comes to stage,
        // pip, pinHome, crop, pdfCut, vault, cloak.
        QStringList expected{"item.stage", "item.pip", "item.pinHome"};
        for (const QString& id : identified)
            if (c.extra.contains(id)) expected << id;
        expected << "item.vault" << "item.cloak";
        EXPECT_EQ(enabledIDs(menu()), expected) << c.name;
    }
    // Two selected files can be compared.
    rig.show({rig.row("a.png", FileKind::image), rig.row("b.png", FileKind::image)}, {0, 1});
    rig.open(menu());
    EXPECT_TRUE(enabledIDs(menu()).contains("item.compare"));
}

TEST_F(ItemMenuTest, NoSelectionDisablesEveryItemButTheSubmenus)
{
    rig.hasModel = false;
    rig.open(menu());
    EXPECT_TRUE(enabledIDs(menu()).isEmpty());
    // An empty selection has no unpinned row, so a plain "all rows are pinned" check would hold
    // for it; the title must still offer to pin.
    EXPECT_EQ(MainMenuBuilder::findItem(menu(), "item.pinHome")->text(), QStringLiteral("Pin to Home"));
    EXPECT_TRUE(rig.builder.projectBinsSubmenu->menuAction()->isEnabled());
    EXPECT_TRUE(rig.builder.tagsSubmenu->menuAction()->isEnabled());
    // "New Collection…" still makes an empty collection, without a toast.
    EXPECT_EQ(MenuBarRig::titles(rig.builder.projectBinsSubmenu), QStringList{"New Collection…"});
    MenuBarRig::choose(rig.builder.projectBinsSubmenu, QStringLiteral("New Collection…"));
    // Stops the test on failure, because the next lines index the first collection.
    ASSERT_EQ(CollectionsStore::shared().collections().size(), 1u);
    EXPECT_EQ(CollectionsStore::shared().collections()[0].name, QStringLiteral("Project Collection"));
    EXPECT_TRUE(CollectionsStore::shared().collections()[0].items.empty());
    EXPECT_TRUE(rig.toasts.isEmpty());
    // Choosing the collection with nothing captured does nothing.
    rig.open(menu());
    // The opening just above refilled the submenu; at the opening before it, the new collection
    // didn't exist yet and had no entry.
    MenuBarRig::choose(rig.builder.projectBinsSubmenu, QStringLiteral("Project Collection"));
    EXPECT_TRUE(CollectionsStore::shared().collections()[0].items.empty());
    EXPECT_TRUE(rig.toasts.isEmpty());
}

TEST_F(ItemMenuTest, PinToHomeReadsUnpinOnlyWhenEverySelectedRowIsPinned)
{
    const ResultRow a = rig.row("a.txt"), b = rig.row("b.txt");
    QAction* pin = MainMenuBuilder::findItem(menu(), "item.pinHome");
    PinnedFilesStore::shared().pin(QList<ResultRow>{a});
    // A mix reads "Pin to Home" and pins the unpinned one.
    rig.show({a, b}, {0, 1});
    rig.open(menu());
    EXPECT_EQ(pin->text(), QStringLiteral("Pin to Home"));
    pin->trigger();
    EXPECT_TRUE(PinnedFilesStore::shared().areAllPinned(QList<ResultRow>{a, b}));
    EXPECT_EQ(rig.lastToast(), QStringLiteral("Pinned to Home"));
    // Only pinned rows: "Unpin from Home", which unpins them both.
    rig.open(menu());
    EXPECT_EQ(pin->text(), QStringLiteral("Unpin from Home"));
    pin->trigger();
    // Asked one row at a time: over both rows together, areAllPinned() would be false with just
    // one of them unpinned.
    EXPECT_FALSE(PinnedFilesStore::shared().areAllPinned(QList<ResultRow>{a}));
    EXPECT_FALSE(PinnedFilesStore::shared().areAllPinned(QList<ResultRow>{b}));
    EXPECT_EQ(rig.lastToast(), QStringLiteral("Unpinned 2 items from Home"));
}

TEST_F(ItemMenuTest, CollectionsSubmenuListsEveryCollectionAndAddsTheRowsCapturedAtOpening)
{
    CollectionsStore& store = CollectionsStore::shared();
    // This copy dates from before any row was added, so only its id is used later; the contents
    // are looked up in the store again.
    const ProjectCollection reel = store.createCollection(QStringLiteral("Reel & Cuts"));
    store.createCollection(QStringLiteral("Stills"));
    const ResultRow a = rig.row("a.png", FileKind::image), b = rig.row("b.png", FileKind::image);
    rig.show({a, b}, {0, 1});
    rig.open(menu());
    QMenu* bins = rig.builder.projectBinsSubmenu;
    // The ampersand in the name is doubled for the menu, while the toasts below show the name as
    // it was given.
    EXPECT_EQ(MenuBarRig::titles(bins), (QStringList{"New Collection…", "-", "Reel && Cuts", "Stills"}));
    // The selection changes after the opening: the captured rows are added.
    rig.search->select(a);
    MenuBarRig::choose(bins, QStringLiteral("Reel && Cuts"));
    EXPECT_EQ(store.collection(reel.id)->items.size(), 2u);
    EXPECT_EQ(rig.lastToast(), QStringLiteral("Added 2 items to Reel & Cuts"));
    MenuBarRig::choose(bins, QStringLiteral("Reel && Cuts"));
    EXPECT_EQ(rig.lastToast(), QStringLiteral("Already in Reel & Cuts"));
    // A new collection takes the captured rows; one row is counted singly.
    rig.open(menu());
    MenuBarRig::choose(bins, QStringLiteral("New Collection…"));
    // The second opening captured the selection as it stood by then, row a alone, hence one item
    // and not two.
    EXPECT_EQ(rig.lastToast(), QStringLiteral("Added 1 item to Project Collection"));
    EXPECT_EQ(store.collections().back().items.size(), 1u);
}

TEST_F(ItemMenuTest, TagsSubmenuListsColoursThenCustomTagsWithTheFilesMarks)
{
    // Registry names that equal a colour name are the colour, not a tag of their own.
    QJsonArray tags;
    // Five entries leave two custom tags. RED folds into Red, and grey and Grey into Gray, so
    // neither case nor the spelling of gray matters. Archive is listed before Client although the
    // registry has them the other way round.
    for (const auto& [name, colour] : std::vector<std::pair<QString, int>>{
             {"Client", 4}, {"RED", 6}, {"grey", 1}, {"Archive", 0}, {"Grey", 1}})
        tags.append(QJsonObject{{"n", name}, {"l", colour}});
    QFile registry(FinderTagRegistry::defaultRegistryFile());
    // QFile::open() doesn't create missing folders, so the registry's folder has to exist first.
    QDir().mkpath(QFileInfo(registry).absolutePath());
    ASSERT_TRUE(registry.open(QIODevice::WriteOnly));
    registry.write(QJsonDocument(QJsonObject{{"FinderTags", tags}}).toJson());
    // Must come before the reload: QFile buffers its writes, so a reader could otherwise find the
    // file empty or cut short.
    registry.close();
    FinderTagRegistry::shared().reload();

    const ResultRow file = rig.row("tagged.txt");
    FinderTag::addTag(QStringLiteral("Green"), 2, file.url);
    FinderTag::addTag(QStringLiteral("Client"), 4, file.url);
    rig.show({file}, {0});
    QMenu* menu = rig.builder.tagsSubmenu;
    // The local menu hides the fixture's menu(), hence this->. Opening the Item menu is what fills
    // the tags submenu.
    rig.open(this->menu());
    EXPECT_EQ(MenuBarRig::titles(menu), (QStringList{"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray", "-",
                                                     "Archive", "Client"}));
    // The marks come from the file's tags as soon as they are read.
    ASSERT_TRUE(StudioWindowRig::spinUntil(
        [&] { return MenuBarRig::checkedTitles(menu) == QStringList({"Green", "Client"}); }))
        << MenuBarRig::checkedTitles(menu).join(u',').toStdString();
    // Choosing a tag toggles it on the file.
    MenuBarRig::choose(menu, QStringLiteral("Blue"));
    // Each write is awaited before the next step, so the two toggles don't overlap on one file and
    // the reopened menu reads the final tags.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return FinderTag::hasTag(QStringLiteral("Blue"), file.url); }));
    MenuBarRig::choose(menu, QStringLiteral("Client"));
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !FinderTag::hasTag(QStringLiteral("Client"), file.url); }));
    rig.open(this->menu());
    // Green was left alone, Blue added and Client removed. The checked titles come in menu order,
    // so Green stands before Blue.
    ASSERT_TRUE(StudioWindowRig::spinUntil(
        [&] { return MenuBarRig::checkedTitles(menu) == QStringList({"Green", "Blue"}); }));
}

TEST_F(ItemMenuTest, ATagThatCannotBeWrittenIsReported)
{
    ResultRow gone = rig.row("gone.txt");
    // The row keeps its path while the file behind it is gone, which makes the tag write fail.
    QFile::remove(gone.url);
    rig.show({gone}, {0});
    rig.open(menu());
    MenuBarRig::choose(rig.builder.tagsSubmenu, QStringLiteral("Red"));
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !rig.toasts.isEmpty(); }));
    EXPECT_TRUE(rig.lastToast().startsWith(QStringLiteral("Could not change tags: "))) << rig.lastToast().toStdString();
}

TEST_F(ItemMenuTest, MoveToPrivateCollectionAsksFirst)
{
    TempFolder vaultFolder;
    // Declared after its folder, so it is destroyed first and the folder is still there for as
    // long as the vault lives.
    SecretVaultManager vault(vaultFolder.path(), false);
    ItemMenu::hooks().vault.vault = &vault;
    std::function<void()> proceed;
    QStringList asked;
    // Takes the place of the dialog and keeps the go-ahead instead of calling it, so the test can
    // look at the file between the question and the answer.
    ItemMenu::hooks().confirmVaultMove = [&](const QList<ResultRow>& rows, std::function<void()> go) {
        for (const ResultRow& row : rows) asked << row.name;
        proceed = go;
    };
    const ResultRow secret = rig.row("secret.txt");
    rig.show({secret}, {0});
    MenuBarRig::choose(menu(), QStringLiteral("Move to Private Collection…"));
    EXPECT_EQ(asked, QStringList{"secret.txt"});
    // Not agreed: the file stays.
    EXPECT_TRUE(QFile::exists(secret.url));
    // Calling an empty std::function throws, so the test stops here if the question never came.
    ASSERT_TRUE(proceed);
    proceed();
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !QFile::exists(secret.url); }));
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !rig.toasts.isEmpty(); }));
    EXPECT_TRUE(rig.lastToast().startsWith(QStringLiteral("Moved to Private Collection")));
    EXPECT_EQ(vault.itemCount(), 1);
}

// With many files selected the item asks once, counting them, and moves
// every one: the warning dialog itself, its move button pressed.
TEST_F(ItemMenuTest, MoveToPrivateCollectionTakesTheWholeSelection)
{
    TempFolder vaultFolder;
    SecretVaultManager vault(vaultFolder.path(), false);
    // Only the vault hook is set. confirmVaultMove stays as SetUp left it, empty, so the real
    // dialog opens.
    ItemMenu::hooks().vault.vault = &vault;
    std::vector<ResultRow> rows;
    std::vector<int> selected;
    for (int i = 0; i < 199; ++i) {
        rows.push_back(rig.row(QStringLiteral("secret-%1.txt").arg(i)));
        selected.push_back(i);
    }
    rig.show(rows, selected);
    MenuBarRig::choose(menu(), QStringLiteral("Move to Private Collection…"));
    QList<QMessageBox*> questions;
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] {
        // The condition runs again on each poll; without clearing, a box seen twice would be
        // counted twice and break the check for a single question.
        questions.clear();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) questions << box;
        return !questions.isEmpty();
    }));
    // A question per row would give up to 199 boxes here. The assertion also guards the front()
    // calls below.
    ASSERT_EQ(questions.size(), 1) << "one question for the whole selection";
    EXPECT_TRUE(questions.front()->informativeText().startsWith(QStringLiteral("199 files will be moved")))
        << questions.front()->informativeText().toStdString();
    QAbstractButton* move = nullptr;
    // Found by its label, because the order of the buttons in a QMessageBox depends on the
    // platform's style.
    for (QAbstractButton* button : questions.front()->buttons())
        if (button->text() == QStringLiteral("Move to Collection")) move = button;
    ASSERT_NE(move, nullptr);
    move->click();
    // The wait ends as soon as there is a toast, so the one compared next must already carry the
    // total; a toast for each file would not match.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !rig.toasts.isEmpty(); }, 20000));
    EXPECT_EQ(rig.lastToast(), QStringLiteral("Moved 199 files to Private Collection · Not encrypted"));
    EXPECT_EQ(vault.itemCount(), 199);
    // The vault's count would also be right if the files had been copied, so each original is
    // checked to be gone.
    for (const ResultRow& row : rows) EXPECT_FALSE(QFile::exists(row.url)) << row.name.toStdString();
}

TEST_F(ItemMenuTest, CloakTogglesTheFilesFolder)
{
    const ResultRow file = rig.row("notes.txt");
    rig.show({file}, {0});
    MenuBarRig::choose(menu(), QStringLiteral("Cloak Folder in Privacy Shield"));
    // What gets cloaked is the folder holding the selected file, not the file itself; choosing the
    // same item a second time undoes it.
    EXPECT_TRUE(PrivacyShieldStore::shared().isCloaked(file.folder));
    EXPECT_EQ(rig.lastToast(), QStringLiteral("Folder cloaked in Privacy Shield"));
    MenuBarRig::choose(menu(), QStringLiteral("Cloak Folder in Privacy Shield"));
    EXPECT_FALSE(PrivacyShieldStore::shared().isCloaked(file.folder));
    EXPECT_EQ(rig.lastToast(), QStringLiteral("Folder uncloaked from Privacy Shield"));
    // The item's title never changes.
    rig.open(menu());
    EXPECT_NE(MenuBarRig::item(menu(), "Cloak Folder in Privacy Shield"), nullptr);
}

TEST_F(ItemMenuTest, WhileThePanelIsActiveOnlyItsRowCountsForPageExtraction)
{
    PanelRig panel;
    rig.panel = panel.panel.get();
    rig.panelActive = true;
    const ResultRow windowPdf = rig.row("window.pdf", FileKind::pdf);
    rig.show({windowPdf}, {0});
    QAction* extract = MainMenuBuilder::findItem(menu(), "item.pdfCut");
    // Nothing selected in the panel: disabled, whatever the window shows.
    rig.open(menu());
    EXPECT_FALSE(extract->isEnabled());
    extract->trigger();
    // The window does have a PDF selected, but it must not serve as a fallback while the panel is
    // active.
    EXPECT_FALSE(rig.search->pdfCutTargetRow().has_value());
    // A PDF selected in the panel: its row goes to the panel's page sheet.
    panel.panel->show(false);
    panel.type(QStringLiteral("report"));
    // The search is answered by hand and the rig's clock is moved by hand, so no real search is
    // involved. The typing has to come first, since back() needs an open search.
    panel.engine.answerSearch(panel.engine.openSearches().back(), hitsAt({"/d/panel.pdf"}));
    panel.clock.advance(0.2);
    StudioWindowRig::spinUntil([&] { return !panel.panel->rows().empty(); }, 2000);
    // The result of the wait above is not looked at, so this assertion is what guards at(0).
    ASSERT_FALSE(panel.panel->rows().empty());
    const ResultRow panelPdf = panel.panel->rows().at(0);
    // The item is enabled only for a PDF, so a wrong kind is caught here and not mistaken for a
    // failure of the menu further down.
    ASSERT_EQ(panelPdf.kind, FileKind::pdf);
    panel.panel->select(panelPdf);
    rig.open(menu());
    EXPECT_TRUE(extract->isEnabled());
    extract->trigger();
    ASSERT_TRUE(panel.panel->pdfCutTarget().has_value());
    EXPECT_EQ(panel.panel->pdfCutTarget()->url, panelPdf.url);
    EXPECT_FALSE(rig.search->pdfCutTargetRow().has_value());
    // The panel closed: the window's PDF.
    rig.panelActive = false;
    // Triggered without opening the menu again: the target is picked at the moment of the trigger,
    // unlike the rows for the collections submenu, which are fixed when the menu opens.
    extract->trigger();
    ASSERT_TRUE(rig.search->pdfCutTargetRow().has_value());
    EXPECT_EQ(rig.search->pdfCutTargetRow()->url, windowPdf.url);
}

} // namespace
