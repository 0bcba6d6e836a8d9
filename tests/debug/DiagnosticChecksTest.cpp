// The diagnostic checks with fake services: the hot-key verdicts, the login
// item turned on and off (and back on when it was on), and the real
// autostart entry in the test's scratch config folder, and the status menu
// described before, during and after a pause made through it.
#include "debug/DiagnosticChecks.h"

#include "companion/StatusMenuController.h"
#include "debug/DebugArguments.h"
#include "appcore/AppModel.h"
#include "desktop/LaunchAtLogin.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(DiagnosticChecks, StatusMenuIsDescribedAroundAPause) {
    QStringList lines;
    auto log = [&](const QString& line) { lines << line; };
    DiagnosticChecks::statusMenuCheck(nullptr, log);
    EXPECT_EQ(lines, QStringList{"menu: unavailable: the status menu is not built"});

    lines.clear();
    AppModel model{AppSettings{}};
    StatusMenuController::Services services;
    services.tray = std::make_unique<StatusTray>();
    StatusMenuController menu(model, std::move(services));
    QStringList asked;
    menu.onPauseChanged = [&](bool paused) {
        asked << (paused ? QStringLiteral("pause") : QStringLiteral("resume"));
        model.editStatus([&](IndexStatus& status) { status.paused = paused; });
    };
    DiagnosticChecks::statusMenuCheck(&menu, log, 0.02);
    // A scripted run's timed quit waits for the last line.
    bool heldToTheEnd = DebugArguments::quitHeld();
    QElapsedTimer timer;
    timer.start();
    while (lines.size() < 3 && timer.elapsed() < 30'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        heldToTheEnd = heldToTheEnd && (lines.size() == 3 || DebugArguments::quitHeld());
    }
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(heldToTheEnd);
    while (DebugArguments::quitHeld() && timer.elapsed() < 30'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(DebugArguments::quitHeld());
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("menu: [")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("| Pause Indexing")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("menu after Pause: [")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("| Resume Indexing")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("menu after Resume: [")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("| Pause Indexing")));
    EXPECT_EQ(asked, (QStringList{"pause", "resume"}));
}

struct FakeRegistration : HotkeyRegistration {
    explicit FakeRegistration(int& alive) : alive(alive) { ++alive; }
    ~FakeRegistration() override { --alive; }
    int& alive;
};

TEST(DiagnosticChecks, HotkeyVerdicts) {
    int alive = 0, grabs = 0;
    const QSet<QString> taken{"Ctrl+Alt+J"};
    DiagnosticChecks::HotkeyProbe probe;
    probe.registrar = [&](const KeyCombo& combo, std::function<void()>) -> std::unique_ptr<HotkeyRegistration> {
        ++grabs;
        if (taken.contains(combo.display())) return nullptr;
        return std::make_unique<FakeRegistration>(alive);
    };
    probe.conflict = [](const KeyCombo& combo) -> std::optional<QString> {
        if (combo.display() == u"Super+Space") return QStringLiteral("Switching input sources uses Super+Space");
        return std::nullopt;
    };
    const auto current = KeyCombo::parse("cmd+shift+space");
    struct Case {
        QString value;
        QStringList lines;
        int grabs;
    };
    const std::vector<Case> cases{
        // The application's own key is free without a grab (a second grab would fail).
        {"cmd+shift+space", {"hotkey check: Ctrl+Shift+Space: free"}, 0},
        {"cmd+opt+k", {"hotkey check: Ctrl+Alt+K: free"}, 1},
        {"cmd+opt+j", {"hotkey check: Ctrl+Alt+J: taken by another app"}, 1},
        {"ctrl+space", {"hotkey check: Super+Space: Switching input sources uses Super+Space"}, 1},
        {",banana,,cmd+opt+k,", {"hotkey check: banana: not a usable combination", "hotkey check: Ctrl+Alt+K: free"}, 1},
        {"", {}, 0},
    };
    for (const Case& c : cases) {
        grabs = 0;
        EXPECT_EQ(DiagnosticChecks::hotkeyCheck(c.value, current, probe), c.lines) << c.value.toStdString();
        EXPECT_EQ(grabs, c.grabs) << c.value.toStdString();
        EXPECT_EQ(alive, 0) << "a test grab is released at once";
    }
    // Where no key can be grabbed, every combination says why, the own one too.
    probe.availability = [] { return std::optional<QString>("no X server"); };
    EXPECT_EQ(DiagnosticChecks::hotkeyCheck("cmd+shift+space,cmd+opt+k", current, probe),
              QStringList({"hotkey check: Ctrl+Shift+Space: unavailable: no X server",
                           "hotkey check: Ctrl+Alt+K: unavailable: no X server"}));
}

QStringList runLoginItem(const DiagnosticChecks::LoginItem& item) {
    QStringList lines;
    bool done = false;
    DiagnosticChecks::loginItem(item, [&lines](const QString& line) { lines << line; }, [&done] { done = true; }, 0.01);
    const QDeadlineTimer deadline(30'000);
    while (!done && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(done);
    return lines;
}

TEST(DiagnosticChecks, LoginItemOnAndOffLeavesTheUsersChoice) {
    struct Case {
        bool onAtFirst;
        std::optional<QString> failure;
        QStringList lines;
    };
    const QString app = QStringLiteral("/opt/t/tallowmere");
    const std::vector<Case> cases{
        {false, std::nullopt,
         {"login item: not registered at first \u00B7 app at /opt/t/tallowmere", "login item: turned on \u2192 ok, now enabled",
          "login item: turned off \u2192 ok, now not registered"}},
        {true, std::nullopt,
         {"login item: enabled at first \u00B7 app at /opt/t/tallowmere", "login item: turned on \u2192 ok, now enabled",
          "login item: turned off \u2192 ok, now not registered", "login item: turned back on \u2192 ok, now enabled"}},
        // A failure is reported in place of "ok" and the second half still runs.
        {false, QStringLiteral("Couldn't create the autostart folder"),
         {"login item: not registered at first \u00B7 app at /opt/t/tallowmere",
          "login item: turned on \u2192 Couldn't create the autostart folder, now not registered",
          "login item: turned off \u2192 ok, now not registered"}},
    };
    for (const Case& c : cases) {
        auto on = std::make_shared<bool>(c.onAtFirst);
        DiagnosticChecks::LoginItem item{[on, failure = c.failure](bool value) -> std::optional<QString> {
                                             if (value && failure) return failure;
                                             *on = value;
                                             return std::nullopt;
                                         },
                                         [on] { return *on ? QStringLiteral("enabled") : QStringLiteral("not registered"); }, app};
        EXPECT_EQ(runLoginItem(item), c.lines);
        EXPECT_EQ(*on, c.onAtFirst);
    }
}

TEST(DiagnosticChecks, LoginItemStatusFollowsTheAutostartEntry) {
    // The test program's config folder is a scratch folder.
    ASSERT_FALSE(LaunchAtLogin::isEnabled());
    const DiagnosticChecks::LoginItem item{
        [](bool on) { return LaunchAtLogin::setEnabled(on, QStringLiteral("/usr/bin/true")); },
        &DiagnosticChecks::loginItemStatus, QStringLiteral("/usr/bin/true")};
    const QStringList lines = runLoginItem(item);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], "login item: turned on \u2192 ok, now enabled");
    EXPECT_EQ(lines[2], "login item: turned off \u2192 ok, now not registered");
    EXPECT_FALSE(LaunchAtLogin::isEnabled());
}

} // namespace
