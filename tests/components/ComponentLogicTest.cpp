// The pure arithmetic and text rules behind the visual components: excerpt
// marks, language colours, card text, card faces, waveform heights, moment
// bars, kind counts, card looks, the grid zoom bar and the fast scrubber.
#include "components/Badges.h"
#include "components/CardTextReader.h"
#include "components/DocumentCardPreview.h"
#include "components/GridZoom.h"
#include "components/MarkedExcerpt.h"
#include "components/ScrubberGeometry.h"
#include "components/StudioCardFamily.h"
#include "components/Surfaces.h"
#include "components/UnavailableRootsBanner.h"
#include "components/WaveformBarView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(MarkedExcerpt, RunsFromMarks) {
    using Runs = std::vector<ExcerptRun>;
    // « starts a marked run and » ends it, and empty runs are dropped. The odd rows hold the rules
    // for uneven marks: a second « while marked starts a new run without nesting, a » with no
    // opening splits the text and leaves both parts plain, and a « that is not closed marks up to
    // the end.
    const std::vector<std::pair<QString, Runs>> cases{
        {"plain text", {{"plain text", false}}},
        {"", {}},
        {"a «b» c", {{"a ", false}, {"b", true}, {" c", false}}},
        {"«a«b»", {{"a", true}, {"b", true}}},
        {"a»b", {{"a", false}, {"b", false}}},
        {"a«b", {{"a", false}, {"b", true}}},
        {"«»", {}},
    };
    for (const auto& [excerpt, runs] : cases)
        EXPECT_EQ(MarkedExcerpt::highlighted(excerpt), runs) << excerpt.toStdString();
}

TEST(MarkedExcerpt, LanguageColours) {
    EXPECT_EQ(MarkedExcerpt::codeLanguageColor("json"), MarkedExcerpt::codeLanguageColor("JSON"));
    EXPECT_EQ(MarkedExcerpt::codeLanguageColor("Json"), MarkedExcerpt::codeLanguageColor("yml"));
    EXPECT_EQ(MarkedExcerpt::codeLanguageColor("ts"), MarkedExcerpt::codeLanguageColor("tsx"));
    EXPECT_EQ(*MarkedExcerpt::codeLanguageColor("swift"), QColor::fromRgbF(0.94f, 0.32f, 0.22f));
    for (const char* none : {"txt", "rb", ""})
        EXPECT_FALSE(MarkedExcerpt::codeLanguageColor(none).has_value()) << none;
}

TEST(CardTextReader, CapCharacterBoundaryAndMasking) {
    QTemporaryDir dir;
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    // 599 ASCII bytes, then "é" (2 bytes): the 600-byte read ends inside it.
    const QString accented = write("a.txt", QByteArray(599, 'x') + "\xC3\xA9" + "tail");
    const auto snippet = CardTextReader::read(accented, 600, false);
    ASSERT_TRUE(snippet);
    // The lone first byte of the é is dropped, where decoding it would add a 600th character that
    // stands for a broken one.
    EXPECT_EQ(snippet->size(), 599);
    EXPECT_EQ(CardTextReader::cutAtCharacter("ab\xE2\x82"), QByteArray("ab"));
    EXPECT_EQ(CardTextReader::cutAtCharacter("ab\xE2\x82\xAC"), QByteArray("ab\xE2\x82\xAC"));

    const QString big = write("big.log", QByteArray(200 * 1024, 'y'));
    EXPECT_EQ(CardTextReader::read(big, CardTextReader::wholeTextCap, false)->size(), 64 * 1024);
    EXPECT_FALSE(CardTextReader::read(write("blank.txt", "  \n\t "), 600, false));
    EXPECT_FALSE(CardTextReader::read(write("bin.txt", "\xFF\xFE\x00\x01"), 600, false));
    EXPECT_FALSE(CardTextReader::read(dir.filePath("missing.txt"), 600, false));
    // Opening a pipe for reading waits until someone opens it to write, and nobody does here: a
    // reader that opened it in the plain way would hang the run rather than fail the test.
    const QString fifo = dir.filePath("pipe.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(CardTextReader::read(fifo, 600, false));  // never blocks

    const QString env = write(".env", "# keys\nAPI_KEY=sk-live-123\nDEBUG=true\n");
    EXPECT_EQ(*CardTextReader::read(env, 600, false), "# keys\nAPI_KEY=sk-live-123\nDEBUG=true");
    // Only values are hidden: the comment line and the keys stay. Six dots stand for a value of
    // eleven characters and for one of four alike, so the mask does not give away a length. The
    // final line break is trimmed in both readings.
    EXPECT_EQ(*CardTextReader::read(env, 600, true), "# keys\nAPI_KEY=••••••\nDEBUG=••••••");
    EXPECT_TRUE(CardTextReader::isSecretLike("/p/production.env"));
    EXPECT_TRUE(CardTextReader::isSecretLike("/p/.env.local"));
    EXPECT_FALSE(CardTextReader::isSecretLike("/p/notes.txt"));
}

TEST(DocumentCardPreview, FacesAndHeader) {
    // The default locale belongs to the whole process and stays set after this test; it is pinned
    // so that the expected texts do not depend on the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ResultRow row;
    row.url = "/d/report.pdf";
    row.kind = FileKind::pdf;
    // Missing or unreadable text counts as one page, but a number is passed on as it is: -2 stays
    // -2.
    const std::vector<std::pair<QString, qint64>> pages{{"12", 12}, {"1", 1}, {"", 1}, {"abc", 1}, {"-2", -2}};
    for (const auto& [text, count] : pages) {
        row.info["pages"] = text;
        EXPECT_EQ(DocumentCardPreview::pageCount(row), count) << text.toStdString();
    }
    row.info.remove("pages");
    EXPECT_EQ(DocumentCardPreview::pageCount(row), 1);
    using P = DocumentCardPreview::Presentation;
    EXPECT_EQ(DocumentCardPreview::presentation(row, true, GridCardStyle::studio), P::picture);
    EXPECT_EQ(DocumentCardPreview::presentation(row, false, GridCardStyle::studio), P::icon);
    ResultRow text;
    text.url = "/d/notes.md";
    text.kind = FileKind::doc;
    EXPECT_EQ(DocumentCardPreview::presentation(text, true, GridCardStyle::finder), P::icon);
    EXPECT_EQ(DocumentCardPreview::presentation(text, true, GridCardStyle::studio), P::text);
    text.excerpt = QString("   ");
    EXPECT_EQ(DocumentCardPreview::presentation(text, false, GridCardStyle::finder), P::text);
    EXPECT_EQ(DocumentCardPreview::bodyText(text, QString("snippet")), QString("snippet"));
    // Twelve of the fourteen lines hold text, and the answer stops at 5; a text of blanks still
    // gives 1.
    EXPECT_EQ(DocumentCardPreview::gutterLines("a\n\n b\n\t\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl"), 5);
    EXPECT_EQ(DocumentCardPreview::gutterLines(" \n"), 1);
    ResultRow code;
    code.url = "/d/Makefile";
    code.kind = FileKind::code;
    EXPECT_EQ(DocumentCardPreview::pillLabel(code), "TXT");
    // A line count that is no number is passed over and the size speaks instead: 2048 bytes read 2
    // KB. With the size at 0 as well there is no note at all.
    code.info["lines"] = "abc";
    code.size = 2048;
    EXPECT_EQ(DocumentCardPreview::headerNote(code), QString("2 KB"));
    code.size = 0;
    EXPECT_FALSE(DocumentCardPreview::headerNote(code));
    code.info["lines"] = "42";
    EXPECT_EQ(DocumentCardPreview::headerNote(code), QString("42 lines"));
}

// The page count's badge sits on the page it counts, not in the empty
// corner of a wide card beside a portrait page; a page narrower than the
// badge still keeps it inside the card.
TEST(DocumentCardPreview, PageBadgeSitsOnItsPage) {
    const QSizeF badge(52, 19);
    const struct {
        QRectF page, bounds;
    } cases[] = {
        {QRectF(70, 6, 100, 140), QRectF(0, 0, 240, 152)},  // portrait page in a wide card
        {QRectF(6, 40, 228, 72), QRectF(0, 0, 240, 152)},   // landscape page in a tall card
        {QRectF(100, 6, 40, 60), QRectF(0, 0, 240, 72)},    // a page narrower than its badge
    };
    for (const auto& c : cases) {
        // The first card has room up to 240, but the badge must end by 173.5: the page's right
        // edge is 70 + 100 = 170, and the sheet behind adds 3.5. In the third case the limit is
        // 143.5, so the badge of 52 starts at 91.5 at the latest, left of the page's own edge at
        // 100.
        const QRectF placed = DocumentCardPreview::pageBadgeRect(c.page, c.bounds, badge);
        EXPECT_EQ(placed.size(), badge);
        EXPECT_TRUE(c.bounds.contains(placed)) << placed.x() << "," << placed.y();
        // On the page's lower right corner (the sheet behind it reaches 3.5 further).
        const QRectF corner = c.page.adjusted(0, 0, 3.5, 3.5);
        EXPECT_LE(placed.right(), corner.right()) << placed.x() << "," << placed.y();
        EXPECT_LE(placed.bottom(), corner.bottom()) << placed.x() << "," << placed.y();
        // The checks above would also pass for a badge far to the left or above; a shared area
        // greater than 0 keeps it on the page.
        EXPECT_GT(placed.intersected(c.page).width() * placed.intersected(c.page).height(), 0.0);
    }
}

TEST(WaveformBarView, HeightsAndWidth) {
    // The figures fit 6 + 14 * |sin(0.45 * i)|: bar 1 gives 6 + 14 * 0.435 = 12.09, and bar 7, at
    // 3.15, is just past π and so back near 6. The absolute value is also why a phase of π below
    // changes nothing.
    const double expected[] = {6, 12.09, 16.97, 19.66, 19.63, 16.89, 11.98, 6.12};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(WaveformBarView::barHeight(i, 0), expected[i], 0.01) << i;
    for (int i = 0; i < 24; ++i) {
        EXPECT_NEAR(WaveformBarView::barHeight(i, M_PI), WaveformBarView::barHeight(i, 0), 1e-9);
        EXPECT_GE(WaveformBarView::barHeight(i, 0.3), 6 - 1e-9);
        EXPECT_LE(WaveformBarView::barHeight(i, 0.3), 20 + 1e-9);
    }
    EXPECT_EQ(WaveformBarView::rowWidth(0), 0);
    // 94 fits 24 bars and the 23 gaps between them at 2 each: 48 + 46. The same sum would give -2
    // for no bars, so 0 is a case of its own.
    EXPECT_EQ(WaveformBarView::rowWidth(24), 94);
}

TEST(Badges, MomentBarKindCountsAndKeycaps) {
    // The start at 30 of 100 falls on 30 / 100 * 200 = 60. The end at 10 lies before it, which
    // would make the width negative, so the least width of 4 is used.
    auto g = MomentBar::geometry(30, 10, 100, 200, std::nullopt);
    EXPECT_DOUBLE_EQ(g.momentX, 60);
    EXPECT_DOUBLE_EQ(g.momentWidth, 4);
    // A length of 0 leaves nothing to divide by; the moment and the playhead both go to the right
    // end, with the playhead drawn from 4.5 left of its point.
    g = MomentBar::geometry(5, 5, 0, 200, 3);
    EXPECT_DOUBLE_EQ(g.momentX, 200);
    EXPECT_DOUBLE_EQ(g.momentWidth, 4);
    EXPECT_DOUBLE_EQ(*g.playheadX, 200 - 4.5);
    // A playhead before the start is held at 0 and drawn from 0 - 4.5; one past the end is held at
    // 200 and gives 195.5.
    g = MomentBar::geometry(10, 20, 100, 200, -5);
    EXPECT_DOUBLE_EQ(*g.playheadX, -4.5);
    g = MomentBar::geometry(10, 20, 100, 200, 500);
    EXPECT_DOUBLE_EQ(*g.playheadX, 195.5);
    EXPECT_EQ(MomentBar(65, 70, 240, false, std::nullopt).accessibleText(), "At 1:05 of 4:00");

    EXPECT_EQ(KindCounts::description({{FileKind::video, 2}, {FileKind::image, 1}}), "1 image, 2 videos");
    EXPECT_EQ(KindCounts::description({{FileKind::video, 0}}), "");
    EXPECT_TRUE(Keycaps::isWideCap(QString(QChar(0x2423))));
    EXPECT_EQ(Keycaps({"Ctrl", QString(QChar(0x2423))}, 12).accessibleText(), "Ctrl " + QString(QChar(0x2423)));
}

// Caps in a row that is short of room keep their whole size (the custom
// shortcut button once drew its caps cut off at the bottom); the row grows.
TEST(Badges, KeycapsAreNeverSqueezed) {
    QWidget row;
    auto* line = new QHBoxLayout(&row);
    line->setContentsMargins(12, 7, 12, 7);
    auto* caps = new Keycaps({"Ctrl", "Alt", "K"}, 12);
    line->addWidget(caps);
    row.resize(40, 12);
    row.show();
    line->activate();
    EXPECT_EQ(caps->size(), caps->sizeHint());
    EXPECT_GE(row.minimumSizeHint().height(), caps->sizeHint().height() + 14);
}

TEST(CardLooks, SelectionWinsAndAnimationTimes) {
    const CardLook selected = StudioCardFamily::selectableFile(true, false, true, false);
    EXPECT_EQ(StudioCardFamily::selectableFile(true, true, true, false), selected);
    EXPECT_EQ(selected.fill, Tokens::tokenItemSelected());
    const CardLook inactive = StudioCardFamily::selectableFile(true, false, false, false);
    EXPECT_EQ(inactive.fill, Tokens::tokenItemSelected().withAlpha(0.65));
    const CardLook reduced = StudioCardFamily::selectableFile(false, true, true, true);
    EXPECT_DOUBLE_EQ(reduced.hoverSeconds, 0.05);
    EXPECT_DOUBLE_EQ(reduced.selectionSeconds, 0.04);
    for (bool s : {false, true})
        for (bool a : {false, true}) {
            EXPECT_EQ(StudioSelection::listRowForeground(s, a), SystemColors::primary());
            EXPECT_EQ(StudioSelection::listRowBadgeBackground(s, a), SystemColors::primary().withAlpha(0.08));
        }
    // The first and third arguments are both set: the drop look wins, and the selection layer is
    // not drawn although the row is selected.
    const SidebarRowLook drop = StudioSidebarRowBackground::look(true, false, true, false);
    EXPECT_FALSE(drop.selectionLayer);
    EXPECT_EQ(drop.baseFill, SystemColors::accent().withAlpha(0.18));
    const SidebarRowLook hoveredSelected = StudioSidebarRowBackground::look(true, true, false, false);
    EXPECT_TRUE(hoveredSelected.selectionLayer);
    EXPECT_FALSE(hoveredSelected.hoverBorder);
    EXPECT_TRUE(StudioSidebarRowBackground::look(false, true, true, false).hoverBorder);
    EXPECT_DOUBLE_EQ(StudioSidebarRowBackground::look(false, true, false, true).seconds, 0.05);
}

TEST(GridZoom, PercentTooltipAndTicks) {
    // Sizes are not rounded to the nearest preset: 200 ticks none. 64 is preset 0, and since the
    // answer is an optional, an index of 0 still differs from no answer.
    EXPECT_EQ(GridZoom::tickedPreset(250), 3);
    EXPECT_FALSE(GridZoom::tickedPreset(200));
    EXPECT_EQ(GridZoom::tickedPreset(64), 0);
    EXPECT_EQ(GridZoom::tooltip(64),
              "Thumbnail size: 64 pt (64%) · Ctrl++ to zoom in, Ctrl+- to zoom out, Ctrl+0 to reset, double-click to reset");
    // 239.6 is cut to 239 for the points but rounded to 240 for the percent, so the two can differ
    // by one.
    EXPECT_TRUE(GridZoom::tooltip(239.6).startsWith("Thumbnail size: 239 pt (240%)"));
    EXPECT_EQ(GridZoom::accessibilityValue(64), "64 percent");
    EXPECT_EQ(GridZoom::clampToSlider(10), 64);
    EXPECT_EQ(GridZoom::clampToSlider(1000), 400);
}

TEST(ScrubberGeometry, PointerRowsAndLabels) {
    ScrubberGeometry g = ScrubberGeometry::forHeight(440);
    EXPECT_EQ(g.trackLength, 400);
    EXPECT_EQ(g.thumbLength, 48);
    // The track leaves 20 free at each end of the strip, so the pointer counts from there: (222 -
    // 20) / 400 = 0.505.
    const double fraction = g.fractionAt(222);
    EXPECT_NEAR(fraction, 0.505, 1e-12);
    EXPECT_EQ(ScrubberGeometry::indexFor(fraction, 100), 50);
    EXPECT_EQ(ScrubberGeometry::positionText(50, 100), "51 of 100");
    EXPECT_EQ(ScrubberGeometry::indexFor(g.fractionAt(5), 100), 0);
    // A pointer 30 past the track's end still gives the last index, 99, and not one outside the
    // list.
    EXPECT_EQ(ScrubberGeometry::indexFor(g.fractionAt(20 + 400 + 30), 100), 99);
    // A height of 50 is raised to 60, so the track is 60 - 40 = 20, less than the thumb's 28. The
    // room for movement would be -8; at fraction 1 the thumb must still stay at the track's top.
    const ScrubberGeometry small = ScrubberGeometry::forHeight(50);
    EXPECT_EQ(small.stripHeight, 60);
    EXPECT_EQ(small.trackLength, 20);
    EXPECT_EQ(small.thumbLength, 28);
    EXPECT_GE(small.thumbTop(1), 20);
    EXPECT_LE(small.thumbTop(1), 21);
    // A single item has no distance to divide by (1 - 1 = 0), so it sits at 0.
    EXPECT_EQ(ScrubberGeometry::fractionFor(0, 1), 0);
    EXPECT_EQ(ScrubberGeometry::fractionFor(9, 10), 1);

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A fixed noon in local time, so an hour earlier is the same day and 86400 seconds earlier is
    // the day before, whatever the clock says. A date of the same year shows its day, one of
    // another year shows the year instead.
    const double now = QDateTime(QDate(2026, 7, 15), QTime(12, 0)).toSecsSinceEpoch();
    EXPECT_EQ(ScrubberGeometry::dateLabel(now - 3600, now), "Today");
    EXPECT_EQ(ScrubberGeometry::dateLabel(now - 86400, now), "Yesterday");
    EXPECT_EQ(ScrubberGeometry::dateLabel(QDateTime(QDate(2026, 2, 3), QTime(9, 0)).toSecsSinceEpoch(), now), "Feb 3");
    EXPECT_EQ(ScrubberGeometry::dateLabel(QDateTime(QDate(2024, 2, 3), QTime(9, 0)).toSecsSinceEpoch(), now),
              "Feb 2024");
}

TEST(UnavailableRootsBanner, TextAndUnlockButtons) {
    const QStringList three{"/home/u/Documents", "/home/u/Desktop", "/mnt/x/Documents"};
    EXPECT_EQ(UnavailableRootsBanner::message(three), "3 folders need permission: Documents, Desktop, Documents.");
    EXPECT_EQ(UnavailableRootsBanner::unlockable(three), QStringList({"/home/u/Documents", "/home/u/Desktop"}));
    EXPECT_EQ(UnavailableRootsBanner::message({"/a/Music"}), "1 folder needs permission: Music.");
    QStringList unlocked;
    UnavailableRootsBanner banner(three, [&](const QString& f) { unlocked << f; }, {});
    const auto buttons = banner.findChildren<QPushButton*>();
    // Two unlock buttons in the order of unlockable(), and one more; index 1 is therefore the
    // Desktop folder.
    ASSERT_EQ(buttons.size(), 3);
    buttons[1]->click();
    EXPECT_EQ(unlocked, QStringList({"/home/u/Desktop"}));
    UnavailableRootsBanner empty({}, {}, {});
    EXPECT_EQ(empty.height(), 0);
}

TEST(UnavailableRootsBanner, WholeSentenceWhenCentredAndCutOnlyWhenNarrow) {
    // A host that centres the banner gives it its preferred width: the whole
    // sentence shows; a host narrower than that cuts the sentence's end
    // and the banner stays inside the host.
    const QStringList roots{"/home/u/Documents"};
    for (const int hostWidth : {780, 320}) {
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        auto* banner = new UnavailableRootsBanner(roots, {}, {});
        column->addWidget(banner, 0, Qt::AlignHCenter);
        host.resize(hostWidth, 80);
        host.show();
        // The widths come from the layout, which has to run before the shown text and the banner's
        // width are read.
        QApplication::processEvents();
        const QString shown = banner->shownText();
        if (hostWidth == 780) {
            EXPECT_EQ(shown, UnavailableRootsBanner::message(roots));
        } else {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_TRUE(shown.startsWith(QStringLiteral("1 f"))) << shown.toStdString();
            EXPECT_LE(banner->width(), hostWidth);
        }
    }
}
