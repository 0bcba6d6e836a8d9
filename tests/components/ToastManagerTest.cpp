// The toast presenter's rules on a fake clock: which messages show, their
// styles, how long they stay, replacement and dismissal.
#include "FakeScheduler.h"
#include "components/PlatformFlags.h"

#include <gtest/gtest.h>

namespace {
// The manager owns the clock through the unique_ptr, and the raw pointer is kept only to drive
// time. clock has to stay declared before manager, which is initialised from it.
struct Presenter {
    FakeScheduler* clock = new FakeScheduler;
    ToastManager manager{std::unique_ptr<ToastScheduler>(clock)};
    QStringList spoken;
    Presenter() {
        QObject::connect(&manager, &ToastManager::announced, [this](const QString& m) { spoken << m; });
    }
};
} // namespace

TEST(ToastManager, StyleAndShowRules) {
    struct Case {
        const char* message;
        const char* icon;
        bool shown;
        ToastStyle style;
    };
    // Near misses mark the limits of the rules. "No results" shows but "None copied" does not, so
    // "no" counts as a whole word. Case is ignored, and both kinds of apostrophe work. "Could NOT"
    // is an error, while a bare "not" only makes the message visible. Some icons set the style
    // whatever the words say.
    const std::vector<Case> cases{
        {"Copied", "doc.on.doc", false, ToastStyle::success},
        {"No results to copy", "doc.on.doc", true, ToastStyle::success},
        {"NOTHING to do", "doc.on.doc", true, ToastStyle::success},
        {"None copied", "doc.on.doc", false, ToastStyle::success},
        {"Can't open that file", "doc", true, ToastStyle::success},
        {"Can’t open that file", "doc", true, ToastStyle::success},
        {"Could NOT move it", "doc", true, ToastStyle::error},
        {"Export failed", "film", true, ToastStyle::error},
        {"Saved", "exclamationmark.triangle.fill", true, ToastStyle::error},
        {"Shield off", "shield.slash", true, ToastStyle::warning},
        {"Which one?", "questionmark.circle", true, ToastStyle::warning},
        {"Locked", "lock.fill", true, ToastStyle::success},
        {"Requires a folder", "folder", true, ToastStyle::success},
        {"Clip limit reached", "film", true, ToastStyle::success},
        {"this is not it", "doc", true, ToastStyle::success},
    };
    for (const Case& c : cases) {
        const ToastStyle style = ToastManager::settledStyle(c.message, c.icon);
        EXPECT_EQ(style, c.style) << c.message;
        EXPECT_EQ(ToastManager::isWorthShowing(c.message, c.icon, std::nullopt, style, false), c.shown) << c.message;
    }
    // "Copied" is hidden in the table, but a style given by the caller, or the last flag, is
    // enough to show it.
    EXPECT_TRUE(ToastManager::isWorthShowing("Copied", "doc.on.doc", ToastStyle::success, ToastStyle::success, false));
    EXPECT_TRUE(ToastManager::isWorthShowing("Copied", "doc.on.doc", std::nullopt, ToastStyle::success, true));
}

TEST(ToastManager, TimingReplacementAndDismissal) {
    Presenter p;
    p.manager.show("Moved 3 files", "folder", ToastStyle::success);
    ASSERT_TRUE(p.manager.currentToast());
    const QUuid first = p.manager.currentToast()->id;
    // An announcement-only message leaves the visible toast and its timer alone.
    p.manager.show("Copied", "doc.on.doc");
    EXPECT_EQ(p.manager.currentToast()->id, first);
    // Both messages are announced, although only the first is on screen.
    EXPECT_EQ(p.spoken, QStringList({"Moved 3 files", "Copied"}));
    p.clock->advance(3.4);
    EXPECT_TRUE(p.manager.currentToast());
    // 3.4 s and then 3.6 s in total lie on either side of the moment when a success toast ends.
    p.clock->advance(0.2);
    EXPECT_FALSE(p.manager.currentToast());

    p.manager.show("Could not move it", "folder");
    EXPECT_EQ(p.manager.currentToast()->style, ToastStyle::error);
    p.clock->advance(6.9);
    EXPECT_TRUE(p.manager.currentToast());
    // A new toast replaces it at once and gets its full time.
    p.manager.show("No files", "folder");
    const QUuid second = p.manager.currentToast()->id;
    // 6.9 + 0.2 = 7.1 s after the error appeared. A timer left over from it could have removed the
    // new toast by now.
    p.clock->advance(0.2);
    EXPECT_EQ(p.manager.currentToast()->id, second);
    // The second toast is now 3.6 s old, so it ends by its own time and leaves nothing pending.
    p.clock->advance(3.4);
    EXPECT_FALSE(p.manager.currentToast());
    EXPECT_EQ(p.clock->pending(), 0u);

    p.manager.show("No files", "folder");
    p.manager.dismiss(first);  // an old id does nothing
    EXPECT_TRUE(p.manager.currentToast());
    // Without an id it closes whatever is showing, and the timer goes with it.
    p.manager.dismiss();
    EXPECT_FALSE(p.manager.currentToast());
    EXPECT_EQ(p.clock->pending(), 0u);

    p.manager.show("Undo?", "arrow.uturn.backward", std::nullopt, QString("Undo"));
    EXPECT_TRUE(p.manager.currentToast());
    // A label without a handler gives a toast with no action.
    EXPECT_FALSE(p.manager.currentToast()->action);
}

// The flag is read at each change and not kept with the toast: one shown under reduce motion
// leaves with the full 0.24 s once the flag is off. The flags are shared by the whole process, so
// the test has to switch it back.
TEST(ToastManager, AnimationFollowsReduceMotion) {
    Presenter p;
    PlatformFlags::shared().setReduceMotion(true);
    p.manager.show("No files", "folder");
    EXPECT_DOUBLE_EQ(p.manager.lastAnimation().seconds, 0.05);
    PlatformFlags::shared().setReduceMotion(false);
    p.manager.dismiss();
    EXPECT_DOUBLE_EQ(p.manager.lastAnimation().seconds, 0.24);
}
