// The menu header's status block: its detail line from one table of model
// states, and the block following the model.
#include "companion/MenuStatusView.h"

#include "appcore/AppModel.h"
#include "appcore/FolderHealth.h"

#include <gtest/gtest.h>

namespace {

// The text matters only for the phases that show it, so cases for ready or needed leave it empty.
DownloadState download(DownloadState::Phase phase, const QString& text = {}) {
    DownloadState state;
    state.phase = phase;
    state.progressText = text;
    return state;
}

// Two rules meet in this table. A download that is running, retrying, verifying or failed supplies
// its own text and hides the folders, even when there are none. Otherwise the folders are listed
// by last path component in settings order, with "not connected" taking precedence over "no
// access".
TEST(MenuStatusViewTest, DetailTable) {
    using P = DownloadState::Phase;
    // The same name in decomposed and composed form. QString compares code units, so a plain ==
    // would treat them as different folders; matching needs normalisation. The expected text keeps
    // the spelling from the settings, not the one from the status.
    const QString nfd = QStringLiteral("/data/Cafe\u0301");
    const QString nfc = QStringLiteral("/data/Caf\u00E9");
    struct Case {
        const char* name;
        QStringList roots;
        QStringList missing;
        QStringList unreadable;
        DownloadState download;
        std::optional<QString> detail;
    };
    const std::vector<Case> cases{
        {"no folders", {}, {}, {}, download(P::ready), QStringLiteral("Pick the folders it should search.")},
        {"two folders, one missing", {"/data/Photos", "/Volumes/Archive"}, {"/Volumes/Archive"}, {}, download(P::ready),
         QStringLiteral("In Photos, Archive (not connected)")},
        {"missing and unreadable: only not connected", {"/a/One"}, {"/a/One"}, {"/a/One"}, download(P::ready),
         QStringLiteral("In One (not connected)")},
        {"unreadable", {"/a/One", "/b/Two"}, {}, {"/b/Two"}, download(P::needed), QStringLiteral("In One, Two (no access)")},
        {"order kept", {"/z/Zed", "/a/Ant"}, {}, {}, download(P::ready), QStringLiteral("In Zed, Ant")},
        {"equivalent Unicode forms match", {nfd}, {nfc}, {}, download(P::ready),
         QStringLiteral("In Cafe\u0301 (not connected)")},
        {"no case folding", {"/a/One"}, {"/a/one"}, {}, download(P::ready), QStringLiteral("In One")},
        {"no trailing-slash folding", {"/a/One"}, {"/a/One/"}, {}, download(P::ready), QStringLiteral("In One")},
        {"downloading", {"/a/One"}, {}, {}, download(P::downloading, "42% · about a minute left"),
         QStringLiteral("42% · about a minute left")},
        {"retrying", {}, {}, {}, download(P::retrying, "Waiting for the network"), QStringLiteral("Waiting for the network")},
        {"verifying", {"/a/One"}, {}, {}, download(P::verifying, "Checking the download"), QStringLiteral("Checking the download")},
        {"failed: the message unchanged", {"/a/One"}, {}, {}, download(P::failed, "The server answered 503"),
         QStringLiteral("The server answered 503")},
    };
    // Health, settings and model are rebuilt for each case. No health answers are scripted here:
    // the missing and unreadable lists in the status supply the folder marks.
    for (const Case& c : cases) {
        FolderHealth health;
        AppSettings settings;
        settings.roots = c.roots;
        AppModel model(settings, &health);
        model.setDownload(c.download);
        IndexStatus status;
        status.missingRoots = c.missing;
        status.unreadableRoots = c.unreadable;
        model.setStatus(status);
        EXPECT_EQ(MenuStatusView::detail(model), c.detail) << c.name;
    }
}

// The view is never shown or laid out by a parent, so its width and height have to come from the
// view itself.
TEST(MenuStatusViewTest, FollowsTheModelAtAFixedWidth) {
    FolderHealth health;
    AppSettings settings;
    settings.roots = {QStringLiteral("/data/Photos")};
    health.setAnswerForTesting(settings.roots.front(), {true, std::nullopt});
    AppModel model(settings, &health);
    model.setDownload(download(DownloadState::Phase::ready));
    IndexStatus status;
    status.activity = IndexActivity::idle();
    model.setStatus(status);

    MenuStatusView view(model);
    EXPECT_EQ(view.width(), 280);
    // Compared with the model's own line, so this test checks the following and leaves the wording
    // to the model.
    EXPECT_EQ(view.statusText(), model.statusLine());
    EXPECT_EQ(view.detailText(), QStringLiteral("In Photos"));
    EXPECT_FALSE(view.isProgressShown());
    // Kept as the baseline for the growth check. Only "taller" is required below, not an exact
    // amount.
    const int quiet = view.height();

    model.editStatus([](IndexStatus& s) { s.activity = IndexActivity::indexing(3, 4); });
    EXPECT_EQ(view.statusText(), model.statusLine());
    EXPECT_TRUE(view.isProgressShown());
    EXPECT_GT(view.height(), quiet);

    // Settings edits have to reach the view as well as status edits. Indexing is still running at
    // this point, so the prompt also shows that indexing progress does not take over the detail
    // line.
    model.editSettings([](AppSettings& s) { s.roots.clear(); });
    EXPECT_EQ(view.detailText(), QStringLiteral("Pick the folders it should search."));
}

} // namespace
