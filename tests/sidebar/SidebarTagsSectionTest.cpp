/*
 * Drives the tags section of the sidebar through real widgets, with a tag registry read from JSON
 * that each test supplies. A test calls start() first, which builds the registry, the window rig
 * and a section whose tag writer only notes its calls in `writes` and throws for names in
 * `refused`. A drop goes from the row's events to that writer, then comes back as a dropFinished
 * signal and a toast from the shared ToastManager. One test builds a second section without the
 * recording writer and reads the tag back from the file. The shared toast manager and settings
 * store outlive a test, so what is attached or written there is undone.
 */
#include "studio/sidebar/SidebarAllTagsButton.h"
#include "studio/sidebar/SidebarTagItemRow.h"
#include "studio/sidebar/SidebarTagsSection.h"
#include "studiowindow/StudioWindowRig.h"

#include "components/SymbolIcons.h"
#include "components/ToastManager.h"
#include "appcore/AppSettings.h"
#include "tags/FinderTag.h"
#include "tags/FinderTagRegistry.h"
#include "tags/TagWriteError.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <gtest/gtest.h>
#include <memory>
#include <sys/xattr.h>

namespace {

// Collects a copy of each toast that becomes current while the record lives. The slot captures
// `this` and the manager outlives the record, so the destructor has to disconnect, and a copied
// record would not receive toasts of its own.
struct ToastRecord {
    ToastRecord()
    {
        connection = QObject::connect(&ToastManager::shared(), &ToastManager::currentToastChanged, [this] {
            // The signal can also arrive with no current toast; nothing is recorded then.
            if (const auto& toast = ToastManager::shared().currentToast()) shown.push_back(*toast);
        });
    }
    ~ToastRecord() { QObject::disconnect(connection); }
    std::vector<ToastItem> shown;
    QMetaObject::Connection connection;
};

QStringList titles(const std::vector<SidebarTagItemRow*>& rows)
{
    QStringList list;
    for (const SidebarTagItemRow* row : rows) list << row->title();
    return list;
}

// The title must match exactly, case included; null means that no row has it.
SidebarTagItemRow* rowTitled(const std::vector<SidebarTagItemRow*>& rows, const QString& title)
{
    for (SidebarTagItemRow* row : rows)
        if (row->title() == title) return row;
    return nullptr;
}

// A tag registry file of the test's own, the window rig, and a tag writer
// that records its calls and refuses the files it is told to.
class SidebarTags : public ::testing::Test {
protected:
    void start(const QByteArray& registryJSON)
    {
        const QString file = dir.file(QStringLiteral("tag-registry.json"));
        QFile out(file);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(registryJSON);
        // Closing flushes the buffer, so the whole JSON is on disk before the registry is given
        // the path.
        out.close();
        registry = std::make_unique<FinderTagRegistry>(file);
        rig = std::make_unique<StudioWindowRig>();
        section = std::make_unique<SidebarTagsSection>(
            *rig->context, *registry, [this](const QString& tag, const QString& path) {
                // The call is noted before the refusal is thrown, so `writes` lists attempts,
                // refused files included.
                writes << tag + QStringLiteral(":") + QFileInfo(path).fileName();
                if (refused.contains(QFileInfo(path).fileName())) throw TagWriteError(QStringLiteral("refused"), 95);
            });
        section->resize(260, 600);
    }
    // Opening for writing truncates, so a name used by an earlier case is simply written anew; the
    // file closes when `out` goes out of scope.
    QString makeFile(const QString& name)
    {
        const QString path = dir.file(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write("x");
        return path;
    }
    // Drops `paths` on `row` as the desktop would and waits for the writes.
    void dropOnRow(SidebarTagItemRow& row, const QStringList& paths)
    {
        QList<QUrl> urls;
        for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
        QMimeData mime;
        mime.setUrls(urls);
        // Counting starts before the events are sent, so a finish emitted during the drop itself
        // is not missed.
        int finished = 0;
        const auto connection =
            QObject::connect(section.get(), &SidebarTagsSection::dropFinished, [&] { ++finished; });
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&row, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&row, &drop);
        ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return finished > 0; }));
        // The condition never holds, so the event loop runs for the whole wait; a wrong second
        // dropFinished gets time to arrive before the count is compared with 1.
        StudioWindowRig::spinUntil([] { return false; }, 100);
        // The slot refers to the local `finished`, while the section lives on after this function.
        QObject::disconnect(connection);
        EXPECT_EQ(finished, 1) << "one drop, one finish";
    }

    // Members are destroyed from the bottom up: the section goes before the rig and registry it
    // was built on, and the folder goes last.
    TempFolder dir;
    std::unique_ptr<FinderTagRegistry> registry;
    std::unique_ptr<StudioWindowRig> rig;
    std::unique_ptr<SidebarTagsSection> section;
    QStringList writes;
    QStringList refused;
};

// The entry "grey" differs from the favourite "Gray" in spelling and case but is the same tag.
// Work with "l" 0 is expected to have no colour, Trip with 4 to have one.
const QByteArray threeFavourites = R"({"FavoriteTagNames": ["Red", "Gray", "Blue"],
    "FinderTags": [{"n": "grey", "l": 1}, {"n": "Work", "l": 0}, {"n": "Trip", "l": 4}]})";

} // namespace

TEST_F(SidebarTags, SidebarTagsThenAllTagsWithTheOtherKnownTags)
{
    start(threeFavourites);
    EXPECT_EQ(titles(section->sidebarRows()), (QStringList{"Red", "Gray", "Blue"}));
    // Known: the seven colours (grey standing for Gray) plus Work and Trip.
    SidebarAllTagsButton* allTags = section->allTagsButton();
    EXPECT_FALSE(allTags->isHidden());
    EXPECT_EQ(allTags->tagCount(), 9);
    EXPECT_EQ(allTags->text(), QStringLiteral("All Tags"));
    EXPECT_EQ(allTags->accessibilityValue(), QStringLiteral("Collapsed"));
    const QStringList others = titles(section->otherRows());
    // Nine known tags less the three in the sidebar leave six.
    EXPECT_EQ(others.size(), 6);
    for (const char* name : {"Orange", "Yellow", "Green", "Purple", "Work", "Trip"})
        EXPECT_TRUE(others.contains(QString::fromUtf8(name))) << name;
    EXPECT_FALSE(others.contains(QStringLiteral("grey")));
    // The section is never shown, so isVisible() would be false for each row; isVisibleTo() asks
    // whether the row would appear if the section did.
    for (const SidebarTagItemRow* row : section->otherRows()) EXPECT_FALSE(row->isVisibleTo(section.get()));

    allTags->click();
    EXPECT_TRUE(section->isAllTagsExpanded());
    EXPECT_EQ(allTags->accessibilityValue(), QStringLiteral("Expanded"));
    for (const SidebarTagItemRow* row : section->otherRows()) EXPECT_TRUE(row->isVisibleTo(section.get()));
    // The box opens to the rows' full height and then stops limiting it.
    QWidget* box = section->otherTagsBox();
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return box->maximumHeight() == QWIDGETSIZE_MAX; }));
    EXPECT_FALSE(rowTitled(section->otherRows(), QStringLiteral("Work"))->hasColor());
    EXPECT_TRUE(rowTitled(section->otherRows(), QStringLiteral("Trip"))->hasColor());
    allTags->click();
    // The state and the spoken value change with the click, while the box may hide only after its
    // closing has run, hence the wait below.
    EXPECT_FALSE(section->isAllTagsExpanded());
    EXPECT_EQ(allTags->accessibilityValue(), QStringLiteral("Collapsed"));
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !box->isVisibleTo(section.get()); }));

    // A new sidebar view starts closed.
    SidebarTagsSection fresh(*rig->context, *registry, {});
    EXPECT_FALSE(fresh.isAllTagsExpanded());
}

TEST_F(SidebarTags, NoAllTagsLineWhenEveryKnownTagIsInTheSidebar)
{
    // "Grey" counts as the seventh colour, Gray, so seven known tags less seven in the sidebar
    // leave no other rows.
    start(R"({"FavoriteTagNames": ["Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Grey"]})");
    EXPECT_EQ(section->sidebarRows().size(), 7u);
    EXPECT_TRUE(section->otherRows().empty());
    EXPECT_TRUE(section->allTagsButton()->isHidden());
}

TEST_F(SidebarTags, RowsOpenAndMarkTheirTagPage)
{
    start(threeFavourites);
    // Taken after the first build; the equal count at the end shows that moving the mark between
    // pages reuses the rows.
    const int builds = section->rowBuilds();
    rowTitled(section->sidebarRows(), QStringLiteral("Blue"))->click();
    EXPECT_EQ(rig->search->navSection(), StudioNavSection::tag(QStringLiteral("Blue")));
    // The page is named in lower case and still marks "Red", so a page and its row are matched
    // without regard to case.
    rig->search->browse(StudioNavSection::tag(QStringLiteral("red")), true);
    EXPECT_TRUE(rowTitled(section->sidebarRows(), QStringLiteral("Red"))->isSelected());
    EXPECT_FALSE(rowTitled(section->sidebarRows(), QStringLiteral("Blue"))->isSelected());
    // Work's row is marked although All Tags is still closed.
    rig->search->browse(StudioNavSection::tag(QStringLiteral("work")), true);
    EXPECT_TRUE(rowTitled(section->otherRows(), QStringLiteral("Work"))->isSelected());
    EXPECT_FALSE(rowTitled(section->sidebarRows(), QStringLiteral("Red"))->isSelected());
    EXPECT_EQ(section->rowBuilds(), builds);
}

// The toast depends on how many writes succeed: all gives success, some a warning, none an error.
// With b.txt refused out of three files, three writes are attempted, two count as tagged and one
// is reported as failed.
TEST_F(SidebarTags, OneDropWritesEveryFileOnceAndCountsWhatWasTagged)
{
    start(threeFavourites);
    SidebarTagItemRow* blue = rowTitled(section->sidebarRows(), QStringLiteral("Blue"));
    const struct {
        const char* name;
        QStringList files;
        QStringList refuse;
        const char* message;
        ToastStyle style;
    } cases[] = {
        {"one file", {"report.pdf"}, {}, "Tagged report.pdf with Blue", ToastStyle::success},
        {"three files, one refused", {"a.txt", "b.txt", "c.txt"}, {"b.txt"},
         "Tagged 2 files with Blue · 1 couldn’t be tagged", ToastStyle::warning},
        {"none could be written", {"a.txt", "b.txt"}, {"a.txt", "b.txt"}, "Couldn’t tag 2 files with Blue",
         ToastStyle::error},
    };
    for (const auto& c : cases) {
        // The fixture is shared by all the cases of the loop, so the calls of the previous case
        // are dropped first.
        writes.clear();
        refused = c.refuse;
        QStringList paths;
        QStringList expectedWrites;
        for (const QString& file : c.files) {
            paths << makeFile(file);
            expectedWrites << QStringLiteral("Blue:") + file;
        }
        // A new record for each case starts empty, so exactly one toast can be demanded per drop.
        ToastRecord toasts;
        dropOnRow(*blue, paths);
        // Compares order as well: files are written in the order dropped, and a refusal does not
        // stop the ones after it.
        EXPECT_EQ(writes, expectedWrites) << c.name;
        ASSERT_EQ(toasts.shown.size(), 1u) << c.name;
        EXPECT_EQ(toasts.shown.front().message, QString::fromUtf8(c.message));
        EXPECT_EQ(toasts.shown.front().style, c.style) << c.name;
    }
}

TEST_F(SidebarTags, DroppedFilesGetTheSharedTagAttribute)
{
    start(threeFavourites);
    const QString report = makeFile(QStringLiteral("report.pdf"));
    // Probes with a harmless attribute first, since tags cannot be stored where the file system
    // takes no user attributes; the test is then skipped rather than failed.
    if (::setxattr(QFile::encodeName(report).constData(), "user.probe", "1", 1, 0) != 0)
        GTEST_SKIP() << "the test folder's file system keeps no user attributes";
    // The live writer this time.
    SidebarTagsSection live(*rig->context, *registry, {});
    ToastRecord toasts;
    int finished = 0;
    QObject::connect(&live, &SidebarTagsSection::dropFinished, [&] { ++finished; });
    live.tagDroppedFiles(QStringLiteral("Blue"), {QUrl::fromLocalFile(report)});
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return finished == 1; }));
    // Clears remembered tags, so the check below depends on what the file itself holds.
    FinderTag::invalidateTagCache(report);
    EXPECT_TRUE(FinderTag::tags(report).contains(QStringLiteral("Blue")));
    ASSERT_FALSE(toasts.shown.empty());
    EXPECT_EQ(toasts.shown.back().message, QStringLiteral("Tagged report.pdf with Blue"));
}

TEST_F(SidebarTags, HidingTheSectionWritesTheSettingAndItsKey)
{
    start(threeFavourites);
    int changes = 0;
    QObject::connect(rig->appModel.get(), &AppModel::settingsChanged, [&] { ++changes; });
    section->hideSection();
    EXPECT_FALSE(rig->appModel->settings().showSidebarTags);
    EXPECT_EQ(changes, 1);
    // Comparing with an optional tells a stored false from a key that was never written, which
    // would be empty.
    EXPECT_EQ(AppSettings::defaults().boolValue(QStringLiteral("showSidebarTags")), std::optional<bool>(false));
    // This store is shared beyond the fixture, so the section is turned on again for tests that
    // run later in the same process.
    AppSettings::defaults().setBool(QStringLiteral("showSidebarTags"), true);
}

TEST_F(SidebarTags, EverySymbolTheSectionNamesIsBundled)
{
    start(threeFavourites);
    // The list is kept by hand: a symbol newly used by the section is checked only once it is
    // added here.
    for (const char* symbol : {"tag.fill", "exclamationmark.triangle.fill", "chevron.down", "chevron.right"})
        EXPECT_TRUE(SymbolIcons::has(QString::fromUtf8(symbol))) << symbol;
}
