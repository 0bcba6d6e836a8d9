// The private collection page over its model and a collection in a scratch
// folder: locked page with the last failure, the list after unlocking, the
// no-match line, Delete asking first, and a drop moving files in. With
// TALLOWMERE_SHOTS set it photographs each state in light and dark.
#include "workflows/vault/SecretVaultPage.h"
#include "components/SymbolPillButton.h"
#include "workflows/kit/WorkflowStateView.h"
#include "workflows/vault/SecretVaultScreenModel.h"
#include "workflows/vault/VaultLockSignals.h"
#include "workflows/vault/VaultItemRow.h"
#include "workflows/kit/VaultItemInspector.h"
#include "components/WorkflowInspectorDrawer.h"
#include "workflows/kit/WorkflowPrimaryButton.h"
#include "workflows/kit/WorkflowRowActionButton.h"
#include "workflows/kit/WorkflowToolbarButton.h"
#include "components/Formatters.h"
#include "components/StudioInspectorButtons.h"
#include "components/StudioWorkflowTopBar.h"

#include "Platform/UserDefaults.h"
#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "prefs/SecretVaultManager.h"
#include "prefs/CoreNotifications.h"
#include "support/TestSupport.h"
#include "support/EventLoopWaits.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QMouseEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <future>

namespace {

class Answer : public VaultAuthenticator {
public:
    bool authenticate(const QString&) override { return answer.load(); }
    std::atomic<bool> answer{true};
};

struct PageRig {
    PageRig()
    {
        safeSpec.setCustomScratchDirectory(scratch.path());
        vault = std::make_unique<SecretVaultManager>(home.file(QStringLiteral("vault")), true,
                                                     SecretVaultManager::Services{authenticator, &safeSpec, &center});
        SecretVaultScreenModel::Hooks hooks;
        hooks.vault = vault.get();
        hooks.updateCollectionPaths = [](const auto&) {};
        hooks.toast = [](const QString&, bool) {};
        hooks.reveal = [](const QString&) {};
        model = new SecretVaultScreenModel(hooks);
        lockSignals = std::make_unique<VaultLockSignals>(QDBusConnection(QStringLiteral("none")),
                                                      QDBusConnection(QStringLiteral("none")));
        page = std::make_unique<SecretVaultPage>(model, lockSignals.get(), &defaults);
        model->setParent(page.get());
        page->resize(820, 520);
        page->show();
    }
    bool unlock()
    {
        int refreshed = 0;
        auto connection = QObject::connect(model, &SecretVaultScreenModel::itemsRefreshed, [&] { ++refreshed; });
        model->unlock();
        const bool ok = waitForEvents([&] { return refreshed > 0; }, 60000, 20, 2);
        QObject::disconnect(connection);
        return ok;
    }
    bool add(const QStringList& paths)
    {
        int finished = 0, refreshed = 0;
        auto a = QObject::connect(model, &SecretVaultScreenModel::operationFinished, [&] { ++finished; });
        auto b = QObject::connect(model, &SecretVaultScreenModel::itemsRefreshed, [&] { ++refreshed; });
        model->moveIntoVault(paths);
        const bool ok = waitForEvents([&] { return finished > 0 && refreshed > 0; }, 60000, 20, 2);
        QObject::disconnect(a);
        QObject::disconnect(b);
        return ok;
    }
    void shoot(const QString& name, const char* look)
    {
        const QString outDir = QString::fromLocal8Bit(qgetenv("TALLOWMERE_SHOTS"));
        if (outDir.isEmpty()) return;
        QDeadlineTimer settle(200);
        while (!settle.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // A drawer that has just arrived is photographed once it has slid in.
        waitForEvents([&] { return !page->drawer() || page->drawer()->width() >= page->drawer()->sizeHint().width(); }, 10'000, 20, 2);
        QDir().mkpath(outDir);
        page->grab().save(outDir + QStringLiteral("/vault-%1-%2.png").arg(name, QLatin1String(look)));
    }

    // Photographs the page with the window-modal question over it, as the
    // window shows it (the box at the top, centred), for `name`.
    void shootWithAlert(QMessageBox& box, const QString& name, const char* look)
    {
        const QString outDir = QString::fromLocal8Bit(qgetenv("TALLOWMERE_SHOTS"));
        if (outDir.isEmpty()) return;
        QDeadlineTimer settle(200);
        while (!settle.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QPixmap picture = page->grab();
        const QPixmap question = box.grab();
        {
            QPainter painter(&picture);
            painter.drawPixmap((picture.width() - question.width()) / 2, 0, question);
        }
        QDir().mkpath(outDir);
        picture.save(outDir + QStringLiteral("/vault-%1-%2.png").arg(name, QLatin1String(look)));
    }

    TempFolder home;
    TempFolder scratch;
    UserDefaults defaults{QStringLiteral("vaultpage"), scratch.path()};
    NotificationCenter center;
    SafeSpecManager safeSpec{SafeSpecManager::systemClock, center};
    std::shared_ptr<Answer> authenticator = std::make_shared<Answer>();
    std::unique_ptr<SecretVaultManager> vault;
    SecretVaultScreenModel* model = nullptr;
    std::unique_ptr<VaultLockSignals> lockSignals;
    std::unique_ptr<SecretVaultPage> page;
};

} // namespace

TEST(SecretVaultPageTest, LockedListNoMatchAndLeavingLocksAgain)
{
    PageRig rig;
    EXPECT_TRUE(rig.page->showsLockedPage());
    // Before any attempt the footnote says what the collection does not do.
    ASSERT_NE(rig.page->lockedState(), nullptr);
    EXPECT_EQ(rig.page->lockedState()->content().footnote,
              QStringLiteral("Files here aren’t encrypted on disk. Restore them before uninstalling Tallow."));
    EXPECT_FALSE(rig.page->lockedState()->content().footnoteIsError);
    rig.authenticator->answer = false;
    int finished = 0;
    QObject::connect(rig.model, &SecretVaultScreenModel::operationFinished, [&] { ++finished; });
    rig.model->unlock();
    ASSERT_TRUE(waitForEvents([&] { return finished == 1; }, 60000, 20, 2));
    EXPECT_TRUE(rig.page->showsLockedPage());
    EXPECT_TRUE(rig.page->lockedState()->content().footnoteIsError);
    rig.authenticator->answer = true;
    ASSERT_TRUE(rig.unlock());
    EXPECT_FALSE(rig.page->showsLockedPage());
    EXPECT_FALSE(rig.page->showsList());  // the empty page
    EXPECT_EQ(rig.page->shownStateTitle(), QStringLiteral("No Private Files"));
    EXPECT_FALSE(rig.page->drawer());
    ASSERT_TRUE(rig.add({rig.home.write(QStringLiteral("a/report.pdf"), "%PDF"), rig.home.write(QStringLiteral("b/n.txt"), "n")}));
    EXPECT_EQ(rig.page->rows().size(), 2);
    rig.page->searchField()->setText(QStringLiteral("zzz"));
    EXPECT_FALSE(rig.page->showsList());
    EXPECT_EQ(rig.page->shownStateTitle(), QStringLiteral("No Matches"));
    EXPECT_EQ(rig.page->countText(), QStringLiteral("0 files"));
    rig.page->hide();  // the user left the page
    EXPECT_FALSE(rig.vault->isUnlocked());
    EXPECT_TRUE(rig.page->showsLockedPage());
}

TEST(SecretVaultPageTest, OneHeaderCarriesTheLockStateCountSearchAndButtons)
{
    PageRig rig;
    int closes = 0;
    WorkflowTopBarContent window;
    window.onClose = [&] { ++closes; };
    rig.page->setHeader(window);
    const auto bars = [&] { return rig.page->findChildren<StudioWorkflowTopBar*>(); };
    const auto inBar = [&](QWidget* widget) { return widget && rig.page->topBar()->isAncestorOf(widget); };
    ASSERT_NE(rig.page->topBar(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the bar it replaced
    EXPECT_EQ(bars().size(), 1);
    EXPECT_EQ(rig.page->topBar()->content().title, QStringLiteral("Private Collection"));
    EXPECT_EQ(rig.page->topBar()->content().icon, QStringLiteral("lock.shield.fill"));
    EXPECT_EQ(rig.page->topBar()->subtitle(), std::nullopt);
    EXPECT_FALSE(rig.page->searchField()->isVisibleTo(rig.page.get()));
    EXPECT_FALSE(rig.page->inspectorToggle()->isVisibleTo(rig.page.get()));

    ASSERT_TRUE(rig.unlock());
    ASSERT_TRUE(rig.add({rig.home.write(QStringLiteral("a/report.pdf"), "%PDF")}));
    QCoreApplication::processEvents();
    ASSERT_NE(rig.page->topBar(), nullptr);
    EXPECT_EQ(rig.page->topBar()->content().icon, QStringLiteral("lock.open.fill"));
    EXPECT_EQ(rig.page->topBar()->subtitle(), rig.page->countText());
    EXPECT_EQ(rig.page->countText(), QStringLiteral("1 file · 4 bytes"));
    // The search field, Lock and the inspector toggle sit in the one bar; no
    // second row above the list.
    EXPECT_TRUE(inBar(rig.page->searchField()));
    EXPECT_TRUE(rig.page->searchField()->isVisibleTo(rig.page.get()));
    EXPECT_TRUE(inBar(rig.page->inspectorToggle()));
    const auto buttons = rig.page->findChildren<WorkflowToolbarButton*>();
    const auto lock = std::find_if(buttons.begin(), buttons.end(),
                                   [](WorkflowToolbarButton* b) { return b->content().title == QStringLiteral("Lock"); });
    ASSERT_NE(lock, buttons.end());
    EXPECT_TRUE(inBar(*lock));
    const int barBottom = rig.page->topBar()->mapTo(rig.page.get(), rig.page->topBar()->rect().bottomLeft()).y();
    ASSERT_FALSE(rig.page->rows().isEmpty());
    EXPECT_LE(rig.page->rows().first()->mapTo(rig.page.get(), QPoint(0, 0)).y(), barBottom + 12);
    int visibleBars = 0;
    for (StudioWorkflowTopBar* bar : bars()) visibleBars += bar->isVisibleTo(rig.page.get()) ? 1 : 0;
    EXPECT_EQ(visibleBars, 1);
    EXPECT_EQ(closes, 0);
}

TEST(SecretVaultPageTest, Photographs)
{
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        SCOPED_TRACE(look);
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        PageRig rig;
        rig.shoot(QStringLiteral("locked"), look);
        rig.authenticator->answer = false;
        int finished = 0;
        QObject::connect(rig.model, &SecretVaultScreenModel::operationFinished, [&] { ++finished; });
        rig.model->unlock();
        ASSERT_TRUE(waitForEvents([&] { return finished == 1; }, 60000, 20, 2));
        rig.shoot(QStringLiteral("locked-error"), look);
        rig.authenticator->answer = true;
        ASSERT_TRUE(rig.unlock());
        rig.shoot(QStringLiteral("empty"), look);
        ASSERT_TRUE(rig.add({rig.home.write(QStringLiteral("Taxes/2025 return.pdf"), "%PDF"),
                             rig.home.write(QStringLiteral("Photos/passport.jpg"), "jpg"),
                             rig.home.write(QStringLiteral("Notes/diary.txt"), "t")}));
        rig.shoot(QStringLiteral("list"), look);
        rig.model->rowHoverEntered(rig.page->rows()[1]->item().id);
        rig.shoot(QStringLiteral("hover"), look);
        rig.model->setShowsInspector(false);
        rig.shoot(QStringLiteral("list-noinspector"), look);
        rig.model->setShowsInspector(true);

        // A move in that is still running: the spinner and "Working…", and
        // neither Restore All… nor Add Files… can start another.
        {
            std::promise<void> release;
            std::shared_future<void> released = release.get_future().share();
            std::atomic<bool> holding{false};
            ObserverToken hold = rig.center.addObserver(CoreNotifications::didVaultFile, [&](const QString&, const auto&) {
                holding = true;
                released.wait();
            });
            int finished = 0;
            auto counting = QObject::connect(rig.model, &SecretVaultScreenModel::operationFinished, [&] { ++finished; });
            rig.model->moveIntoVault({rig.home.write(QStringLiteral("Scans/lease.pdf"), "%PDF")});
            const bool held = waitForEvents([&] { return holding.load() && rig.model->isProcessing(); }, 60000, 20, 2);
            if (held) {
                EXPECT_EQ(rig.page->actionBarText(), QStringLiteral("Working…"));
                EXPECT_FALSE(rig.page->restoreAllButton()->isEnabled());
                EXPECT_FALSE(rig.page->addButton()->isEnabled());
                rig.shoot(QStringLiteral("processing"), look);
            }
            release.set_value();
            EXPECT_TRUE(held);
            EXPECT_TRUE(waitForEvents([&] { return finished > 0 && !rig.model->isProcessing(); }, 60000, 20, 2));
            QObject::disconnect(counting);
            hold.reset();
            EXPECT_TRUE(rig.page->addButton()->isEnabled());
        }
        ASSERT_TRUE(waitForEvents([&] { return rig.page->rows().size() == 4; }, 60000, 20, 2));

        // Delete Permanently… asks in a window-modal box; Cancel keeps the file.
        {
            rig.model->select(rig.page->rows()[0]->item().id);
            const VaultItem chosen = rig.page->rows()[0]->item();
            QString asked;
            QTimer answer;
            answer.setInterval(20);
            QObject::connect(&answer, &QTimer::timeout, [&] {
                for (QMessageBox* box : rig.page->findChildren<QMessageBox*>()) {
                    if (!box->isVisible()) continue;
                    answer.stop();
                    asked = box->informativeText();
                    EXPECT_EQ(box->text(), QStringLiteral("Permanently Delete?"));
                    EXPECT_EQ(box->windowTitle(), QStringLiteral("Permanently Delete?"));
                    // Return cancels: the default is the cancel button.
                    EXPECT_TRUE(box->defaultButton() && box->buttonRole(box->defaultButton()) == QMessageBox::RejectRole);
                    rig.shootWithAlert(*box, QStringLiteral("delete-alert"), look);
                    for (QAbstractButton* button : box->buttons())
                        if (box->buttonRole(button) == QMessageBox::RejectRole) button->click();
                    return;
                }
            });
            answer.start();
            rig.page->confirmDelete(chosen);
            EXPECT_EQ(asked, SecretVaultPage::deleteMessage(chosen.fileName));
            EXPECT_TRUE(waitForEvents([&] { return rig.page->rows().size() == 4; }, 60000, 20, 2));
            EXPECT_EQ(rig.vault->listItems().size(), 4);
        }

        rig.model->setSearchText(QStringLiteral("nothing like this"));
        rig.shoot(QStringLiteral("nomatch"), look);
    }
    PlatformFlags::shared().setAppearance(Appearance::light);
    ApplicationAppearance::apply(Appearance::light);
}

TEST(SecretVaultPageTest, InspectorTexts)
{
    const QString home = QDir::homePath();
    struct Case { QString originalPath; QString title; QString help; QString cameFrom; };
    const Case cases[] = {
        {QStringLiteral("Unknown (Recovered)"), "Restore To…", "Choose a folder to put it in", "Unknown"},
        {QStringLiteral("relative/file.txt"), "Restore To…", "Choose a folder to put it in", "Unknown"},
        {QString(), "Restore To…", "Choose a folder to put it in", "Unknown"},
        {home + QStringLiteral("/file.txt"), "Restore to " + home.section(u'/', -1), "Move it back to " + home, "~"},
        {home + QStringLiteral("/Taxes/2025.pdf"), "Restore to Taxes", "Move it back to " + home + "/Taxes", "~/Taxes"},
        {QStringLiteral("/file.txt"), "Restore to /", "Move it back to /", "/"},
        {QStringLiteral("/srv/share/a.txt"), "Restore to share", "Move it back to /srv/share", "/srv/share"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.originalPath.toStdString());
        VaultItem item;
        item.originalPath = c.originalPath;
        item.fileName = QStringLiteral("file.txt");
        EXPECT_EQ(VaultItemInspector::restoreTitle(item), c.title);
        EXPECT_EQ(VaultItemInspector::restoreHelp(item), c.help);
        EXPECT_EQ(VaultItemInspector::cameFrom(item), c.cameFrom);
    }
    EXPECT_EQ(VaultItemRow::shownOrigin(home + QStringLiteral("/a/b.txt")), QStringLiteral("~/a/b.txt"));
    EXPECT_EQ(VaultItemRow::shownOrigin(QStringLiteral("/srv/b.txt")), QStringLiteral("/srv/b.txt"));
    EXPECT_EQ(SecretVaultPage::countText(1, 0), QStringLiteral("1 file"));
    EXPECT_EQ(SecretVaultPage::countText(0, 0), QStringLiteral("0 files"));
    EXPECT_EQ(SecretVaultPage::countText(3, 2400000), QStringLiteral("3 files · ") + Formatters::byteCount(2400000));

    // Locked: the question-mark folder, every button still there; a double
    // click asks for the preview once, a single click not at all.
    VaultItem item;
    item.originalPath = QStringLiteral("/srv/a.txt");
    item.fileName = QStringLiteral("a.txt");
    int looks = 0;
    VaultItemInspector locked(item, std::nullopt, {[&] { ++looks; }, {}, {}});
    EXPECT_FALSE(locked.showsThumbnail());
    EXPECT_TRUE(locked.quickLookButton()->isEnabled() && locked.restoreButton()->isEnabled() &&
                locked.deleteButton()->isEnabled());
    // The kit's own buttons, the delete one in red, no desktop push buttons.
    EXPECT_TRUE(locked.findChildren<QPushButton*>().isEmpty());
    auto* remove = qobject_cast<SymbolPillButton*>(locked.deleteButton());
    ASSERT_NE(remove, nullptr);
    EXPECT_TRUE(remove->isDestructive());
    const QPointF centre = QRectF(locked.previewPanel()->rect()).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, centre, centre, Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(locked.previewPanel(), &click);
    }
    EXPECT_EQ(looks, 0);
    QMouseEvent twice(QEvent::MouseButtonDblClick, centre, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(locked.previewPanel(), &twice);
    EXPECT_EQ(looks, 1);
    EXPECT_EQ(locked.informationTexts().value(0), QStringLiteral("Came from: /srv"));
    EXPECT_EQ(locked.informationTexts().value(2), QStringLiteral("Opens with: Your login password"));
}

TEST(SecretVaultPageTest, RowsDrawerKeysAndConfirmations)
{
    PageRig rig;
    ASSERT_TRUE(rig.unlock());
    ASSERT_TRUE(rig.add({rig.home.write(QStringLiteral("a/report.pdf"), "%PDF"),
                         rig.home.write(QStringLiteral("b/notes.txt"), "n")}));
    SecretVaultPage& page = *rig.page;
    ASSERT_EQ(page.rows().size(), 2);
    // Nothing picked: the first row is active and shows its buttons.
    EXPECT_TRUE(page.rows()[0]->isSelected());
    EXPECT_TRUE(page.rows()[0]->showsButtons());
    EXPECT_FALSE(page.rows()[1]->showsButtons());
    rig.model->rowHoverEntered(page.rows()[1]->item().id);
    EXPECT_TRUE(page.rows()[1]->isHovered());
    EXPECT_FALSE(page.rows()[1]->buttons().first()->isHidden());
    // Leaving a row clears the hover only while it still names that row.
    rig.model->rowHoverEntered(page.rows()[0]->item().id);
    rig.model->rowHoverExited(page.rows()[1]->item().id);
    EXPECT_EQ(rig.model->hoveredItemID(), page.rows()[0]->item().id);
    EXPECT_FALSE(page.rows()[0]->isHovered());  // the selected row never counts as hovered

    // The context menu: Quick Look (the file is known), Restore, a line, Delete.
    std::unique_ptr<QMenu> menu(page.rows()[1]->makeMenu());
    QStringList entries;
    for (QAction* action : menu->actions()) entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(entries, (QStringList{"Preview", "Restore to Original Location", "-", "Delete Permanently…"}));

    // The drawer follows the active item; the toggle hides it.
    ASSERT_TRUE(page.drawer());
    ASSERT_TRUE(page.inspector());
    EXPECT_EQ(page.inspector()->item().id, page.rows()[0]->item().id);
    EXPECT_TRUE(page.inspector()->showsThumbnail());
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(&page, &down);
    EXPECT_EQ(page.inspector()->item().id, page.rows()[1]->item().id);
    QKeyEvent flip(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::sendEvent(&page, &flip);
    EXPECT_FALSE(rig.model->showsInspector());
    EXPECT_FALSE(page.drawer());
    rig.model->setShowsInspector(true);
    EXPECT_TRUE(page.drawer());

    // Ctrl+Backspace asks first, naming the file; nothing goes until confirmed.
    QStringList asked;
    bool answer = false;
    page.ask = [&](const QString& title, const QString& message, const QString&) {
        asked << title << message;
        return answer;
    };
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::ControlModifier);
    QCoreApplication::sendEvent(&page, &erase);
    const QString name = page.rows()[1]->item().fileName;
    EXPECT_EQ(asked, (QStringList{"Permanently Delete?", SecretVaultPage::deleteMessage(name)}));
    EXPECT_EQ(SecretVaultPage::deleteMessage(QStringLiteral("a.txt")),
              QStringLiteral("“a.txt” will be permanently deleted from your Private Collection and cannot be recovered."));
    EXPECT_EQ(rig.model->items().size(), 2);

    // The action bar: the note, Restore All… and Add Files… enabled.
    EXPECT_EQ(page.actionBarText(), QStringLiteral("Not encrypted · Restore files before uninstalling Tallow"));
    EXPECT_TRUE(page.restoreAllButton()->isEnabled());
    EXPECT_TRUE(page.addButton()->isEnabled());

    // Locking empties the page and clears the preview binding.
    rig.model->showInQuickLook(std::nullopt);
    rig.model->lockVault();
    EXPECT_TRUE(page.showsLockedPage());
    EXPECT_FALSE(rig.model->quickLookURL());
    EXPECT_FALSE(page.drawer());
}

TEST(SecretVaultPageTest, TheDrawerSlidesInAndOutAndFadesUnderReduceMotion)
{
    PageRig rig;
    ASSERT_TRUE(rig.unlock());
    ASSERT_TRUE(rig.add({rig.home.write(QStringLiteral("a/report.pdf"), "%PDF")}));
    SecretVaultPage& page = *rig.page;
    const auto drawers = [&] {
        QList<QWidget*> shown;
        for (QWidget* w : page.findChildren<QWidget*>(QStringLiteral("vaultDrawer")))
            if (!w->isHidden()) shown << w;
        return shown;
    };
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        PlatformFlags::shared().setReduceMotion(reduce);
        rig.model->setShowsInspector(false);
        ASSERT_TRUE(waitForEvents([&] { return drawers().isEmpty(); }, 60000, 20, 2));
        // Arriving: it widens from nothing to its width, or is at its width at once and fades in.
        rig.model->setShowsInspector(true);
        ASSERT_TRUE(page.drawer());
        const int full = page.drawer()->sizeHint().width();
        if (reduce) EXPECT_EQ(page.drawer()->maximumWidth(), full);
        else EXPECT_LT(page.drawer()->maximumWidth(), full);
        ASSERT_TRUE(waitForEvents([&] { return page.drawer()->maximumWidth() == full && !page.drawer()->graphicsEffect(); }, 60000, 20, 2));
        // Leaving: the page lets go of it at once; the widget itself narrows
        // away (or keeps its width and fades) and then goes.
        QPointer<QWidget> leaving = page.drawer();
        rig.model->setShowsInspector(false);
        EXPECT_FALSE(page.drawer());
        ASSERT_TRUE(leaving);
        EXPECT_FALSE(leaving->isHidden());
        if (reduce) {
            EXPECT_NE(leaving->graphicsEffect(), nullptr);
            EXPECT_EQ(leaving->maximumWidth(), full);
        } else {
            ASSERT_TRUE(waitForEvents([&] { return !leaving || leaving->maximumWidth() < full; }, 60000, 20, 2));
        }
        ASSERT_TRUE(waitForEvents([&] { return !leaving || leaving->isHidden(); }, 60000, 20, 2));
    }
    PlatformFlags::shared().setReduceMotion(false);
}
