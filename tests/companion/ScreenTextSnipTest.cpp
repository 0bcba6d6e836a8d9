// The screen text snip with a stand-in capture and recogniser: what lands on
// the clipboard, what the toast says, the privacy shield's markers, and one
// snip at a time.
#include "companion/ScreenTextSnip.h"

#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/Pasteboard.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The services handed out point back at this rig, so it must outlive the snip made from them. Both
// are locals in the tests, with the rig declared first, which means the snip is destroyed first.
struct SnipRig {
    SnipRig() : defaults("Tallowmere", folder.path()), shield(defaults, center) {
        // Known old text on the clipboard tells an untouched clipboard apart from one that was
        // emptied.
        pasteboard.writeObjects({QStringLiteral("before")});
        // A QImage made from a size starts with uninitialised pixels, so they are filled before
        // use.
        picture.fill(Qt::white);
    }

    // Answers every capture with `captured` at once, or keeps the answer
    // back for the test to give when `holdCapture` is set.
    ScreenTextSnip::Services services() {
        ScreenTextSnip::Services services;
        services.capture = [this](QObject*, std::function<void(std::optional<QImage>)> done) {
            ++captures;
            // A held answer leaves the snip running until the test calls pending itself. Otherwise
            // the answer arrives while start is still on the stack.
            if (holdCapture)
                pending = std::move(done);
            else
                done(captured);
        };
        services.recognise = [this](const QImage&) -> QString {
            // Counted before the throw, so a failed recognition still counts as one attempt. The
            // count is a plain int, read once the snip has finished.
            ++recognitions;
            if (recognitionFails) throw std::runtime_error("recognition timed out");
            return recognised;
        };
        services.pasteboard = &pasteboard;
        services.shield = &shield;
        return services;
    }

    // Runs one snip to its end. The connection refers to the local ended, so the snip must not be
    // started again after this returns.
    void run(ScreenTextSnip& snip) {
        snip.toast = [this](const QString& message, const QString& icon) { toasts << message + " | " + icon; };
        int ended = 0;
        // Connected before start, because a capture answered at once with nothing can finish the
        // snip inside start, without a turn of the event loop.
        QObject::connect(&snip, &ScreenTextSnip::finished, [&ended] { ++ended; });
        snip.start();
        QElapsedTimer timer;
        timer.start();
        while (ended == 0 && timer.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // 0 here means the 30 second limit passed, 2 that the snip signalled its end twice.
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(snip.isRunning());
    }

    // Members are built in this order: defaults needs the folder's path, and shield needs defaults
    // and center.
    TempFolder folder;
    UserDefaults defaults;
    NotificationCenter center;
    PrivacyShieldStore shield;
    MimePasteboard pasteboard;
    QImage picture{64, 32, QImage::Format_RGB32};
    // Empty by default, which is how a cancelled capture is answered.
    std::optional<QImage> captured;
    QString recognised;
    bool recognitionFails = false;
    bool holdCapture = false;
    std::function<void(std::optional<QImage>)> pending;
    int captures = 0;
    int recognitions = 0;
    QStringList toasts;
};

TEST(ScreenTextSnipTest, Outcomes) {
    // cancelled leaves the optional empty, while empty gives an optional that holds a null QImage.
    // Neither may reach the recogniser.
    enum class Capture { cancelled, empty, picture };
    struct Case {
        const char* name;
        Capture capture;
        const char* recognised;
        bool fails;
        const char* toast;      // null: none
        const char* clipboard;  // null: left as it was
    };
    const Case cases[]{
        {"cancelled", Capture::cancelled, "text", false, nullptr, nullptr},
        {"no picture", Capture::empty, "text", false, nullptr, nullptr},
        {"picture without text", Capture::picture, "", false,
         "No readable text detected in selected area | text.viewfinder", nullptr},
        {"only white space", Capture::picture, " \n\t\u2028 ", false,
         "No readable text detected in selected area | text.viewfinder", nullptr},
        {"recognition fails", Capture::picture, "text", true,
         "No readable text detected in selected area | text.viewfinder", nullptr},
        {"word between spaces and a line break", Capture::picture, "  hello\n", false,
         "Extracted 5 characters to clipboard | doc.on.clipboard", "hello"},
        {"inner line breaks stay", Capture::picture, "\u00a0two\nlines\r\n", false,
         "Extracted 9 characters to clipboard | doc.on.clipboard", "two\nlines"},
        {"combining accent counts once", Capture::picture, "cafe\u0301", false,
         "Extracted 4 characters to clipboard | doc.on.clipboard", "cafe\u0301"},
        {"one character", Capture::picture, " 7 ", false, "Extracted 1 character to clipboard | doc.on.clipboard", "7"},
        {"flag counts once", Capture::picture, "\U0001F1EB\U0001F1F7!", false,
         "Extracted 2 characters to clipboard | doc.on.clipboard", "\U0001F1EB\U0001F1F7!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so counters, toasts and clipboard carry nothing over.
        SnipRig rig;
        if (c.capture == Capture::empty) rig.captured = QImage();
        if (c.capture == Capture::picture) rig.captured = rig.picture;
        rig.recognised = QString::fromUtf8(c.recognised);
        rig.recognitionFails = c.fails;
        ScreenTextSnip snip(rig.services());
        rig.run(snip);
        EXPECT_EQ(rig.captures, 1);
        EXPECT_EQ(rig.recognitions, c.capture == Capture::picture ? 1 : 0);
        EXPECT_EQ(rig.toasts, c.toast ? QStringList{QString::fromUtf8(c.toast)} : QStringList{});
        EXPECT_EQ(rig.pasteboard.mimeData().text(), c.clipboard ? QString::fromUtf8(c.clipboard) : "before");
    }
}

TEST(ScreenTextSnipTest, PrivacyShieldMarksTheCopy) {
    struct Case {
        bool active;
        bool transientClipboard;
    };
    // Each setting is tried without the other, since the copy is marked when both are on.
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "active " << c.active << ", option " << c.transientClipboard);
        SnipRig rig;
        rig.shield.setIsActive(c.active);
        rig.shield.setTransientClipboard(c.transientClipboard);
        rig.captured = rig.picture;
        rig.recognised = "secret";
        ScreenTextSnip snip(rig.services());
        rig.run(snip);
        const bool marked = c.active && c.transientClipboard;
        // The text itself is copied in all three cases; the shield adds markers and does not block
        // the copy.
        EXPECT_EQ(rig.pasteboard.mimeData().text(), "secret");
        EXPECT_EQ(rig.pasteboard.types().contains(SafeClipboard::transientType), marked);
        EXPECT_EQ(rig.pasteboard.types().contains(SafeClipboard::concealedType), marked);
        EXPECT_EQ(SafeClipboard::containsSensitiveMarkers(rig.pasteboard), marked);
    }
}

TEST(ScreenTextSnipTest, OneSnipAtATime) {
    SnipRig rig;
    rig.holdCapture = true;
    rig.recognised = "first";
    ScreenTextSnip snip(rig.services());
    snip.toast = [&rig](const QString& message, const QString&) { rig.toasts << message; };
    int ended = 0;
    QObject::connect(&snip, &ScreenTextSnip::finished, [&ended] { ++ended; });

    snip.start();
    // The first capture is still unanswered, so this start must not ask for a second one.
    snip.start();
    EXPECT_TRUE(snip.isRunning());
    EXPECT_EQ(rig.captures, 1);

    // Answers the held capture. The rest of the snip needs the event loop, which has not run yet
    // when start is called again below.
    rig.pending(rig.picture);
    // Still running while the text is recognised: another start waits its turn.
    snip.start();
    EXPECT_EQ(rig.captures, 1);
    QElapsedTimer timer;
    timer.start();
    while (ended == 0 && timer.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(ended, 1);
    // "first" has 5 characters. One toast in the list also shows that the extra starts produced
    // none.
    EXPECT_EQ(rig.toasts, QStringList{"Extracted 5 characters to clipboard"});

    // Once it has ended, the next snip starts.
    snip.start();
    EXPECT_EQ(rig.captures, 2);
    // pending now holds the second capture's callback. A cancelled capture ends the snip within
    // this call, so the checks below need no wait.
    rig.pending(std::nullopt);
    EXPECT_EQ(ended, 2);
    EXPECT_FALSE(snip.isRunning());
}

} // namespace
