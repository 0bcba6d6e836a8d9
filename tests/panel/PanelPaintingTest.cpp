// The painting shared by the panel's rows and cards: kept pictures of cells
// never show stale content, and the result views' scroll bar follows the
// panel's appearance.
#include "components/PlatformFlags.h"
#include "components/HUDCardCell.h"
#include "components/PanelPainting.h"
#include "panel/PanelResultViewSetup.h"
#include "panel/ResultList.h"

#include "PanelFixtures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

QImage card(const ResultRow& row, const HUDCardLook& look) {
    QImage image(240, 220, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    HUDCardCell::paint(painter, QRectF(8, 8, 220, 200), row, look, 200, QImage());
    return image;
}

} // namespace

TEST(PanelPainting, KeptCellPicturesFollowWhatTheCellShows) {
    ResultRow row = panelRows(1).front();
    HUDCardLook rest;
    rest.cardless = false;
    const QImage first = card(row, rest);
    EXPECT_EQ(card(row, rest), first) << "the same card paints the same";

    // Each change below must reach the screen, not a kept picture.
    ResultRow renamed = row;
    renamed.name = QStringLiteral("a quite different name.txt");
    EXPECT_NE(card(renamed, rest), first) << "name";
    ResultRow excerpt = row;
    excerpt.excerpt = QStringLiteral("the «harbor» figures");
    excerpt.matchedWords = true;
    EXPECT_NE(card(excerpt, rest), first) << "excerpt";
    HUDCardLook selected = rest;
    selected.selected = true;
    const QImage selectedImage = card(row, selected);
    EXPECT_NE(selectedImage, first) << "selected";
    // A selection whose fade has not begun looks at rest, and once the
    // fade is through, selected: the flag alone must not pick the picture.
    HUDCardLook starting = selected;
    starting.selectedFade = 0;
    EXPECT_EQ(card(row, starting), first) << "fade not begun";
    starting.selectedFade = 1;
    EXPECT_EQ(card(row, starting), selectedImage) << "fade through";
    HUDCardLook shielded = rest;
    shielded.shield.active = true;
    shielded.shield.maskPaths = true;
    EXPECT_NE(card(row, shielded), first) << "masked folder";
    PlatformFlags::shared().setAppearance(Appearance::dark);
    EXPECT_NE(card(row, rest), first) << "dark appearance";
    PlatformFlags::shared().setAppearance(Appearance::light);
    EXPECT_EQ(card(row, rest), first);
}

TEST(PanelPainting, ResultScrollBarFollowsTheAppearance) {
    PanelViewState state;
    state.setPrivacyShieldOverride(false);
    ResultSet set;
    set.ranked = panelRows(200);
    state.setResults(set);
    ResultList list(state);
    list.resize(ResultList::columnWidth, 300);
    list.show();
    QApplication::processEvents();
    QScrollBar* bar = list.verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    const auto handleOf = [&] {
        // The handle sits at the top while the list is at its start.
        QImage image = bar->grab().toImage();
        return image.pixelColor(image.width() / 2, 12);
    };
    PlatformFlags::shared().setAppearance(Appearance::light);
    const QColor light = handleOf();
    PlatformFlags::shared().setAppearance(Appearance::dark);
    const QColor dark = handleOf();
    EXPECT_TRUE(bar->styleSheet().contains(PanelPainting::scrollBarColours(true).handle.name(QColor::HexArgb)));
    // A dark panel's handle is light ink, a light panel's dark ink.
    EXPECT_GT(dark.lightness(), light.lightness());
    PlatformFlags::shared().setAppearance(Appearance::light);
    EXPECT_TRUE(bar->styleSheet().contains(PanelPainting::scrollBarColours(false).handle.name(QColor::HexArgb)));
}

TEST(PanelPainting, SwitchingBetweenListAndGridFadesTheNewViewIn) {
    using Kind = PanelResultViewSetup::ResultViewKind;
    PanelViewState state;
    QWidget first, again, other, reduced;
    EXPECT_FALSE(PanelResultViewSetup::fadeInAfterSwitch(&first, state, Kind::list)) << "the first view shows at once";
    EXPECT_FALSE(PanelResultViewSetup::fadeInAfterSwitch(&again, state, Kind::list)) << "a new list after a list";
    const auto motion = PanelResultViewSetup::fadeInAfterSwitch(&other, state, Kind::grid);
    ASSERT_TRUE(motion);
    EXPECT_EQ(motion->milliseconds(), 150);
    EXPECT_EQ(motion->curve, StudioAnimation::easeInOut());
    ASSERT_NE(other.graphicsEffect(), nullptr);
    PlatformFlags::shared().setReduceMotion(true);
    const auto brief = PanelResultViewSetup::fadeInAfterSwitch(&reduced, state, Kind::list);
    PlatformFlags::shared().setReduceMotion(false);
    ASSERT_TRUE(brief);
    EXPECT_EQ(brief->milliseconds(), 50);
    // The effect is dropped once the view is in.
    QElapsedTimer timer;
    timer.start();
    while ((other.graphicsEffect() || reduced.graphicsEffect()) && timer.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(other.graphicsEffect(), nullptr);
    EXPECT_EQ(reduced.graphicsEffect(), nullptr);
}

TEST(PanelPainting, ACardNameIsShortenedOnce) {
    // A name compacted to 24 characters that still does not fit is not cut a
    // second time ("harbour......renamed.txt"): the whole name is cut once.
    const QFont font = QApplication::font();
    const QFontMetricsF metrics(font);
    const QString whole = QStringLiteral("harbour committee minutes for the spring meeting renamed.txt");
    const QString compact = QStringLiteral("harbour comm...renamed.txt");
    struct Case {
        const char* name;
        double width;
        bool compacted;
    };
    const Case cases[] = {
        {"room for the compacted name", metrics.horizontalAdvance(compact) + 2, true},
        {"a narrower card", metrics.horizontalAdvance(compact) / 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString chosen = PanelPainting::cardTitle(compact, whole, font, c.width);
        EXPECT_EQ(chosen, c.compacted ? compact : whole);
        const QString shown = metrics.elidedText(chosen, Qt::ElideMiddle, c.width);
        EXPECT_FALSE(shown.contains(QStringLiteral("...")) && shown.contains(QChar(0x2026))) << shown.toStdString();
    }
    // Without a whole name (nothing was compacted) the title stays as it is.
    EXPECT_EQ(PanelPainting::cardTitle(QStringLiteral("short.txt"), QString(), font, 1), QStringLiteral("short.txt"));
}

TEST(PanelPainting, ACardsFactsAreLeftOutWholeWhereTheyDoNotFit) {
    const QFont font = QApplication::font();
    const QFontMetricsF metrics(font);
    const QString facts = QStringLiteral("Document · 58 bytes · Dec 28, 2026");
    struct Case {
        const char* name;
        double width;
        QString shown;
    };
    const Case cases[] = {
        {"room for all", metrics.horizontalAdvance(facts) + 1, facts},
        {"room for two", metrics.horizontalAdvance(QStringLiteral("Document · 58 bytes")) + 1,
         QStringLiteral("Document · 58 bytes")},
        {"room for one", metrics.horizontalAdvance(QStringLiteral("Document · 5")), QStringLiteral("Document")},
    };
    for (const Case& c : cases) EXPECT_EQ(PanelPainting::wholeFacts(facts, font, c.width), c.shown) << c.name;
    // A first fact too wide alone is cut with an ellipsis.
    const QString cut = PanelPainting::wholeFacts(facts, font, metrics.horizontalAdvance(QStringLiteral("Docu")));
    EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    EXPECT_FALSE(cut.contains(QStringLiteral("·")));
}

// The panel's and the home's cards draw their second line run by run: at
// every width the line ends in a fact, never in a "·", and the folder shows
// whole or not at all, so it never reads as a few letters ("…nts").
TEST(PanelPainting, AHudCardsDetailLineEndsInAWholeFactAtEveryWidth) {
    using Part = HUDCardCell::DetailRun::Part;
    DetailParts folderLine{QStringLiteral("Document"), QStringLiteral("42 bytes"), std::nullopt,
                           QStringLiteral("Documents")};
    DetailParts wordsLine{QStringLiteral("Document"), QStringLiteral("42 bytes"),
                          QStringLiteral("walnut bread with flour, rye, walnuts and honey"), std::nullopt};
    for (const DetailParts& detail : {folderLine, wordsLine}) {
        std::size_t before = 0;
        bool sawEveryRun = false;
        for (double width = 20; width <= 600; width += 1) {
            const std::vector<HUDCardCell::DetailRun> runs = HUDCardCell::detailRuns(detail, width);
            ASSERT_FALSE(runs.empty());
            EXPECT_EQ(runs.front().part, Part::kind);
            EXPECT_NE(runs.back().part, Part::separator) << "at " << width;
            for (const HUDCardCell::DetailRun& run : runs)
                if (run.part == Part::folder) EXPECT_EQ(run.text, *detail.folder) << "at " << width;
            EXPECT_GE(runs.size(), before) << "a wider card shows fewer facts at " << width;
            before = runs.size();
            sawEveryRun = sawEveryRun || runs.size() == 5;
        }
        EXPECT_TRUE(sawEveryRun);
    }
}
