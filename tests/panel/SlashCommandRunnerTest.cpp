// What slash commands and action intents do, over a fake controller.
#include "../components/FakeScheduler.h"
#include "panel/SlashCommandRegistry.h"
#include "panel/SlashCommandRunner.h"
#include "PanelServiceFakes.h"

#include <gtest/gtest.h>

namespace {

// Runs SlashCommandRunner against a host that writes its calls into one ordered list, so a test
// checks both which calls were made and in what order. The fixture hands the runner this host, a
// privacy shield, a toast manager and a launcher that notes names. Tests feed in registry commands
// or action intents, then read `calls`, `announced` and `launched`. The log and the query carry
// over from one command to the next, so the table tests reset both before each case.
class FakeSlashHost : public SlashCommandHost {
public:
    QString query = QStringLiteral("/x");
    std::optional<QString> firstLanded;
    QStringList calls;

    // Logs a real change of text and nothing else: setting an empty query to empty leaves no
    // "query:" entry. Expected lists therefore depend on what the query held before the command.
    void setQuery(const QString& text) override {
        if (text == query) return;
        query = text;
        calls << QStringLiteral("query:") + text;
    }
    // The flag is logged as 0 or 1, so "queryChanged:0" means `preserving` was false.
    void queryChanged(bool preserving) override { calls << QStringLiteral("queryChanged:%1").arg(preserving); }
    void hide() override { calls << QStringLiteral("hide"); }
    // The argument is dropped, so the tests can tell that a resize was asked for but not with
    // which value.
    void resizeWindow(bool) override { calls << QStringLiteral("resize"); }
    void openBrowsingSection(const QString& section) override { calls << QStringLiteral("section:") + section; }
    void enterClipboardHistoryMode(const QString& filter) override { calls << QStringLiteral("clipboard:") + filter; }
    void clearClipboardHints() override { calls << QStringLiteral("clearHints"); }
    void scopeToFrontmostFolder() override { calls << QStringLiteral("scopeHere"); }
    // Reads the canned answer without logging, so asking for it never shows up in an expected
    // list.
    std::optional<QString> firstRecentLandedID() const override { return firstLanded; }
    void setShowsZeroQueryDrawer(bool shows) override { calls << QStringLiteral("drawer:%1").arg(shows); }
    void setSelection(const std::optional<QString>& id) override {
        calls << QStringLiteral("selection:") + id.value_or(QStringLiteral("none"));
    }
    void setNavigated(bool navigated) override { calls << QStringLiteral("navigated:%1").arg(navigated); }
    void flash(const QString& note) override { calls << QStringLiteral("flash:") + note; }
};

class SlashCommandRunnerTest : public ::testing::Test {
protected:
    // An unknown id is reported with ADD_FAILURE, which does not end the test: the caller goes on
    // with a default item, and the message names the id that was missing.
    SlashCommandItem command(const QString& id) const {
        for (const SlashCommandItem& item : SlashCommandRegistry::commands())
            if (item.id == id) return item;
        ADD_FAILURE() << "no command " << id.toStdString();
        return {};
    }
    // Every toast is announced, whether or not it is worth drawing.
    QString toastMessage() const { return announced.isEmpty() ? QString() : announced.last(); }

    FakeSlashHost host;
    ShieldFixture privacy;
    ToastManager toasts{std::make_unique<FakeScheduler>()};
    QStringList announced;
    // Members are built in the order they are declared, so this must stay below `toasts` and
    // `announced`: the connection needs a live sender and fills the list.
    QMetaObject::Connection announcing =
        QObject::connect(&toasts, &ToastManager::announced, [this](const QString& message) { announced << message; });
    QStringList launched;
    // Declared last, so the host, shield and toasts handed to it exist before it and are destroyed
    // after it. The launcher starts nothing; it notes the name and returns true.
    SlashCommandRunner runner{host, &privacy.shield, &toasts, [this](const QString& name) {
                                  launched << name;
                                  return true;
                              }};
};

TEST_F(SlashCommandRunnerTest, Commands) {
    struct Case {
        const char* id;
        QStringList calls;
    } cases[] = {
        {"dup", {"query:", "hide", "section:findDuplicates"}},
        {"screenshots", {"query:", "hide", "section:staleAssets:screenshots"}},
        {"settings", {"query:", "hide", "section:settings:general"}},
        {"code", {"query:", "query:code: "}},
        {"exact", {"query:", "query:name: ", "resize", "queryChanged:0"}},
        {"ai", {"query:", "queryChanged:0"}},
        {"paste", {"query:", "clipboard:"}},
        {"here", {"query:", "scopeHere"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        host.calls.clear();
        // Refilled because a case leaves the query empty or changed. Without this, "screenshots"
        // would start with the empty query left by "dup" and its first "query:" entry would be
        // missing.
        host.query = QStringLiteral("/x");
        runner.executeSlashCommand(command(QString::fromUtf8(c.id)));
        EXPECT_EQ(host.calls, c.calls);
    }
    // Run once more after the loop so that the last announcement is surely this command's and not
    // that of a later table row.
    runner.executeSlashCommand(command(QStringLiteral("exact")));
    EXPECT_EQ(toastMessage(), QStringLiteral("Exact Filename Filter Active"));
}

// Both runs share one fixture: the second starts with the shield on and the query empty, as the
// first left them. Turning on logs "clearHints" before the resize; turning off logs the resize
// alone.
TEST_F(SlashCommandRunnerTest, ShieldTogglesAndDropsClipboardOffersOnlyWhenTurnedOn) {
    runner.executeSlashCommand(command(QStringLiteral("shield")));
    EXPECT_TRUE(privacy.shield.isActive());
    EXPECT_EQ(host.calls, (QStringList{"query:", "clearHints", "resize"}));
    EXPECT_EQ(toastMessage(), QStringLiteral("Privacy Shield Active · Redacting Sensitive Data"));
    host.calls.clear();
    runner.executeSlashCommand(command(QStringLiteral("shield")));
    EXPECT_FALSE(privacy.shield.isActive());
    EXPECT_EQ(host.calls, QStringList{"resize"});  // the query was already empty
    EXPECT_EQ(toastMessage(), QStringLiteral("Privacy Shield Disabled"));
}

// With no landed row the command closes the drawer, clears the selection and flashes a note,
// without a resize. With "row-1" it opens the drawer, selects that row and resizes. The second
// list has no "query:" because the first run already emptied it.
TEST_F(SlashCommandRunnerTest, JustLanded) {
    runner.executeSlashCommand(command(QStringLiteral("recent")));
    EXPECT_EQ(host.calls,
              (QStringList{"query:", "drawer:0", "selection:none", "navigated:0", "flash:No recent files found yet"}));
    host.calls.clear();
    host.firstLanded = QStringLiteral("row-1");
    runner.executeSlashCommand(command(QStringLiteral("recent")));
    EXPECT_EQ(host.calls, (QStringList{"drawer:1", "selection:row-1", "navigated:1", "resize"}));
}

// Each intent is run from a typed query, so clearing it is always the first entry. The "all" and
// "Desktop" arguments do not appear in the section names, and storage without a value opens the
// downloads section.
TEST_F(SlashCommandRunnerTest, ActionIntents) {
    struct Case {
        const char* name;
        ActionIntent::Kind kind;
        QStringList calls;
    } cases[] = {
        {"duplicates", ActionIntent::Kind::duplicates(QStringLiteral("all")), {"query:", "hide", "section:findDuplicates"}},
        {"organize", ActionIntent::Kind::organize(QStringLiteral("Desktop")), {"query:", "hide", "section:smartOrganizer"}},
        {"storage", ActionIntent::Kind::storage(std::nullopt), {"query:", "hide", "section:staleAssets:downloads"}},
        {"rename", ActionIntent::Kind::renameScreenshots(), {"query:", "hide", "section:staleAssets:screenshots"}},
        {"open app", ActionIntent::Kind::openApp(QStringLiteral("calculator")), {"query:", "hide"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.calls.clear();
        host.query = QStringLiteral("typed");
        ActionIntent intent;
        intent.kind = c.kind;
        runner.executeActionIntent(intent);
        EXPECT_EQ(host.calls, c.calls);
    }
    // Checked after the loop because `launched` is never cleared: a single entry shows that the
    // four other intents did not call the launcher.
    EXPECT_EQ(launched, QStringList{"calculator"});
}

} // namespace
