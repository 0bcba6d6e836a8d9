// The browsing window's information card: which lines it shows for a row,
// its metadata and its origin, how its dates, sizes, pages and durations are
// written, and its loader: keyed by the row, never writing for a row it no
// longer shows, and rereading tags when any file's tags change.
#include "studio/window/QuickFileSpecsCard.h"

#include "StudioWindowRig.h"

#include "prefs/CoreNotifications.h"
#include "appcore/StudioNotifications.h"
#include "tags/FinderTag.h"

#include "Platform/Calendar.h"
#include "Platform/FileAttributes.h"

#include "components/ComponentPainter.h"
#include "Platform/TempFolder.h"
#include "support/EventLoopWaits.h"

#include <QAbstractButton>
#include <QVBoxLayout>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <atomic>

namespace {

using Line = QuickFileSpecsCard::Line;

// A fixed zone and locale keep the expected date texts the same on every machine. The calendar is
// built on the first call and shared by the later ones.
const Calendar& utc()
{
    static const Calendar calendar(QStringLiteral("UTC"), QStringLiteral("en_US"));
    return calendar;
}

ResultRow specsRow(const QString& name, FileKind kind = FileKind::image, QMap<QString, QString> info = {})
{
    ResultRow row;
    row.url = QStringLiteral("/studio/files/") + name;
    row.id = row.url;
    row.name = name;
    row.kind = kind;
    row.modified = 1'700'000'000;
    row.info = info;
    return row;
}

// Keeps the order of the lines, so comparing with a list checks their sequence as well as their
// presence.
QStringList labels(const QList<Line>& lines)
{
    QStringList out;
    for (const Line& line : lines) out << line.label;
    return out;
}

// Returns the value of the first line with this label. No value means that the line is missing,
// which differs from a line with an empty text.
std::optional<QString> valueOf(const QList<Line>& lines, const QString& label)
{
    for (const Line& line : lines)
        if (line.label == label) return line.value;
    return std::nullopt;
}

// The plain case: no origin, no tags, and both the shield and the path masking off.
QList<Line> linesFor(const ResultRow& row, const std::optional<FileMetadataSnapshot>& snapshot = std::nullopt)
{
    return QuickFileSpecsCard::specLines(row, snapshot, std::nullopt, {}, false, false, utc());
}

// MARK: lines

TEST(QuickFileSpecs, DatesWithinAMinuteOfEachOtherShowAsOneLine)
{
    struct Case {
        double modifiedOffset;
        QStringList labels;
    };
    // The limit counts in both directions and includes the full minute: 60 seconds apart still
    // gives one line, 61 gives two.
    const Case cases[] = {
        {60, {"Date"}}, {-60, {"Date"}}, {0, {"Date"}}, {61, {"Created", "Modified"}}, {-61, {"Created", "Modified"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modifiedOffset);
        FileMetadataSnapshot snapshot;
        snapshot.creationDate = 1'600'000'000;
        snapshot.modificationDate = 1'600'000'000 + c.modifiedOffset;
        EXPECT_EQ(labels(linesFor(specsRow(QStringLiteral("a.png")), snapshot)), c.labels);
    }
    // Without a modification date in the snapshot the row's own date counts.
    FileMetadataSnapshot createdOnly;
    // The creation date lies 30 seconds before the row's own modification date, so the two merge.
    // The merged line shows the modification date, not the creation date.
    createdOnly.creationDate = 1'700'000'000 - 30;
    const QList<Line> lines = linesFor(specsRow(QStringLiteral("a.png")), createdOnly);
    EXPECT_EQ(labels(lines), QStringList{"Date"});
    EXPECT_EQ(valueOf(lines, "Date"), QuickFileSpecsCard::dateText(1'700'000'000, utc()));
}

TEST(QuickFileSpecs, DatesAreWrittenAsMediumDateAndShortTime)
{
    const QString text = QuickFileSpecsCard::dateText(1'700'000'000, utc());  // 2023-11-14 22:13:20 UTC
    // Only the parts that matter are compared: the date, the hour on a twelve-hour clock (22:13
    // becomes 10:13), and the absence of the seconds. What stands between and after them is left
    // open.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Nov 14, 2023"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("10:13"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral(":20"))) << text.toStdString();
}

TEST(QuickFileSpecs, BeforeTheSnapshotTheRowsOwnValuesShow)
{
    const ResultRow row = specsRow(QStringLiteral("a.png"), FileKind::image,
                                  {{QStringLiteral("width"), QStringLiteral("640")},
                                   {QStringLiteral("height"), QStringLiteral("480")}});
    const QList<Line> lines = linesFor(row);
    // Without a snapshot there is no creation date to merge with, so the label is Modified and not
    // Date.
    EXPECT_EQ(labels(lines), (QStringList{"Modified", "Dimensions"}));
    EXPECT_EQ(valueOf(lines, "Modified"), QuickFileSpecsCard::dateText(row.modified, utc()));
    EXPECT_EQ(valueOf(lines, "Dimensions"), QStringLiteral("640 × 480"));

    // The snapshot's values win over the row's.
    FileMetadataSnapshot snapshot;
    // The choice is made for each value by itself: the width comes from the snapshot and the
    // height, which the snapshot lacks, still comes from the row.
    snapshot.pixelWidth = 4000;
    EXPECT_EQ(valueOf(linesFor(row, snapshot), "Dimensions"), QStringLiteral("4000 × 480"));
    // One side alone shows nothing.
    const ResultRow widthOnly = specsRow(QStringLiteral("b.png"), FileKind::image, {{"width", "640"}});
    EXPECT_EQ(valueOf(linesFor(widthOnly), "Dimensions"), std::nullopt);
}

TEST(QuickFileSpecs, OnlyWholeNumbersCountAsPages)
{
    struct Case {
        const char* pages;
        std::optional<QString> shown;
    };
    // The whole text has to be a plain whole number. A trailing letter, a fraction, an empty text
    // or a leading space drops the line, and so does the last case, which is too large for a
    // 64-bit integer.
    const Case cases[] = {{"12", QStringLiteral("12")}, {"12a", std::nullopt}, {"1.5", std::nullopt},
                          {"", std::nullopt},           {" 12", std::nullopt}, {"99999999999999999999", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages);
        const ResultRow row = specsRow(QStringLiteral("deck.pdf"), FileKind::pdf, {{"pages", QString::fromUtf8(c.pages)}});
        EXPECT_EQ(valueOf(linesFor(row), "Pages"), c.shown);
    }
    FileMetadataSnapshot snapshot;
    // The snapshot's page count replaces the row's 12, as it does with the dimensions.
    snapshot.pageCount = 3;
    EXPECT_EQ(valueOf(linesFor(specsRow(QStringLiteral("deck.pdf"), FileKind::pdf, {{"pages", "12"}}), snapshot), "Pages"),
              QStringLiteral("3"));
}

TEST(QuickFileSpecs, DurationsComeFromTheSnapshotElseTheRowsSeconds)
{
    struct Case {
        const char* seconds;
        std::optional<QString> shown;
    };
    // 75 seconds is 1:15, and 3725 is one hour, two minutes and five seconds, so hours appear only
    // when needed. The text "nan" does parse as a floating-point number and is shown as zero,
    // while "soon" does not parse and gives no line.
    const Case cases[] = {{"75", QStringLiteral("1:15")}, {"3725.0", QStringLiteral("1:02:05")},
                          {"0", QStringLiteral("0:00")},  {"nan", QStringLiteral("0:00")},
                          {"soon", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const ResultRow row = specsRow(QStringLiteral("clip.mp4"), FileKind::video, {{"duration", QString::fromUtf8(c.seconds)}});
        EXPECT_EQ(valueOf(linesFor(row), "Duration"), c.shown);
        // A snapshot that exists but has no duration must give the same result as no snapshot, so
        // the row's seconds still count.
        EXPECT_EQ(valueOf(linesFor(row, FileMetadataSnapshot{}), "Duration"), c.shown);
    }
    FileMetadataSnapshot snapshot;
    // The ready-made text is shown as it is. It differs from the 1:15 that the row's 75 seconds
    // would give, so the check below can tell which source won.
    snapshot.formattedDuration = QStringLiteral("0:42");
    snapshot.videoCodec = QStringLiteral("H.264 (AVC)");
    snapshot.colorProfileName = QStringLiteral("sRGB");
    snapshot.cameraModel = QStringLiteral("X100");
    const QList<Line> lines = linesFor(specsRow(QStringLiteral("clip.mp4"), FileKind::video, {{"duration", "75"}}), snapshot);
    // This also fixes the order of the lines, with the date first and the device last.
    EXPECT_EQ(labels(lines), (QStringList{"Modified", "Duration", "Codec", "Color Profile", "Device"}));
    EXPECT_EQ(valueOf(lines, "Duration"), QStringLiteral("0:42"));
}

TEST(QuickFileSpecs, TheShieldHidesTheOriginAndMarksWhereOnlyWhenPathsAreMasked)
{
    DiscoveredSource origin;
    origin.id = QStringLiteral("screenshots");
    origin.title = QStringLiteral("Screenshots");
    struct Case {
        const char* name;
        bool shield;
        bool mask;
        bool from;
        bool where;
    };
    // Masking has no effect by itself: in the first case it is on, but the shield is off, so the
    // origin shows and Where does not. With the shield on the origin is hidden either way, and
    // masking only decides whether the Where line appears.
    const Case cases[] = {
        {"shield off", false, true, true, false},
        {"shield on, paths masked", true, true, false, true},
        {"shield on, paths shown", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<Line> lines = QuickFileSpecsCard::specLines(specsRow(QStringLiteral("a.png")), std::nullopt, origin,
                                                                {QStringLiteral("Red")}, c.shield, c.mask, utc());
        EXPECT_EQ(valueOf(lines, "From").has_value(), c.from);
        EXPECT_EQ(valueOf(lines, "Where"), c.where ? std::optional<QString>("Hidden by Privacy Shield") : std::nullopt);
        // The tags are neither hidden nor masked, and they stay at the end in all three cases.
        EXPECT_EQ(lines.last().label, QStringLiteral("Tags"));
    }
}

TEST(QuickFileSpecs, AnUncolouredTagGetsTheHollowDot)
{
    // A tag named after a colour gets that colour whatever its letter case; any other name gives
    // no value, which stands for the hollow dot.
    EXPECT_TRUE(QuickFileSpecsCard::tagDotColor(QStringLiteral("Red")).has_value());
    EXPECT_TRUE(QuickFileSpecsCard::tagDotColor(QStringLiteral("grey")).has_value());
    EXPECT_FALSE(QuickFileSpecsCard::tagDotColor(QStringLiteral("Work")).has_value());
}

// MARK: the widget

QuickFileSpecsCard::Loader fixedLoader(std::optional<DiscoveredSource> origin, QStringList tags = {})
{
    QuickFileSpecsCard::Loader loader;
    // The callbacks hold copies of the tags and the origin, so the loader stays usable after this
    // function has returned.
    loader.tags = [tags](const QString&) { return tags; };
    loader.origin = [origin](const QString&) { return origin; };
    // The snapshot repeats the path and kind it was asked for, so it belongs to the row that the
    // card is showing.
    loader.metadata = [](const QString& path, FileKind kind) {
        FileMetadataSnapshot snapshot;
        snapshot.url = path;
        snapshot.kind = kind;
        snapshot.pixelWidth = 10;
        snapshot.pixelHeight = 20;
        return snapshot;
    };
    return loader;
}

TEST(QuickFileSpecs, TheOriginLineIsClickableOnlyWithACallback)
{
    DiscoveredSource origin;
    origin.id = QStringLiteral("photos");
    origin.title = QStringLiteral("Photos");
    for (bool withCallback : {false, true}) {
        SCOPED_TRACE(withCallback);
        // The callback writes here by reference, so this is declared before the card and outlives
        // it.
        std::optional<DiscoveredSource> shown;
        QuickFileSpecsCard::ShowOrigin show;
        // Without a callback the function object stays empty, and that is what the card has to
        // notice.
        if (withCallback) show = [&shown](const DiscoveredSource& source) { shown = source; };
        QuickFileSpecsCard card(specsRow(QStringLiteral("a.png")), false, show, nullptr, fixedLoader(origin));
        // The load finishes in the background, so both results are awaited before the button is
        // looked up. The extra event turns give the card time to rebuild its lines.
        ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return card.snapshot().has_value() && card.origin(); }));
        processEventTurns(5);
        auto* button = card.findChild<QAbstractButton*>(QStringLiteral("originButton"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isEnabled(), withCallback);
        EXPECT_EQ(button->toolTip(), QStringLiteral("Show all files from Photos"));
        EXPECT_EQ(button->accessibleName(), QStringLiteral("From Photos"));
        // Qt ignores click() on a disabled button, so without a callback nothing is recorded.
        button->click();
        EXPECT_EQ(shown, withCallback ? std::optional<DiscoveredSource>(origin) : std::nullopt);
    }
}

// In the drawer at its narrowest a long value (a date with its time) shows
// whole, on a second line when it does not fit beside its label.
TEST(QuickFileSpecs, LongValuesShowWholeInANarrowDrawer)
{
    QuickFileSpecsCard::Loader loader;
    loader.tags = [](const QString&) { return QStringList(); };
    loader.origin = [](const QString&) { return std::optional<DiscoveredSource>(); };
    loader.metadata = [](const QString& path, FileKind kind) {
        FileMetadataSnapshot snapshot;
        snapshot.url = path;
        snapshot.kind = kind;
        // The two dates are 900 seconds apart, well over the one-minute limit, so the card shows
        // Created and Modified as two long values.
        snapshot.creationDate = 1'798'459'800;      // late December 2026, midday
        snapshot.modificationDate = 1'798'460'700;
        snapshot.pixelWidth = 4032;
        snapshot.pixelHeight = 3024;
        return snapshot;
    };
    QWidget host;
    // The host owns both the layout and the card, so they are deleted together with it at the end
    // of the test.
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    auto* card = new QuickFileSpecsCard(specsRow(QStringLiteral("IMG_2041.png")), false, {}, &host, loader);
    column->addWidget(card);
    column->addStretch(1);
    host.resize(212, 600);  // a 240-point drawer less its insets
    host.show();
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return card->snapshot().has_value(); }));
    processEventTurns(5);
    const QList<QWidget*> values = card->findChildren<QWidget*>(QStringLiteral("specValue"));
    // Without this the loop below would pass on an empty list and check nothing.
    ASSERT_GE(values.size(), 2);
    for (const QWidget* value : values) {
        const QString text = value->accessibleName();
        SCOPED_TRACE(text.toStdString());
        // Repeats the choice with the widget's own font and width: one line if the text fits,
        // otherwise wrapped to at most two.
        const bool fits = ComponentPainter::textWidth(text, value->font()) <= value->width();
        const QStringList lines =
            fits ? QStringList{text} : ComponentPainter::wrappedLines(text, value->font(), value->width(), 2);
        // The character is an ellipsis; at the end of the last line it means that two lines were
        // not enough.
        EXPECT_FALSE(lines.last().endsWith(QChar(0x2026))) << "cut";
        // A value wrapped to two lines needs at least twice the font's height, or the second line
        // would be clipped.
        EXPECT_GE(value->height(), int(lines.size()) * value->fontMetrics().height()) << "room for every line";
    }
    // Lets the background work end and its results arrive while the card still exists.
    QThreadPool::globalInstance()->waitForDone(10'000);
    processEventTurns(5);
}

TEST(QuickFileSpecs, TheSpecsButtonAsksForTheFileInformationOfItsRow)
{
    const ResultRow row = specsRow(QStringLiteral("a.png"));
    // The load is not awaited here: the button has to be there and work from the moment the card
    // is built.
    QuickFileSpecsCard card(row, false, {}, nullptr, fixedLoader(std::nullopt));
    std::optional<ResultRow> asked;
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        StudioNotifications::toggleFileInfo, [&asked](const QString&, const NotificationCenter::Payload& payload) {
            // The notification carries the whole row, not just its path, so it can be compared
            // with the original below.
            asked = payload.value(CoreNotifications::objectKey).value<ResultRow>();
        });
    auto* button = card.findChild<QAbstractButton*>(QStringLiteral("specsButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Open Full File Info & Specs (Ctrl+I)"));
    button->click();
    // Checked right after the click without running the event loop, so the notification has to be
    // delivered during the click itself.
    EXPECT_EQ(asked, row);
    QThreadPool::globalInstance()->waitForDone(10'000);
    processEventTurns(5);
}

// Forces the bad order on purpose: the slow row's load starts first and ends last. Each loader
// callback gives different values for the two rows, so any slow value left in the card at the end
// shows that the outdated load wrote to it.
TEST(QuickFileSpecs, ASupersededSlowLoadNeverWritesAndANewRowClearsTheOldSnapshot)
{
    const ResultRow slow = specsRow(QStringLiteral("slow.mov"), FileKind::video);
    const ResultRow fast = specsRow(QStringLiteral("fast.png"));
    // Starts with no permits, so acquire() blocks until the test calls release(). The worker uses
    // this and the flag by reference, so the pool has to be idle before they go out of scope.
    QSemaphore release;
    std::atomic<bool> slowStarted = false;
    QuickFileSpecsCard::Loader loader;
    loader.tags = [slow](const QString& path) {
        return path == slow.url ? QStringList{QStringLiteral("SlowTag")} : QStringList{QStringLiteral("FastTag")};
    };
    loader.origin = [slow](const QString& path) {
        DiscoveredSource source;
        source.id = path == slow.url ? QStringLiteral("slow") : QStringLiteral("fast");
        source.title = source.id;
        return std::optional<DiscoveredSource>(source);
    };
    // Runs on a worker thread. On the main thread the acquire() below would stop the event loop
    // and the test would hang.
    loader.metadata = [&, slow](const QString& path, FileKind kind) {
        FileMetadataSnapshot snapshot;
        snapshot.url = path;
        snapshot.kind = kind;
        if (path == slow.url) {
            slowStarted = true;
            release.acquire();
            // No real duration reads like this, so it clearly marks the slow load's result.
            snapshot.formattedDuration = QStringLiteral("9:99");
        }
        return snapshot;
    };

    // A first, finished load of the fast row: switching rows clears it at once.
    QuickFileSpecsCard card(fast, false, {}, nullptr, loader);
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return card.snapshot().has_value(); }));
    card.setRow(slow);
    // Checked before any event is processed, so setRow() itself has to do the clearing; otherwise
    // the old file's details would show under the new name.
    EXPECT_EQ(card.snapshot(), std::nullopt);
    EXPECT_EQ(card.origin(), std::nullopt);
    EXPECT_TRUE(card.currentTags().isEmpty());
    // Only the date remains, because it comes from the row and needs no load.
    EXPECT_EQ(labels(card.lines()), QStringList{"Modified"});

    // The slow row's load hangs in its metadata step; the fast row takes over.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return slowStarted.load(); }));
    // The slow load is now known to be inside its metadata step, so this replaces a running load
    // and not one still waiting to start.
    card.setRow(fast);
    // The fast load has to finish while the slow one still holds its worker.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return card.snapshot().has_value(); }));
    // Only now may the slow load end. Waiting for the pool and then running the event loop gives
    // its late result every chance to arrive before the checks.
    release.release();
    QThreadPool::globalInstance()->waitForDone(10'000);
    processEventTurns(5);
    EXPECT_EQ(card.snapshot()->url, fast.url);
    EXPECT_EQ(card.snapshot()->formattedDuration, std::nullopt);
    EXPECT_EQ(card.origin()->id, QStringLiteral("fast"));
    EXPECT_EQ(card.currentTags(), QStringList{QStringLiteral("FastTag")});
}

TEST(QuickFileSpecs, TagsComeFromTheFileAndFollowEveryTagChange)
{
    TempFolder dir;
    const QString path = dir.file(QStringLiteral("tagged.jpg"));
    {
        // The block closes the file, so its content is written out before the attribute is set.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not really a picture");
    }
    // The attribute holds the tag names separated by commas. Some file systems refuse such
    // attributes, and then the test is skipped and not failed.
    if (FileAttributes::write(path, FinderTag::userTagsXattrKey, QByteArray("Red,Work")) != 0)
        GTEST_SKIP() << "the scratch file system keeps no user attributes";
    ResultRow row = specsRow(QStringLiteral("tagged.jpg"));
    row.url = path;
    row.id = path;
    QuickFileSpecsCard card(row, false, {}, nullptr, QuickFileSpecsCard::Loader::live());
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !card.currentTags().isEmpty(); }));
    EXPECT_EQ(card.currentTags(), (QStringList{QStringLiteral("Red"), QStringLiteral("Work")}));
    EXPECT_EQ(valueOf(card.lines(), "Tags"), QStringLiteral("Red, Work"));
    const QList<QWidget*> chips = card.findChildren<QWidget*>(QStringLiteral("tagChip"));
    // Each tag gets its own chip, besides the joined text of the Tags line.
    EXPECT_EQ(chips.size(), 2);

    // Another file's tag change makes the card read its own file again.
    ASSERT_EQ(FileAttributes::write(path, FinderTag::userTagsXattrKey, QByteArray("Red,Work,Blue")), 0);
    // The attribute was written directly, behind the back of the tag code, so the cached tags have
    // to be dropped or the card would read the old pair again.
    FinderTag::invalidateTagCache(path);
    // The path names a different file on purpose: the card has to reread its own tags whatever
    // path is announced.
    NotificationCenter::defaultCenter().post(CoreNotifications::tagsDidChangeNotification,
                                             {{QStringLiteral("path"), QStringLiteral("/somewhere/else.txt")}});
    EXPECT_TRUE(StudioWindowRig::spinUntil([&] { return card.currentTags().size() == 3; }));

    // A tag written through the application announces itself.
    FinderTag::removeTag(QStringLiteral("Work"), path);
    EXPECT_TRUE(StudioWindowRig::spinUntil(
        [&] { return card.currentTags() == QStringList{QStringLiteral("Red"), QStringLiteral("Blue")}; }));
    // The rereads also run in the background, so they are finished before the card and the folder
    // go away.
    QThreadPool::globalInstance()->waitForDone(10'000);
    processEventTurns(5);
}

} // namespace
