// The Services entries: each handler over no input, blank text, one item,
// five items, a missing file and no controller yet; the error texts; the
// 30-character toast; the inspect kinds; staging with files already on the
// shelf and with the floating panel switched off; which toasts are drawn.
#include "IntegrationFakes.h"
#include "shelf/ShelfTestSupport.h"

#include "Platform/UserDefaults.h"
#include "integration/ServiceRequests.h"
#include "prefs/PrivacyShieldStore.h"
#include "shelf/FloatingStagingHUDController.h"
#include "shelf/FloatingStagingHUDPanel.h"
#include "shelf/StagingShelfStore.h"

#include <gtest/gtest.h>

namespace {

// Lets the case tables below name a handler as plain data.
enum class Entry { findRelated, searchSimilar, searchText, inspect, stage };

// Passes on the handler's own result: empty for success, otherwise the error text. searchText
// alone reads text and the other four read paths, so a case leaves the unused one empty.
ServiceRequests::Failure send(const ServiceRequests& services, Entry entry, const QStringList& paths,
                              const std::optional<QString>& text) {
    switch (entry) {
    case Entry::findRelated: return services.findRelated(paths);
    case Entry::searchSimilar: return services.searchSimilar(paths);
    case Entry::searchText: return services.searchSelectedText(text);
    case Entry::inspect: return services.inspectFile(paths);
    case Entry::stage: return services.stageFiles(paths);
    }
    // All five entries return above. An entry added to the enum but not to the switch would end
    // here and look like a success.
    return std::nullopt;
}

} // namespace

TEST(ServiceRequests, EveryEntryOverItsInputs) {
    ScratchFiles files;
    const QString a = files.make("a.txt"), b = files.make("b.png"), c = files.make("c.pdf"), d = files.make("d.mov"),
                  e = files.make("e.mp3");
    // The first file is plain text, so "similar, five" also shows that the handler takes the first
    // item as it is and does not skip ahead to b.png.
    const QStringList five{a, b, c, d, e};
    // Named but not created.
    const QString missing = files.path("gone.pdf");
    // One length on each side of the toast's limit: 30 letters appear whole, 31 become the first
    // 30 and an ellipsis. The search itself still gets all 31, as the "show:" entry of that case
    // shows.
    const QString thirty = QString(30, QLatin1Char('x')), thirtyOne = QString(31, QLatin1Char('y'));
    // One request and all it may cause. An empty error means success, and log lists the host calls
    // in their exact order, so an extra, lost or swapped call fails the case.
    struct Case {
        const char* name;
        Entry entry;
        QStringList paths;
        std::optional<QString> text;
        bool controller;
        std::optional<QString> error;
        QStringList log;
    };
    // %1 takes the file's name, not its path; the part after the bar is the icon.
    const QString related = "toast:Finding files related to %1|doc.text.magnifyingglass";
    const QString similar = "toast:Searching similar to %1|camera.metering.spot";
    // For text and inspect with a controller, "activate" stands twice: once after "show:" and once
    // before the toast. Without a controller the "show:" entry and its "activate" both drop out
    // and one remains. Inspect shows the window with no query before it posts the row. Staging
    // does not activate at all; it asks for the panel, with 4 as the seconds until it is
    // dismissed.
    const Case cases[] = {
        // No input: the error text and nothing else.
        {"related, none", Entry::findRelated, {}, {}, true, "No valid file selected", {}},
        {"similar, none", Entry::searchSimilar, {}, {}, true, "No valid media file provided", {}},
        {"text, none", Entry::searchText, {}, std::nullopt, true, "No text selected", {}},
        {"text, blank", Entry::searchText, {}, QStringLiteral(" \n\t \n"), true, "No text selected", {}},
        {"inspect, none", Entry::inspect, {}, {}, true, "No valid file selected", {}},
        {"stage, none", Entry::stage, {}, {}, true, "No valid files selected", {}},
        // One item.
        {"related, one", Entry::findRelated, {a}, {}, true, {}, {"related:" + a, "activate", related.arg("a.txt")}},
        {"similar, one", Entry::searchSimilar, {b}, {}, true, {}, {"related:" + b, "activate", similar.arg("b.png")}},
        {"text, trimmed", Entry::searchText, {}, QStringLiteral("  red car\n"), true, {},
         {"show:red car", "activate", "activate", "toast:Searching for \"red car\"|magnifyingglass"}},
        {"text, 30", Entry::searchText, {}, thirty, true, {},
         {"show:" + thirty, "activate", "activate", "toast:Searching for \"" + thirty + "\"|magnifyingglass"}},
        {"text, 31", Entry::searchText, {}, thirtyOne, true, {},
         {"show:" + thirtyOne, "activate", "activate",
          "toast:Searching for \"" + thirtyOne.left(30) + "…\"|magnifyingglass"}},
        {"inspect, one", Entry::inspect, {b}, {}, true, {},
         {"show:nil", "activate", "post:" + b, "activate", "toast:Inspecting b.png|info.circle"}},
        {"stage, one", Entry::stage, {a}, {}, true, {},
         {"stage:" + a, "panel:4", "toast:Staged 1 files to Tallow Shelf|tray.and.arrow.down.fill"}},
        // Five items: the first only, except for staging.
        {"related, five", Entry::findRelated, five, {}, true, {}, {"related:" + a, "activate", related.arg("a.txt")}},
        {"similar, five", Entry::searchSimilar, five, {}, true, {}, {"related:" + a, "activate", similar.arg("a.txt")}},
        {"inspect, five", Entry::inspect, five, {}, true, {},
         {"show:nil", "activate", "post:" + a, "activate", "toast:Inspecting a.txt|info.circle"}},
        {"stage, five", Entry::stage, five, {}, true, {},
         {"stage:" + a, "stage:" + b, "stage:" + c, "stage:" + d, "stage:" + e, "panel:4",
          "toast:Staged 5 files to Tallow Shelf|tray.and.arrow.down.fill"}},
        // A missing file is no failure.
        {"related, missing", Entry::findRelated, {missing}, {}, true, {},
         {"related:" + missing, "activate", related.arg("gone.pdf")}},
        {"inspect, missing", Entry::inspect, {missing}, {}, true, {},
         {"show:nil", "activate", "post:" + missing, "activate", "toast:Inspecting gone.pdf|info.circle"}},
        {"stage, missing", Entry::stage, {missing}, {}, true, {},
         {"stage:" + missing, "panel:4", "toast:Staged 1 files to Tallow Shelf|tray.and.arrow.down.fill"}},
        // No controller yet: no window, still fronted and toasted.
        {"related, no controller", Entry::findRelated, {a}, {}, false, {}, {"activate", related.arg("a.txt")}},
        {"similar, no controller", Entry::searchSimilar, {a}, {}, false, {}, {"activate", similar.arg("a.txt")}},
        {"text, no controller", Entry::searchText, {}, QStringLiteral("red"), false, {},
         {"activate", "toast:Searching for \"red\"|magnifyingglass"}},
        {"inspect, no controller", Entry::inspect, {a}, {}, false, {},
         {"post:" + a, "activate", "toast:Inspecting a.txt|info.circle"}},
        {"stage, no controller", Entry::stage, {a}, {}, false, {},
         {"stage:" + a, "panel:4", "toast:Staged 1 files to Tallow Shelf|tray.and.arrow.down.fill"}},
    };
    for (const Case& c : cases) {
        // Every case fails on the same lines, so the trace names the one at fault.
        SCOPED_TRACE(c.name);
        // A new host for each case, so its log starts empty.
        RecordingHost fake;
        fake.controller = c.controller;
        const ServiceRequests services(fake.host());
        EXPECT_EQ(send(services, c.entry, c.paths, c.text), c.error);
        EXPECT_EQ(fake.log, c.log);
    }
}

TEST(ServiceRequests, InspectKindsAndRow) {
    ScratchFiles files;
    // The content "abc" is no JPEG data, so the image kind has to come from the name, and from an
    // extension in upper case. A missing extension and a double one both fall back to doc.
    const std::pair<QString, FileKind> cases[] = {
        {files.make("Photo.JPG", "abc"), FileKind::image},
        {files.make("notes.md"), FileKind::doc},
        {files.make("noextension"), FileKind::doc},
        {files.make("archive.tar.gz"), FileKind::doc},
    };
    for (const auto& [path, kind] : cases) {
        RecordingHost fake;
        ServiceRequests(fake.host()).inspectFile({path});
        // Stops the test before posted[0] is read from an empty list.
        ASSERT_EQ(fake.posted.size(), 1u);
        EXPECT_EQ(fake.posted[0].kind, kind) << path.toStdString();
        EXPECT_EQ(fake.posted[0].id, path);
        EXPECT_FALSE(fake.posted[0].isFolder);
    }
}

// Which toasts the presenter draws and which it only announces.
TEST(ServiceRequests, ToastsDrawnOrAnnounced) {
    ScratchFiles files;
    // drawn says whether the presenter holds a current toast afterwards; style is left empty where
    // there is none to look at.
    struct Case {
        const char* name;
        Entry entry;
        QString file;
        std::optional<QString> text;
        bool drawn;
        std::optional<ToastStyle> style;
    };
    // The first two cases use the same handler and differ in the file name, so words inside a name
    // can get a toast drawn. "error_log.png" and "Build FAILED" turn it into an error, whatever
    // the case of the letters. Inspect is drawn even for the notes.txt that findRelated merely
    // announces, so the name is not the sole test.
    const Case cases[] = {
        {"related, plain name", Entry::findRelated, "notes.txt", {}, false, {}},
        {"related, attention word", Entry::findRelated, "do not open.pdf", {}, true, ToastStyle::success},
        {"similar, error in name", Entry::searchSimilar, "error_log.png", {}, true, ToastStyle::error},
        {"inspect, always drawn", Entry::inspect, "notes.txt", {}, true, ToastStyle::success},
        {"text, failed", Entry::searchText, {}, QStringLiteral("Build FAILED"), true, ToastStyle::error},
        {"stage", Entry::stage, "a.txt", {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToastLog toasts;
        RecordingHost fake;
        // Sends the toast to a real presenter instead of the host's log, since the choice under
        // test is made there.
        fake.toasts = [&](const QString& message, const QString& icon) { toasts.toasts.show(message, icon); };
        // The text case has no file and so sends an empty list.
        const QStringList paths = c.file.isEmpty() ? QStringList() : QStringList{files.make(c.file)};
        EXPECT_FALSE(send(ServiceRequests(fake.host()), c.entry, paths, c.text));
        // One message is logged in every case, drawn or not.
        EXPECT_EQ(toasts.messages.size(), 1);
        EXPECT_EQ(toasts.toasts.currentToast().has_value(), c.drawn);
        // The EXPECT above does not end the test, so the toast is checked again before it is
        // dereferenced.
        if (c.style && toasts.toasts.currentToast()) {
            EXPECT_EQ(toasts.toasts.currentToast()->style, *c.style);
        }
    }
}

// Staging through the real shelf and panel: the toast counts the files sent,
// the shelf gains only the new one, and the panel obeys its setting.
TEST(ServiceRequests, StagesThroughTheShelfAndPanel) {
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "panel allowed" : "panel switched off");
        ScratchFiles files;
        ToastLog log;
        // The shelf reports to the same presenter as the request, so its own toasts can land in
        // this log too.
        StagingShelfStore shelf{StagingShelfStore::Services{&log.toasts, nullptr, nullptr}};
        // Kept in the scratch folder, so the run does not touch the user's own settings.
        UserDefaults defaults{QStringLiteral("ServicesHUD"), files.path("defaults")};
        PrivacyShieldStore shield{defaults};
        FloatingStagingHUDController::Services hudServices;
        hudServices.shelf = &shelf;
        hudServices.toasts = &log.toasts;
        hudServices.shield = &shield;
        // A fixed area, from y 25 down to 900, keeps the panel's placement independent of the real
        // screen.
        hudServices.visibleFrame = [] { return std::optional<QRect>(QRect(0, 25, 1440, 875)); };
        hudServices.showAllowed = [allowed] { return allowed; };
        // The controller holds pointers to the shelf, presenter and shield. Declared after them,
        // it is destroyed before them.
        FloatingStagingHUDController hud{hudServices};

        const QString a = files.make("a.txt"), b = files.make("b.txt"), c = files.make("c.txt");
        // Two of the three files sent later are on the shelf beforehand: 2 + 3 requests leave 3
        // rows, not 5, while the toast still says 3.
        shelf.stage(a);
        shelf.stage(b);
        RecordingHost fake;
        fake.stager = [&](const QString& path) { shelf.stage(path); };
        // Shows the panel first, then starts the countdown that hides it. No event loop runs
        // before the checks, so the panel is still up when they look.
        fake.panel = [&](double seconds) {
            hud.show();
            hud.scheduleDismiss(seconds);
        };
        fake.toasts = [&](const QString& message, const QString& icon) { log.toasts.show(message, icon); };
        EXPECT_FALSE(ServiceRequests(fake.host()).stageFiles({a, b, c}));
        EXPECT_EQ(shelf.stagedRows().size(), 3);
        // The last message is the request's own, as its toast follows the staging and the panel.
        EXPECT_EQ(log.messages.last(), QStringLiteral("Staged 3 files to Tallow Shelf"));
        // With the panel switched off there may be no panel object at all; no panel and a hidden
        // one both count as not shown.
        EXPECT_EQ(hud.panel() && hud.panel()->isVisible(), allowed);
    }
}
