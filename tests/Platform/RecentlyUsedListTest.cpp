/*
 * Parses a desktop bookmark list into a map from local path to seconds since the epoch, then
 * checks the cached reader that looks up single paths in such a file. The parsing tests work on
 * the fixture text directly. The caching test writes the same text to disk and sets the
 * modification time by hand, because that time and the size decide whether the file is read again.
 */
#include "Platform/RecentlyUsedList.h"

#include "support/TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>
#include <utime.h>

namespace {

// Gives seconds with the milliseconds as a fraction, the unit of the parsed dates, so both sides
// compare directly.
double at(const char* iso) {
    return double(QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toMSecsSinceEpoch()) / 1000.0;
}

// A list as the desktop writes it, with the cases that matter.
const QByteArray fixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
  <bookmark href="file:///home/u/visited.pdf" added="2024-01-01T10:00:00Z"
            modified="2024-01-02T10:00:00Z" visited="2024-03-04T05:06:07.123456Z">
    <info><metadata owner="http://freedesktop.org"><mime:mime-type type="application/pdf"/>
      <bookmark:applications><bookmark:application name="Viewer" exec="viewer %u" modified="2024-03-04T05:06:07Z" count="2"/></bookmark:applications>
    </metadata></info>
  </bookmark>
  <bookmark href="file:///home/u/My%20Notes/caf%C3%A9.txt" added="2024-01-01T10:00:00Z"
            modified="2024-02-02T12:00:00Z" visited="1969-12-31T23:59:59Z"/>
  <bookmark href="file:///home/u/only-modified.png" modified="2024-02-03T00:00:00Z"/>
  <bookmark href="file:///home/u/twice.txt" modified="2024-01-05T00:00:00Z"/>
  <bookmark href="file:///home/u/twice.txt" modified="2024-01-09T00:00:00Z"/>
  <bookmark href="https://example.com/page.html" modified="2024-02-03T00:00:00Z"/>
  <bookmark href="file:///home/u/bad-date.txt" modified="yesterday"/>
  <bookmark href="file:///home/u/../u/./dotted.txt" modified="2024-04-01T00:00:00Z"/>
</xbel>
)";

TEST(RecentlyUsedList, ParsesTheLatestDateOfEveryLocalFile) {
    const QHash<QString, double> dates = RecentlyUsedList::parse(fixture);
    // The expected paths are percent-decoded and have their dot segments resolved. For visited.pdf
    // the visit in March wins over the change in January, and the repeated twice.txt keeps January
    // 9 over January 5.
    const struct {
        const char* path;
        std::optional<double> date;
    } cases[] = {
        {"/home/u/visited.pdf", at("2024-03-04T05:06:07.123Z")},
        {"/home/u/My Notes/caf\u00e9.txt", at("2024-02-02T12:00:00Z")},  // "never visited" placeholder
        {"/home/u/only-modified.png", at("2024-02-03T00:00:00Z")},
        {"/home/u/twice.txt", at("2024-01-09T00:00:00Z")},
        {"/home/u/dotted.txt", at("2024-04-01T00:00:00Z")},
        {"/home/u/bad-date.txt", std::nullopt},
        {"/home/u/unlisted.txt", std::nullopt},
    };
    for (const auto& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        // A plain value() would give 0.0 for an absent path, which could pass for a date in 1970,
        // so presence is asked first.
        const std::optional<double> date = dates.contains(path) ? std::optional(dates.value(path)) : std::nullopt;
        ASSERT_EQ(date.has_value(), c.date.has_value()) << c.path;
        if (date) {
            // The fixture has .123456 seconds and the expected date .123, so the tolerance of a
            // millisecond covers the digits that may be cut.
            EXPECT_NEAR(*date, *c.date, 0.001) << c.path;
        }
    }
    // Eight bookmarks, less one duplicate, one web address and one unreadable date, leave five.
    EXPECT_EQ(dates.size(), 5);  // the web address and the bad date are left out
}

TEST(RecentlyUsedList, DamagedTextKeepsWhatCameBeforeTheFault) {
    // The cut falls before the third bookmark and ends in an unfinished tag, so the two complete
    // entries ahead of it must survive.
    const QByteArray damaged = fixture.left(fixture.indexOf("<bookmark href=\"file:///home/u/only-modified")) + "<bookm";
    const QHash<QString, double> dates = RecentlyUsedList::parse(damaged);
    EXPECT_EQ(dates.size(), 2);
    EXPECT_TRUE(RecentlyUsedList::parse("not xml at all").isEmpty());
    EXPECT_TRUE(RecentlyUsedList::parse({}).isEmpty());
}

TEST(RecentlyUsedList, ReadsTheFileAgainOnlyWhenItChanged) {
    TempFolder folder;
    const QString file = folder.file("recently-used.xbel");
    RecentlyUsedList list(file);
    // The absence must not be remembered: the same object has to find the file once it is written
    // below.
    EXPECT_FALSE(list.lastOpened("/home/u/visited.pdf"));  // no list yet

    folder.write("recently-used.xbel", fixture);
    ASSERT_TRUE(list.lastOpened("/home/u/visited.pdf"));
    EXPECT_NEAR(*list.lastOpened("/home/u/visited.pdf"), at("2024-03-04T05:06:07.123Z"), 0.001);

    // Same size and modification time: the cached dates still answer.
    const QByteArray edited = QByteArray(fixture).replace("2024-03-04T05:06:07", "2025-03-04T05:06:07");
    struct utimbuf times {1'700'000'000, 1'700'000'000};
    // This changes the time of the unedited file, and the lookup that follows makes the cache hold
    // exactly this time and size before the text is swapped.
    ASSERT_EQ(utime(QFile::encodeName(file).constData(), &times), 0);
    EXPECT_NEAR(*list.lastOpened("/home/u/visited.pdf"), at("2024-03-04T05:06:07.123Z"), 0.001);
    folder.write("recently-used.xbel", edited);
    // The time is put back before any lookup, since the write itself gave the file a new one. The
    // edit swaps one digit for another, so the size is equal too.
    ASSERT_EQ(utime(QFile::encodeName(file).constData(), &times), 0);
    EXPECT_NEAR(*list.lastOpened("/home/u/visited.pdf"), at("2024-03-04T05:06:07.123Z"), 0.001);
    // A new modification time: read again.
    times = {1'700'000'100, 1'700'000'100};
    // Only the time moves, by 100 seconds; the size is still the same, so the time alone must
    // cause the new read.
    ASSERT_EQ(utime(QFile::encodeName(file).constData(), &times), 0);
    EXPECT_NEAR(*list.lastOpened("/home/u/visited.pdf"), at("2025-03-04T05:06:07.123Z"), 0.001);

    QFile::remove(file);
    // Dates read earlier must not outlive the file they came from.
    EXPECT_FALSE(list.lastOpened("/home/u/visited.pdf"));
}

} // namespace
