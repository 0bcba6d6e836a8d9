// Undo undoes what the user just did, where they did it: each page keeps its
// own history, and Edit ▸ Undo, Ctrl+Z and the toast's Undo take the newest
// entry of the page on screen. Checked on real files of a scratch folder and
// the scratch Trash, through the menu bar the application builds over the
// browsing window's model, with a second page (the panel's file actions)
// doing work of its own beside it.
#include "MenuBarRig.h"

#include "components/PageUndoHistory.h"
#include "components/ToastManager.h"
#include "files/FileMenuActions.h"
#include "files/FileOperationManager.h"
#include "files/MoveToFolderSheet.h"
#include "menus/EditMenu.h"
#include "shelf/StagingShelfStore.h"
#include "studio/rename/RenameItemSheet.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QThreadPool>

namespace pageundo {

// Spins the event loop until `condition` holds (generous for a loaded machine).
bool holdsSoon(const std::function<bool()>& condition, int milliseconds = 30000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

bool idle()
{
    return holdsSoon([] { return !FileOperationManager::shared().activeOperation().has_value(); });
}

// Every file under `root`, by its path there, with a hash of what it holds.
QMap<QString, QByteArray> tree(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDirIterator walk(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        files.insert(QDir(root).relativeFilePath(path), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1));
    }
    return files;
}

// The menu's Undo item as it reads once the Edit menu opens.
QString undoTitle(MenuBarRig& rig)
{
    rig.open(rig.builder.editMenu);
    QAction* item = rig.builder.editMenu->findChild<QAction*>(QStringLiteral("edit.undo"));
    return item ? item->text() + (item->isEnabled() ? QString() : QStringLiteral(" (disabled)")) : QString();
}

// Ctrl+Z as the window system delivers it: the focus widget is asked first
// whether it keeps the key (ShortcutOverride); a key it does not keep goes
// to the menu's shortcut. True when the menu's Undo ran.
bool pressUndo(MenuBarRig& rig, QWidget* focus)
{
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("z"));
    override.ignore();
    if (focus) QApplication::sendEvent(focus, &override);
    if (override.isAccepted()) return false;
    QAction* item = rig.builder.editMenu->findChild<QAction*>(QStringLiteral("edit.undo"));
    if (!item || !item->isEnabled()) return false;
    item->trigger();
    return true;
}

// A page widget that claims Ctrl+Z for itself, as the cleaners' pages did.
class ClaimingPage : public QWidget {
public:
    using QWidget::QWidget;
    int ownUndos = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Z && key->modifiers() == Qt::ControlModifier) {
                event->accept();
                return true;
            }
        }
        return QWidget::event(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Z) ++ownUndos;
        QWidget::keyPressEvent(event);
    }
};

// The browsing window's views as one page: a widget that holds the model's
// history, on which the sheets open.
struct ViewsPage {
    explicit ViewsPage(MenuBarRig& rig) { PageUndoHistory::attach(&widget, &rig.search->undoHistory()); }
    QWidget widget;
};

void moveTo(MenuBarRig& rig, QWidget& page, const QString& name, const QString& folder)
{
    // "Choose Other Folder…" answered with `folder`, as the folder dialog would.
    MoveToFolderSheet::Services services;
    services.chooseFolder = [folder](QWidget*) { return std::optional<QString>(folder); };
    auto* sheet = new MoveToFolderSheet(rig.row(name), services, &page);
    const QString moved = folder + u'/' + name;
    sheet->chooseOtherButton()->click();
    ASSERT_TRUE(holdsSoon([&] { return QFileInfo::exists(moved); })) << "moved " << name.toStdString();
    ASSERT_TRUE(idle());
    sheet->deleteLater();
}

void rename(MenuBarRig& rig, QWidget& page, const QString& name, const QString& newBase)
{
    const ResultRow row = rig.row(name);
    auto* sheet = new RenameItemSheet(row, {}, {}, &page);
    sheet->setBaseName(newBase);
    ASSERT_TRUE(holdsSoon([&] { return sheet->isProbeCurrent(); }));
    ASSERT_TRUE(sheet->submitRename());
    const QString renamed = QFileInfo(row.url).absolutePath() + u'/' + newBase + u'.' + QFileInfo(name).suffix();
    ASSERT_TRUE(holdsSoon([&] { return QFileInfo::exists(renamed); }));
    ASSERT_TRUE(holdsSoon([&] { return !sheet->isRenaming(); }));
    sheet->deleteLater();
}

// A trash done on the other page (the panel's file actions, with their
// own history), which no undo of the views may bring back.
void trashElsewhere(FileMenuActions& elsewhere, const QString& path)
{
    elsewhere.trash({path}, path);
    ASSERT_TRUE(holdsSoon([&] { return !QFileInfo::exists(path); }));
    ASSERT_TRUE(idle());
}


// A move (Alt+M), then a rename (F2) of another file: Edit ▸ Undo names the
// rename and reverses it, the moved file stays moved; the next Undo is the
// move's. The rename's toast carries the same Undo.
TEST(PageUndo, EditUndoTakesTheNewestActionOfThePageAndARenameHasOne)
{
    MenuBarRig rig;
    ViewsPage page(rig);
    const QString desktop = rig.dir.file(QStringLiteral("Desktop"));
    QDir().mkpath(desktop);
    moveTo(rig, page.widget, QStringLiteral("moved.txt"), desktop);
    rename(rig, page.widget, QStringLiteral("draft.txt"), QStringLiteral("final"));
    const auto& toast = ToastManager::shared().currentToast();
    ASSERT_TRUE(toast.has_value());
    EXPECT_EQ(toast->message, QStringLiteral("Renamed to “final.txt”"));
    EXPECT_EQ(toast->actionTitle, std::optional<QString>(QStringLiteral("Undo")));

    EXPECT_EQ(undoTitle(rig), QStringLiteral("Undo Rename"));
    EditMenu::undo(rig.builder);
    ASSERT_TRUE(holdsSoon([&] { return QFileInfo::exists(rig.dir.file(QStringLiteral("files/draft.txt"))); }));
    EXPECT_FALSE(QFileInfo::exists(rig.dir.file(QStringLiteral("files/final.txt"))));
    EXPECT_TRUE(QFileInfo::exists(desktop + QStringLiteral("/moved.txt"))) << "the older move was undone instead";

    EXPECT_EQ(undoTitle(rig), QStringLiteral("Undo Move"));
    EditMenu::undo(rig.builder);
    ASSERT_TRUE(holdsSoon([&] { return QFileInfo::exists(rig.dir.file(QStringLiteral("files/moved.txt"))); }));
    ASSERT_TRUE(idle());
    EXPECT_EQ(undoTitle(rig), QStringLiteral("Undo (disabled)"));
}

// Three files staged and the shelf cleared ("Staging shelf cleared · Undo"):
// Ctrl+Z brings the shelf back, and a file trashed earlier on another page
// stays in the Trash.
TEST(PageUndo, AClearedShelfComesBackAndATrashOnAnotherPageStays)
{
    MenuBarRig rig;
    FileMenuActions elsewhere;
    const QString trashed = rig.row(QStringLiteral("elsewhere.txt")).url;
    trashElsewhere(elsewhere, trashed);

    StagingShelfStore& shelf = StagingShelfStore::shared();
    shelf.clear();
    for (const char* name : {"one.txt", "two.txt", "three.txt"}) shelf.stage(rig.row(QString::fromUtf8(name)));
    shelf.clearOfferingUndo(&rig.search->undoHistory());
    ASSERT_TRUE(shelf.stagedRows().isEmpty());
    EXPECT_EQ(rig.lastToast(), QStringLiteral("Staging shelf cleared"));

    EXPECT_EQ(undoTitle(rig), QStringLiteral("Undo Clear Staging Shelf"));
    ClaimingPage focus;
    ASSERT_TRUE(pressUndo(rig, &focus));
    EXPECT_EQ(shelf.stagedRows().size(), 3);
    QCoreApplication::processEvents();
    ASSERT_TRUE(idle());
    EXPECT_FALSE(QFileInfo::exists(trashed)) << "another page's trash came back";
    shelf.clear();
}

// Ctrl+Z reaches the page's newest entry whichever widget has the focus: a
// page widget that used to claim the key, nothing at all (after a menu
// closed), a field whose typing came before the action. A field typed in
// since keeps its own undo, and the action waits for the next Ctrl+Z.
TEST(PageUndo, CtrlZReachesThePageWhateverHasTheFocusUnlessAFieldTypedSince)
{
    struct Case {
        const char* name;
        bool typeBefore;  // into the field, before the trash
        bool typeAfter;   // into the field, after it
        bool useField;
        bool menuTakesIt;
    };
    const Case cases[] = {
        {"a page that claimed the key", false, false, false, true},
        {"a field typed in before the trash", true, false, true, true},
        {"a field typed in since the trash", false, true, true, false},
    };
    MenuBarRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClaimingPage page;
        auto* field = new QLineEdit(&page);
        const auto type = [&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QApplication::sendEvent(field, &press);
        };
        if (c.typeBefore) type();
        const QString path = rig.row(QStringLiteral("trash-me.txt")).url;
        rig.search->trashItem(path);
        ASSERT_TRUE(holdsSoon([&] { return !QFileInfo::exists(path) && rig.search->undoHistory().canUndo(); }));
        ASSERT_TRUE(idle());
        if (c.typeAfter) type();
        QWidget* focus = c.useField ? static_cast<QWidget*>(field) : static_cast<QWidget*>(&page);
        EXPECT_EQ(pressUndo(rig, focus), c.menuTakesIt);
        EXPECT_EQ(page.ownUndos, 0);
        if (!c.menuTakesIt) {
            // The field undid its typing; the next Ctrl+Z is the trash's.
            field->undo();
            ASSERT_TRUE(pressUndo(rig, &page));
        }
        ASSERT_TRUE(holdsSoon([&] { return QFileInfo::exists(path); })) << "the trash was not undone";
        ASSERT_TRUE(idle());
    }
}

// Per page, two different actions, then Ctrl+Z twice: the files are exactly
// as before, undone newest first, and the trash done on another page before
// them stays in the Trash.
TEST(PageUndo, TwoActionsOnAPageAreUndoneNewestFirst)
{
    struct Case {
        const char* name;
        std::function<void(MenuBarRig&, QWidget&)> first;
        std::function<void(MenuBarRig&, QWidget&)> second;
        QStringList titles;  // of Edit ▸ Undo before each Ctrl+Z
    };
    const auto trash = [](const char* name) {
        return [name](MenuBarRig& rig, QWidget&) {
            const QString path = rig.row(QString::fromUtf8(name)).url;
            rig.search->trashItem(path);
            ASSERT_TRUE(holdsSoon([&] { return !QFileInfo::exists(path); }));
            ASSERT_TRUE(idle());
        };
    };
    const auto renameTo = [](const char* name, const char* base) {
        return [name, base](MenuBarRig& rig, QWidget& page) {
            rename(rig, page, QString::fromUtf8(name), QString::fromUtf8(base));
        };
    };
    const auto moveInto = [](const char* name, const char* folder) {
        return [name, folder](MenuBarRig& rig, QWidget& page) {
            const QString target = rig.dir.file(QString::fromUtf8(folder));
            QDir().mkpath(target);
            moveTo(rig, page, QString::fromUtf8(name), target);
        };
    };
    const auto newFolder = [](const char* name) {
        return [name](MenuBarRig& rig, QWidget&) {
            const ResultRow row = rig.row(QString::fromUtf8(name));
            rig.show({row}, {0});
            rig.search->newFolderWithSelected();
            ASSERT_TRUE(holdsSoon([&] { return !QFileInfo::exists(row.url); }));
            ASSERT_TRUE(idle());
        };
    };
    const std::vector<Case> cases{
        {"views: trash, then rename", trash("a.txt"), renameTo("b.txt", "b renamed"),
         {QStringLiteral("Undo Rename"), QStringLiteral("Undo Move to Trash")}},
        {"views: rename, then move", renameTo("c.txt", "c renamed"), moveInto("d.txt", "Desktop"),
         {QStringLiteral("Undo Move"), QStringLiteral("Undo Rename")}},
        {"views: move, then new folder", moveInto("e.txt", "Documents"), newFolder("f.txt"),
         {QStringLiteral("Undo New Folder with Items"), QStringLiteral("Undo Move")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuBarRig rig;
        ViewsPage page(rig);
        FileMenuActions elsewhere;
        const QString other = rig.row(QStringLiteral("other page.txt")).url;
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt"}) rig.row(QString::fromUtf8(name));
        trashElsewhere(elsewhere, other);
        const QMap<QString, QByteArray> before = tree(rig.dir.file(QStringLiteral("files")));

        c.first(rig, page.widget);
        c.second(rig, page.widget);
        ASSERT_NE(tree(rig.dir.file(QStringLiteral("files"))), before);
        for (const QString& title : c.titles) {
            EXPECT_EQ(undoTitle(rig), title);
            ClaimingPage focus;
            ASSERT_TRUE(pressUndo(rig, &focus));
            ASSERT_TRUE(idle());
            QThreadPool::globalInstance()->waitForDone(20000);
            ASSERT_TRUE(idle());
        }
        ASSERT_TRUE(holdsSoon([&] { return tree(rig.dir.file(QStringLiteral("files"))) == before; }))
            << "the files are not as they were";
        EXPECT_FALSE(QFileInfo::exists(other)) << "another page's trash came back";
        EXPECT_EQ(undoTitle(rig), QStringLiteral("Undo (disabled)"));
    }
}

// An entry whose file went since says so and is dropped: the next Undo is
// the entry before it.
TEST(PageUndo, AnEntryThatCanNoLongerBeUndoneSaysSoAndGoes)
{
    MenuBarRig rig;
    ViewsPage page(rig);
    const QString desktop = rig.dir.file(QStringLiteral("Desktop"));
    QDir().mkpath(desktop);
    moveTo(rig, page.widget, QStringLiteral("kept.txt"), desktop);
    rename(rig, page.widget, QStringLiteral("gone.txt"), QStringLiteral("went"));
    ASSERT_TRUE(QFile::remove(rig.dir.file(QStringLiteral("files/went.txt"))));

    EditMenu::undo(rig.builder);
    EXPECT_EQ(rig.lastToast(), QStringLiteral("Can’t undo Rename: “went.txt” is no longer there"));
    EXPECT_EQ(undoTitle(rig), QStringLiteral("Undo Move"));
    EditMenu::undo(rig.builder);
    ASSERT_TRUE(holdsSoon([&] { return QFileInfo::exists(rig.dir.file(QStringLiteral("files/kept.txt"))); }));
    ASSERT_TRUE(idle());
}

} // namespace pageundo
