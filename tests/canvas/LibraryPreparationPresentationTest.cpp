// The library's preparation decision: every state, the order in which the
// states are tried, the exact reason comparisons and the schedule's time in
// the user's locale; and the test of whether the preparation state owns the
// centre, over every section.
#include "studio/canvas/LibraryPreparationPresentation.h"
#include "studio/canvas/LibraryPreparationView.h"
#include "studiowindow/StudioWindowRig.h"
#include "Platform/TempFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

using Action = LibraryPreparationPresentation::Action;

const QString preparingTitle = QStringLiteral("Preparing your library");
const QString readyTitle = QStringLiteral("Your folders are ready");

IndexStatus idleStatus()
{
    IndexStatus status;
    status.activity = IndexActivity::idle();
    return status;
}

struct ResolveCase {
    const char* name;
    bool hasFolders;
    bool downloadReady;
    std::function<void(IndexStatus&)> change;
    QString title;
    bool busy;
    std::optional<Action> action;
};

TEST(LibraryPreparationPresentation, ResolvesTheFirstStateThatHolds)
{
    const auto pending = [](qint64 n) { return [n](IndexStatus& s) { s.pending = n; }; };
    const ResolveCase cases[] = {
        // No folders wins over everything the engine reports.
        {"no folders", false, true, {}, QStringLiteral("Your files, easier to find"), false, std::nullopt},
        {"no folders, failed", false, true, [](IndexStatus& s) { s.activity = IndexActivity::failed("x"); },
         QStringLiteral("Your files, easier to find"), false, std::nullopt},
        {"no folders, paused", false, false, [](IndexStatus& s) { s.paused = true; },
         QStringLiteral("Your files, easier to find"), false, std::nullopt},
        // Failed before paused, paused before running.
        {"failed and paused", true, true,
         [](IndexStatus& s) {
             s.activity = IndexActivity::failed(QString());
             s.paused = true;
         },
         QStringLiteral("Your library needs attention"), false, std::nullopt},
        {"paused while indexing", true, true,
         [](IndexStatus& s) {
             s.activity = IndexActivity::indexing(3, 10);
             s.paused = true;
         },
         QStringLiteral("Indexing is paused"), false, Action::resumeIndexing},
        {"paused with nothing pending", true, true, [](IndexStatus& s) { s.paused = true; },
         QStringLiteral("Indexing is paused"), false, Action::resumeIndexing},
        // Any activity but idle, or the model not ready.
        {"indexing", true, true, [](IndexStatus& s) { s.activity = IndexActivity::indexing(1, 2); }, preparingTitle,
         true, std::nullopt},
        {"finishing", true, true, [](IndexStatus& s) { s.activity = IndexActivity::finishing(1, 2, 1); },
         preparingTitle, true, std::nullopt},
        {"starting", true, true, [](IndexStatus& s) { s.activity = {IndexActivity::Kind::starting}; }, preparingTitle,
         true, std::nullopt},
        {"syncing", true, true, [](IndexStatus& s) { s.activity = {IndexActivity::Kind::syncing}; }, preparingTitle,
         true, std::nullopt},
        {"idle, model not ready", true, false, {}, preparingTitle, true, std::nullopt},
        {"idle, model not ready, battery", true, false,
         [](IndexStatus& s) {
             s.pending = 4;
             s.waitingFor = QStringLiteral("on battery");
         },
         preparingTitle, true, std::nullopt},
        // Nothing left to do, even with nothing searchable.
        {"nothing left", true, true, {}, readyTitle, false, std::nullopt},
        {"nothing left, reason set", true, true, [](IndexStatus& s) { s.waitingFor = QStringLiteral("on battery"); },
         readyTitle, false, std::nullopt},
        // A schedule wins over a waiting reason.
        {"scheduled", true, true,
         [](IndexStatus& s) {
             s.pending = 2;
             s.heldUntil = 1'000'000.0;
             s.waitingFor = QStringLiteral("on battery");
         },
         QStringLiteral("Indexing scheduled"), false, std::nullopt},
        {"on battery", true, true,
         [](IndexStatus& s) {
             s.pending = 2;
             s.waitingFor = QStringLiteral("on battery");
         },
         QStringLiteral("Waiting for power"), false, Action::powerSettings},
        {"low power", true, true,
         [](IndexStatus& s) {
             s.unfinished = 1;
             s.waitingFor = QStringLiteral("Low Power Mode");
         },
         QStringLiteral("Paused for power saving"), false, std::nullopt},
        {"warm", true, true,
         [](IndexStatus& s) {
             s.pending = 1;
             s.waitingFor = QStringLiteral("Mac is warm");
         },
         QStringLiteral("Waiting to cool down"), false, std::nullopt},
        // Reasons are compared exactly.
        {"other case", true, true,
         [](IndexStatus& s) {
             s.pending = 1;
             s.waitingFor = QStringLiteral("On Battery");
         },
         QStringLiteral("Waiting to index"), false, std::nullopt},
        {"empty reason", true, true,
         [](IndexStatus& s) {
             s.pending = 1;
             s.waitingFor = QString();
         },
         QStringLiteral("Waiting to index"), false, std::nullopt},
        {"pending only", true, true, pending(5), preparingTitle, true, std::nullopt},
        {"unfinished only", true, true, [](IndexStatus& s) { s.unfinished = 2; }, readyTitle, false, std::nullopt},
        {"negative counts", true, true,
         [](IndexStatus& s) {
             s.pending = -1;
             s.unfinished = -3;
         },
         readyTitle, false, std::nullopt},
    };
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        IndexStatus status = idleStatus();
        if (c.change) c.change(status);
        const LibraryPreparationPresentation p = LibraryPreparationPresentation::resolve(c.hasFolders, c.downloadReady,
                                                                                         status);
        EXPECT_EQ(p.title, c.title);
        EXPECT_EQ(p.isActivelyPreparing, c.busy);
        EXPECT_EQ(p.primaryAction, c.action);
        EXPECT_FALSE(p.detail.isEmpty());
    }
}

TEST(LibraryPreparationPresentation, DetailsCarryTheReasonAndTheScheduledTime)
{
    IndexStatus status = idleStatus();
    status.pending = 1;
    status.waitingFor = QStringLiteral("On Battery");
    EXPECT_EQ(LibraryPreparationPresentation::resolve(true, true, status).detail,
              QStringLiteral("Content indexing is waiting (On Battery). Filename search is already ready."));
    status.waitingFor = QString();
    EXPECT_EQ(LibraryPreparationPresentation::resolve(true, true, status).detail,
              QStringLiteral("Content indexing is waiting (). Filename search is already ready."));
    // A reason that looks like a slot is shown as it is.
    status.waitingFor = QStringLiteral("%@ 100%");
    EXPECT_EQ(LibraryPreparationPresentation::resolve(true, true, status).detail,
              QStringLiteral("Content indexing is waiting (%@ 100%). Filename search is already ready."));

    // 21:41 in UTC, written in the short time style of an English locale
    // with a 12-hour clock; the date part is left out.
    status.heldUntil = double(QDateTime(QDate(2026, 3, 14), QTime(21, 41), QTimeZone::utc()).toSecsSinceEpoch());
    QString detail =
        LibraryPreparationPresentation::resolve(true, true, status, QLocale(QLocale::English, QLocale::UnitedStates),
                                                QTimeZone::utc())
            .detail;
    detail.replace(QChar(0x202F), u' ');  // newer locale data puts a narrow space before PM
    EXPECT_EQ(detail, QStringLiteral("Content indexing will start at 9:41 PM. You can already search by filename above."));
    const QString german =
        LibraryPreparationPresentation::resolve(true, true, status, QLocale(QLocale::German, QLocale::Germany),
                                                QTimeZone::utc())
            .detail;
    EXPECT_TRUE(german.contains(QStringLiteral("21:41"))) << german.toStdString();
    // The same moment in another zone shows that zone's clock.
    const QString tokyo = LibraryPreparationPresentation::resolve(true, true, status, QLocale(QLocale::German),
                                                                  QTimeZone("Asia/Tokyo"))
                              .detail;
    EXPECT_TRUE(tokyo.contains(QStringLiteral("06:41"))) << tokyo.toStdString();
}

TEST(LibraryPreparationPresentation, EqualOnlyWhenEveryFieldIsEqual)
{
    const LibraryPreparationPresentation a{QStringLiteral("t"), QStringLiteral("d"), false, std::nullopt};
    LibraryPreparationPresentation b = a;
    EXPECT_EQ(a, b);
    b.isActivelyPreparing = true;
    EXPECT_NE(a, b);
    b = a;
    b.primaryAction = Action::resumeIndexing;
    EXPECT_NE(a, b);
    b = a;
    b.detail = QStringLiteral("e");
    EXPECT_NE(a, b);
}

// Every section the window can show, with a payload where it takes one.
std::vector<std::pair<const char*, StudioNavSection>> everySection()
{
    return {{"library", StudioNavSection::library()},
            {"library images", StudioNavSection::library(ResultGroupKind::images)},
            {"applications", StudioNavSection::applications()},
            {"recent", StudioNavSection::recent()},
            {"timeline", StudioNavSection::timeline(StudioTimelineFilter{})},
            {"bin", StudioNavSection::bin(QUuid::createUuid())},
            {"smartBin", StudioNavSection::smartBin(QUuid::createUuid())},
            {"folder", StudioNavSection::folder(QStringLiteral("/tmp"))},
            {"tag", StudioNavSection::tag(QStringLiteral("Red"))},
            {"smartOrganizer", StudioNavSection::smartOrganizer()},
            {"findDuplicates", StudioNavSection::findDuplicates()},
            {"secretVault", StudioNavSection::secretVault()},
            {"staleAssets", StudioNavSection::staleAssets(StaleCleanerTab::downloads)},
            {"settings", StudioNavSection::settings(SettingsTab::engine)},
            {"featureGuide", StudioNavSection::featureGuide()},
            {"momentStudio", StudioNavSection::momentStudio()},
            {"sources", StudioNavSection::sources(QStringLiteral("safari"))}};
}

bool ownPage(const StudioNavSection& section)
{
    using K = StudioNavSection::Kind;
    const K kind = section.kind();
    return kind == K::staleAssets || kind == K::settings || kind == K::sources || kind == K::smartOrganizer ||
           kind == K::findDuplicates || kind == K::secretVault || kind == K::featureGuide || kind == K::momentStudio;
}

TEST(LibraryPreparationDisplayed, NoFolderOwnsEverySectionButTheWorkflowAndSettingsPages)
{
    StudioWindowRig rig;
    for (const auto& [name, section] : everySection()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LibraryPreparationView::isDisplayed(section, *rig.search, *rig.appModel), !ownPage(section));
    }
    // Whatever the query: no folder still means the welcome page.
    rig.search->setQuery(QStringLiteral("tax"));
    EXPECT_TRUE(LibraryPreparationView::isDisplayed(StudioNavSection::library(), *rig.search, *rig.appModel));
}

TEST(LibraryPreparationDisplayed, WithFoldersOnlyTheMainLibraryWithNothingSearchedOrSearchable)
{
    TempFolder scratch;
    const QString here = scratch.file(QStringLiteral("Photos"));
    ASSERT_TRUE(QDir().mkpath(here));
    const QString gone = scratch.file(QStringLiteral("Gone"));
    const QString alsoGone = scratch.file(QStringLiteral("Also Gone"));

    struct Case {
        const char* name;
        QStringList roots;
        qint64 searchable;
        std::function<void(SearchModel&)> query;
        bool mainLibrary;  // expected for the main library; every other section is false
    };
    const Case cases[] = {
        {"one of two unavailable, nothing searchable", {here, gone}, 0, {}, true},
        {"every folder unavailable, nothing searchable", {gone, alsoGone}, 0, {}, false},
        {"every folder unavailable, files searchable", {gone, alsoGone}, 12, {}, false},
        {"files searchable", {here}, 3, {}, false},
        {"text query", {here}, 0, [](SearchModel& s) { s.setQuery(QStringLiteral("beach")); }, false},
        {"blank query", {here}, 0, [](SearchModel& s) { s.setQuery(QStringLiteral("   ")); }, true},
        {"image query", {here}, 0, [](SearchModel& s) { s.setQueryImageThumbnail(QImage(4, 4, QImage::Format_RGB32)); },
         false},
        {"similarity", {here}, 0, [](SearchModel& s) { s.setIsSimilaritySearch(true); }, false},
        {"colour filter", {here}, 0, [](SearchModel& s) { s.setActiveColor(DominantColorName::blue); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings settings;
        settings.roots = c.roots;
        StudioWindowRig rig({}, settings);
        IndexStatus status = idleStatus();
        status.searchable = c.searchable;
        // The engine reports the folders it cannot read.
        for (const QString& root : c.roots)
            if (!QFileInfo(root).isDir()) status.unreadableRoots << root;
        rig.appModel->setStatus(status);
        if (c.query) c.query(*rig.search);
        for (const auto& [name, section] : everySection()) {
            SCOPED_TRACE(name);
            const bool main = section.kind() == StudioNavSection::Kind::library && !section.libraryKind();
            EXPECT_EQ(LibraryPreparationView::isDisplayed(section, *rig.search, *rig.appModel), main && c.mainLibrary);
        }
    }
}

} // namespace
