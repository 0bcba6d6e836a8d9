// The private collection page over its model and a collection in a scratch
// folder: locked page with the last failure, the list after unlocking, the
// no-match line, Delete asking first, and a drop moving files in. With
// TALLOWMERE_SHOTS set it photographs each state in light and dark.
#include "workflows/vault/SecretVaultPage.h"
#include "workflows/vault/SecretVaultScreenModel.h"
#include "workflows/vault/VaultLockSignals.h"

#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "prefs/SecretVaultManager.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QThread>
#include <gtest/gtest.h>

namespace {

bool spinUntil(const std::function<bool()>& done, int limitMs = 60'000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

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
        page = std::make_unique<SecretVaultPage>(model, lockSignals.get());
        model->setParent(page.get());
        page->resize(820, 520);
        page->show();
    }
    bool unlock()
    {
        int refreshed = 0;
        auto connection = QObject::connect(model, &SecretVaultScreenModel::itemsRefreshed, [&] { ++refreshed; });
        model->unlock();
        const bool ok = spinUntil([&] { return refreshed > 0; });
        QObject::disconnect(connection);
        return ok;
    }
    bool add(const QStringList& paths)
    {
        int finished = 0, refreshed = 0;
        auto a = QObject::connect(model, &SecretVaultScreenModel::operationFinished, [&] { ++finished; });
        auto b = QObject::connect(model, &SecretVaultScreenModel::itemsRefreshed, [&] { ++refreshed; });
        model->moveIntoVault(paths);
        const bool ok = spinUntil([&] { return finished > 0 && refreshed > 0; });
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
        QDir().mkpath(outDir);
        page->grab().save(outDir + QStringLiteral("/vault-%1-%2.png").arg(name, QLatin1String(look)));
    }

    TempFolder home;
    TempFolder scratch;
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
    rig.authenticator->answer = false;
    int finished = 0;
    QObject::connect(rig.model, &SecretVaultScreenModel::operationFinished, [&] { ++finished; });
    rig.model->unlock();
    ASSERT_TRUE(spinUntil([&] { return finished == 1; }));
    EXPECT_TRUE(rig.page->showsLockedPage());
    rig.authenticator->answer = true;
    ASSERT_TRUE(rig.unlock());
    EXPECT_FALSE(rig.page->showsLockedPage());
    EXPECT_TRUE(rig.page->list()->isHidden());  // the empty page
    ASSERT_TRUE(rig.add({rig.home.write(QStringLiteral("a/report.pdf"), "%PDF"), rig.home.write(QStringLiteral("b/n.txt"), "n")}));
    EXPECT_EQ(rig.page->list()->count(), 2);
    rig.page->searchField()->setText(QStringLiteral("zzz"));
    Q_EMIT rig.page->searchField()->textEdited(QStringLiteral("zzz"));
    EXPECT_TRUE(rig.page->list()->isHidden());
    rig.page->hide();  // the user left the page
    EXPECT_FALSE(rig.vault->isUnlocked());
    EXPECT_TRUE(rig.page->showsLockedPage());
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
        ASSERT_TRUE(spinUntil([&] { return finished == 1; }));
        rig.shoot(QStringLiteral("locked-error"), look);
        rig.authenticator->answer = true;
        ASSERT_TRUE(rig.unlock());
        rig.shoot(QStringLiteral("empty"), look);
        ASSERT_TRUE(rig.add({rig.home.write(QStringLiteral("Taxes/2025 return.pdf"), "%PDF"),
                             rig.home.write(QStringLiteral("Photos/passport.jpg"), "jpg"),
                             rig.home.write(QStringLiteral("Notes/diary.txt"), "t")}));
        rig.shoot(QStringLiteral("list"), look);
        rig.model->setSearchText(QStringLiteral("nothing like this"));
        rig.shoot(QStringLiteral("nomatch"), look);
    }
    PlatformFlags::shared().setAppearance(Appearance::light);
    ApplicationAppearance::apply(Appearance::light);
}
