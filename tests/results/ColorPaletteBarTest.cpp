// The palette bar under a picture's preview and the colour swatch strip of
// the filter popover: which buckets get dots, the texts, what a click
// copies, the late results of a quick switch, and the swatches' looks.
#include "components/ColorPaletteBar.h"
#include "studio/results/ColorSwatchStrip.h"

#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/Pasteboard.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "studio/StudioModelRig.h"
#include "Platform/TempFolder.h"

#include <QEnterEvent>
#include <QImage>
#include <QMimeData>
#include <QApplication>
#include <QFile>
#include <QThreadPool>
#include <QSemaphore>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Drives the palette bar and the swatch strip with events sent straight to the widgets, so neither
// a visible window nor a real pointer is needed. The bar reads its picture on another thread and
// takes the result in through the event loop, which is why its tests spin until loading ends
// before they look at dots. Most of them replace the extractor with a lambda that returns a fixed
// palette, while two read real files. The strip's tests compare the look a swatch aims for with
// the scale it is drawn at, which gets there gradually.
bool spinUntil(const std::function<bool()>& done)
{
    return StudioModelRig::spinUntil(done, 20'000);
}

// Takes the first bucket's name as the dominant colour, so callers list the largest share first.
// An empty list gives monochrome. The name is read before the buckets are moved away.
ColorPalette paletteOf(std::vector<ColorBucket> buckets)
{
    ColorPalette palette;
    palette.dominant = buckets.empty() ? DominantColorName::monochrome : buckets.front().name;
    palette.buckets = std::move(buckets);
    return palette;
}

// A square picture of vertical stripes, one per colour, each as many
// columns wide as given (square, so that its thumbnail keeps every stripe).
QString stripes(const TempFolder& dir, const QString& name, const std::vector<std::pair<QColor, int>>& bands)
{
    // The widths add up to the side of the square: bands of 72 and 24 columns give a picture of 96
    // by 96.
    int width = 0;
    for (const auto& band : bands) width += band.second;
    QImage image(width, width, QImage::Format_ARGB32);
    // Runs on across the bands, so each stripe starts where the one before it ended.
    int x = 0;
    for (const auto& [colour, columns] : bands)
        for (int i = 0; i < columns; ++i, ++x)
            for (int y = 0; y < width; ++y) image.setPixelColor(x, y, colour);
    const QString path = dir.file(name);
    EXPECT_TRUE(image.save(path));
    return path;
}

} // namespace

TEST(ColorPaletteBar, PercentDropsTheFractionInEveryText)
{
    struct Case {
        float ratio;
        int percent;
    };
    // The share is cut, not rounded: 0.427 gives 42.7 and so 42, and 0.999 stays at 99. A tiny
    // share such as 0.004 reads as 0.
    for (const Case& c : std::vector<Case>{{0.427f, 42}, {0.999f, 99}, {0.004f, 0}, {1.0f, 100}, {0.5f, 50}})
        EXPECT_EQ(ColorPaletteBar::percent(c.ratio), c.percent) << c.ratio;

    const ColorBucket amber(DominantColorName::amber, 0.427f, QStringLiteral("#F59E0B"));
    EXPECT_EQ(ColorPaletteBar::hoverText(amber), QStringLiteral("#F59E0B \u00B7 42%"));
    EXPECT_EQ(ColorPaletteBar::dotToolTip(amber), QStringLiteral("Amber / Orange: #F59E0B (42%) \u00B7 Click to copy"));
    const ColorBucket pink(DominantColorName::magenta, 0.999f, QStringLiteral("#EC4899"));
    EXPECT_EQ(ColorPaletteBar::dotToolTip(pink), QStringLiteral("Magenta / Pink: #EC4899 (99%) \u00B7 Click to copy"));
}

TEST(ColorPaletteBar, SevenFamiliesGiveFiveDotsLargestFirst)
{
    // Seven families, largest share first as the extractor gives them.
    ColorPaletteBar::Services services;
    // The shares add up to 1.00. Red at 0.07 and yellow at 0.04 come sixth and seventh, so they
    // are the two left without a dot.
    services.extract = [](const QString&) -> std::optional<ColorPalette> {
        return paletteOf({ColorBucket(DominantColorName::amber, 0.25f), ColorBucket(DominantColorName::blue, 0.21f),
                          ColorBucket(DominantColorName::green, 0.18f), ColorBucket(DominantColorName::cyan, 0.14f),
                          ColorBucket(DominantColorName::purple, 0.11f), ColorBucket(DominantColorName::red, 0.07f),
                          ColorBucket(DominantColorName::yellow, 0.04f)});
    };
    ColorPaletteBar bar(QStringLiteral("/pictures/seven.png"), nullptr, services);
    ASSERT_TRUE(spinUntil([&] { return !bar.isLoading(); }));
    std::vector<DominantColorName> dots;
    for (const ColorBucket& bucket : bar.dotBuckets()) dots.push_back(bucket.name);
    EXPECT_EQ(dots, (std::vector<DominantColorName>{DominantColorName::amber, DominantColorName::blue,
                                                    DominantColorName::green, DominantColorName::cyan,
                                                    DominantColorName::purple}));
    EXPECT_EQ(bar.shown(), ColorPaletteBar::Shown::palette);
}

TEST(ColorPaletteBar, ReadsARealPictureOffTheGuiThread)
{
    TempFolder dir;
    // Three quarters orange, one quarter blue.
    const QString path = stripes(dir, QStringLiteral("two.png"),
                                 {{QColor(0xF5, 0x9E, 0x0B), 72}, {QColor(0x3B, 0x82, 0xF6), 24}});
    // A palette cached by an earlier read could spare the bar its work, and this test wants the
    // picture really read.
    ColorPaletteExtractor::clearCache();
    ColorPaletteBar bar(path);
    // No events have run since the constructor, so the result cannot have reached the bar yet,
    // however fast the read was.
    EXPECT_EQ(bar.shown(), ColorPaletteBar::Shown::placeholder);
    // The placeholder is as tall as the finished palette, so what lies below does not move when
    // the read lands.
    EXPECT_EQ(bar.height(), ColorPaletteBar::stripHeight);
    ASSERT_TRUE(spinUntil([&] { return !bar.isLoading(); }));
    ASSERT_TRUE(bar.palette());
    const auto dots = bar.dotBuckets();
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_EQ(dots[0].name, DominantColorName::amber);
    EXPECT_EQ(dots[1].name, DominantColorName::blue);
    // 72 of 96 columns are orange, which is 0.75.
    EXPECT_EQ(ColorPaletteBar::percent(dots[0].ratio), 75);
    EXPECT_EQ(bar.shown(), ColorPaletteBar::Shown::palette);
    EXPECT_EQ(bar.height(), ColorPaletteBar::stripHeight);
}

TEST(ColorPaletteBar, NothingForAnUnreadableOrClearPicture)
{
    TempFolder dir;
    QImage clear(8, 8, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be filled to be really clear.
    clear.fill(Qt::transparent);
    ASSERT_TRUE(clear.save(dir.file(QStringLiteral("clear.png"))));
    QFile junk(dir.file(QStringLiteral("junk.png")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    // Closing flushes the text to disk before the bar opens the file.
    junk.close();
    // Three ways to have no palette: a picture that loads but has no visible pixel, a file that is
    // not a picture, and a file that was never written. In each case the bar gives up its height.
    for (const QString name : {QStringLiteral("clear.png"), QStringLiteral("junk.png"), QStringLiteral("gone.png")}) {
        ColorPaletteBar bar(dir.file(name));
        ASSERT_TRUE(spinUntil([&] { return !bar.isLoading(); })) << name.toStdString();
        EXPECT_EQ(bar.shown(), ColorPaletteBar::Shown::nothing) << name.toStdString();
        EXPECT_EQ(bar.height(), 0) << name.toStdString();
        EXPECT_TRUE(bar.dotBuckets().empty());
    }
}

TEST(ColorPaletteBar, QuickSwitchNeverShowsTheFirstPicturesPalette)
{
    const ColorPalette first = paletteOf({ColorBucket(DominantColorName::red, 1.0f)});
    const ColorPalette second = paletteOf({ColorBucket(DominantColorName::blue, 1.0f)});
    // The first picture's read is held until the second one has landed.
    auto gate = std::make_shared<QSemaphore>(0);
    ColorPaletteBar::Services services;
    // The gate is shared by pointer because the lambda is copied and may still be running on a
    // worker. The second read needs a thread of its own while the first is parked in acquire().
    services.extract = [gate, first, second](const QString& path) -> std::optional<ColorPalette> {
        if (path == QStringLiteral("/pictures/first.png")) {
            gate->acquire();
            return first;
        }
        return second;
    };
    ColorPaletteBar bar(QStringLiteral("/pictures/first.png"), nullptr, services);
    std::vector<std::optional<ColorPalette>> seen;
    // Notes the palette at every change, so that even a brief showing of the first picture's
    // colours would be caught, not just a wrong final state.
    QObject::connect(&bar, &ColorPaletteBar::shownChanged, [&] { seen.push_back(bar.palette()); });
    bar.setUrl(QStringLiteral("/pictures/second.png"));
    EXPECT_EQ(bar.palette(), std::nullopt) << "cleared at once";
    ASSERT_TRUE(spinUntil([&] { return bar.palette().has_value(); }));
    EXPECT_EQ(bar.palette(), second);
    EXPECT_FALSE(bar.isLoading());

    // Lets the outdated read finish last. Waiting for the pool makes sure its result has been
    // handed over, and processing events then gives the bar the chance to take it in, which it
    // must decline.
    gate->release();
    QThreadPool::globalInstance()->waitForDone(10'000);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.palette(), second);
    // Entries without a palette, from the moment of clearing, also count as different from the
    // first one.
    for (const auto& shown : seen) EXPECT_NE(shown, first);

    // Back and forth ends on the picture shown, still loading until its own
    // read lands: a dropped read leaves the loading state alone.
    auto hold = std::make_shared<QSemaphore>(0);
    // Both paths return the same palette, so it is the loading state and not the colours that
    // tells the two reads apart.
    services.extract = [hold, second](const QString& path) -> std::optional<ColorPalette> {
        if (path == QStringLiteral("/pictures/slow.png")) hold->acquire();
        return second;
    };
    ColorPaletteBar other(QStringLiteral("/pictures/fast.png"), nullptr, services);
    other.setUrl(QStringLiteral("/pictures/slow.png"));
    // The slow read is still parked, so this wait runs into its 200 ms limit. That gives the fast
    // read time to finish, and the events after it deliver a result the bar no longer wants.
    QThreadPool::globalInstance()->waitForDone(200);
    QCoreApplication::processEvents();
    EXPECT_TRUE(other.isLoading());
    EXPECT_EQ(other.shown(), ColorPaletteBar::Shown::placeholder);
    hold->release();
    ASSERT_TRUE(spinUntil([&] { return !other.isLoading(); }));
    EXPECT_EQ(other.palette(), second);
}

TEST(ColorPaletteBar, ClickCopiesTheHexAsWrittenThroughTheSafeClipboard)
{
    ColorPaletteBar::Services services;
    services.extract = [](const QString&) -> std::optional<ColorPalette> {
        return paletteOf({ColorBucket(DominantColorName::amber, 0.6f, QStringLiteral("#F59E0B")),
                          ColorBucket(DominantColorName::blue, 0.4f, QStringLiteral("#12345"))});
    };
    // Declared before the bar, which is given a plain pointer to it, so that it is destroyed after
    // the bar.
    MimePasteboard pasteboard;
    services.pasteboard = &pasteboard;
    ColorPaletteBar bar(QStringLiteral("/pictures/a.png"), nullptr, services);
    ASSERT_TRUE(spinUntil([&] { return bar.palette().has_value(); }));
    // The bar is never shown and no layout sizes it, so it gets its width here before the dots are
    // located.
    bar.resize(300, bar.height());

    struct Case {
        bool shield;
        int dot;
        QString copied;
        bool marked;
    };
    QStringList spoken;
    // The toast manager outlives this test. Tying the connection to a local object ends it on
    // return, before the list that the lambda writes to is gone.
    QObject receiver;
    QObject::connect(&ToastManager::shared(), &ToastManager::announced, &receiver,
                     [&](const QString& message) { spoken << message; });
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    // The shield store is shared too. Its flag is remembered here, after the last ASSERT that
    // could leave the test early, and put back at the end.
    const bool wasTransient = shield.transientClipboard();
    shield.setTransientClipboard(true);
    // With the transient setting on, the shield alone decides whether the copy is marked as
    // sensitive; the text is the same either way. The last case follows a marked one, so it also
    // shows that the marks do not linger.
    for (const Case& c : std::vector<Case>{{false, 0, QStringLiteral("#F59E0B"), false},
                                           {true, 0, QStringLiteral("#F59E0B"), true},
                                           // A hex that is no colour still copies unchanged.
                                           {false, 1, QStringLiteral("#12345"), false}}) {
        shield.setIsActive(c.shield);
        // Through the pointer, as a click on the dot.
        const QPointF centre = bar.dotRect(c.dot).center();
        QMouseEvent press(QEvent::MouseButtonPress, centre, bar.mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&bar, &press);
        // By the time of a release the left button is no longer held, hence no buttons in the
        // state.
        QMouseEvent release(QEvent::MouseButtonRelease, centre, bar.mapToGlobal(centre), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &release);
        EXPECT_EQ(pasteboard.mimeData().text(), c.copied) << c.copied.toStdString();
        EXPECT_EQ(SafeClipboard::containsSensitiveMarkers(pasteboard), c.marked) << c.shield;
        // On an empty list value(-1) gives an empty string, so a missing toast fails the
        // comparison instead of crashing.
        EXPECT_EQ(spoken.value(spoken.size() - 1), "Copied " + c.copied + " to clipboard");
    }
    shield.setIsActive(false);
    shield.setTransientClipboard(wasTransient);
}

TEST(ColorPaletteBar, HoverFollowsThePointerOverTheDots)
{
    ColorPaletteBar::Services services;
    services.extract = [](const QString&) -> std::optional<ColorPalette> {
        std::vector<ColorBucket> six;
        // Takes the first six colours in declaration order, with shares falling from 0.50 to 0.25
        // in steps of 0.05. Index 2 is therefore yellow, as expected below.
        for (int i = 0; i < 6; ++i)
            six.emplace_back(DominantColorNames::allCases()[std::size_t(i)], 0.5f - 0.05f * float(i));
        return paletteOf(six);
    };
    ColorPaletteBar bar(QStringLiteral("/pictures/six.png"), nullptr, services);
    ASSERT_TRUE(spinUntil([&] { return bar.palette().has_value(); }));
    EXPECT_EQ(bar.dotBuckets().size(), 5u) << "a sixth bucket never gets a dot";
    const auto moveTo = [&](QPointF point) {
        QMouseEvent move(QEvent::MouseMove, point, bar.mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &move);
    };
    moveTo(bar.dotRect(2).center());
    ASSERT_TRUE(bar.hoveredBucket());
    EXPECT_EQ(bar.hoveredBucket()->name, DominantColorName::yellow);
    // The hover is still on yellow here, so this also shows that moving off the dots clears it.
    moveTo(bar.dotRect(5).center());  // where a sixth dot would be
    EXPECT_FALSE(bar.hoveredBucket());
    moveTo(bar.dotRect(0).center());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&bar, &leave);
    EXPECT_FALSE(bar.hoveredBucket());
    // A new picture drops the hover with the palette.
    moveTo(bar.dotRect(1).center());
    ASSERT_TRUE(bar.hoveredBucket());
    // Checked without spinning: the hover must go at the switch itself, not when the new palette
    // arrives.
    bar.setUrl(QStringLiteral("/pictures/other.png"));
    EXPECT_FALSE(bar.hoveredBucket());
}

// ---- the swatch strip ----

namespace {

// Sends the event directly, so the swatch reacts without being on screen. The point (2, 2) lies
// within a swatch of 15 by 15.
void enter(QWidget* widget)
{
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(widget, &event);
}

// Also used to reset swatches that were not entered, for which it changes nothing.
void leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

} // namespace

TEST(ColorSwatchStrip, ElevenSwatchesWithTheirWords)
{
    // The dot is 11 across and the gap is 4. A swatch is 15 wide, which leaves 2 around the dot on
    // each side.
    ColorSwatchStrip strip(11, 4);
    QStringList tips;
    QStringList names;
    for (const DominantColorName colour : DominantColorNames::allCases()) {
        ASSERT_NE(strip.swatch(colour), nullptr);
        tips << strip.swatch(colour)->toolTip();
        names << strip.swatch(colour)->accessibleName();
        EXPECT_EQ(strip.swatch(colour)->sizeHint(), QSize(15, 15));
    }
    EXPECT_EQ(tips.size(), 11);
    // The tips use the two-part label, while the accessible names below use a single word: index 7
    // is "Magenta / Pink" in one and "Color Pink" in the other.
    EXPECT_EQ(tips.at(7), QStringLiteral("Filter visual files by Magenta / Pink"));
    EXPECT_EQ(tips.at(1), QStringLiteral("Filter visual files by Amber / Orange"));
    EXPECT_EQ(names, (QStringList{"Color Red", "Color Orange", "Color Yellow", "Color Green", "Color Cyan",
                                  "Color Blue", "Color Purple", "Color Pink", "Color Gray", "Color Dark",
                                  "Color Light"}));
    // In declaration order, left to right, spaced evenly.
    strip.adjustSize();
    EXPECT_LT(strip.dotRect(DominantColorName::red).left(), strip.dotRect(DominantColorName::amber).left());
    // From one dot to the next is a whole swatch plus the gap, so 19.
    EXPECT_DOUBLE_EQ(strip.dotRect(DominantColorName::amber).left() - strip.dotRect(DominantColorName::red).left(),
                     15 + 4);
    EXPECT_EQ(strip.dotRect(DominantColorName::light).size(), QSizeF(11, 11));
}

TEST(ColorSwatchStrip, RingsAndScaleBySelectionAndHover)
{
    ColorSwatchStrip strip(11, 4);
    strip.setSelected(DominantColorName::blue);
    using Look = ColorSwatchStrip::Swatch::Look;
    // The colour is the swatch being looked at, and hovered is the one the pointer enters, which
    // may be another or none.
    struct Case {
        const char* name;
        DominantColorName colour;
        std::optional<DominantColorName> hovered;
        double ringWidth;
        double ringOpacity;
        bool accent;
        double scale;
    };
    // Hover lifts an ordinary ring from 0.16 to 0.45 and the scale to 1.14. Dark stays at 0.28
    // with or without hover and only grows. Selection outranks hover: the ring is wider, opaque
    // and in the accent colour, and the size stays at 1.0.
    const std::vector<Case> cases{
        {"plain", DominantColorName::red, std::nullopt, 0.75, 0.16, false, 1.0},
        {"hovered", DominantColorName::red, DominantColorName::red, 0.75, 0.45, false, 1.14},
        {"neighbour hovered", DominantColorName::red, DominantColorName::green, 0.75, 0.16, false, 1.0},
        {"dark keeps its ring", DominantColorName::dark, std::nullopt, 0.75, 0.28, false, 1.0},
        {"dark hovered", DominantColorName::dark, DominantColorName::dark, 0.75, 0.28, false, 1.14},
        {"light hovered", DominantColorName::light, DominantColorName::light, 0.75, 0.28, false, 1.14},
        {"selected", DominantColorName::blue, std::nullopt, 1.75, 1.0, true, 1.0},
        {"selected and hovered is not scaled", DominantColorName::blue, DominantColorName::blue, 1.75, 1.0, true, 1.0},
    };
    for (const Case& c : cases) {
        // One strip serves all the cases, so the hover of the case before has to be cleared.
        for (const DominantColorName colour : DominantColorNames::allCases()) leave(strip.swatch(colour));
        if (c.hovered) enter(strip.swatch(*c.hovered));
        // This is the look the swatch is heading for and is right straight after the event, so no
        // waiting is needed.
        const Look look = strip.swatch(c.colour)->look();
        EXPECT_EQ(look.ringWidth, c.ringWidth) << c.name;
        EXPECT_EQ(look.ringOpacity, c.ringOpacity) << c.name;
        EXPECT_EQ(look.accentRing, c.accent) << c.name;
        EXPECT_EQ(look.scale, c.scale) << c.name;
        EXPECT_EQ(look.fill, QColor(DominantColorNames::hex(c.colour))) << c.name;
    }
    // The drawn scale eases to the hovered size and back.
    for (const DominantColorName colour : DominantColorNames::allCases()) leave(strip.swatch(colour));
    ColorSwatchStrip::Swatch* red = strip.swatch(DominantColorName::red);
    // Red was hovered in an earlier case and may still be shrinking. Exact comparison works
    // because the easing has to end on the target value itself.
    ASSERT_TRUE(spinUntil([&] { return red->shownScale() == 1.0; }));
    enter(red);
    ASSERT_TRUE(spinUntil([&] { return red->shownScale() == 1.14; }));
    leave(red);
    EXPECT_TRUE(spinUntil([&] { return red->shownScale() == 1.0; }));
}

TEST(ColorSwatchStrip, LeavingKeepsTheNeighboursHoverAndClicksReportEvenTheChosenOne)
{
    ColorSwatchStrip strip(11, 4);
    enter(strip.swatch(DominantColorName::red));
    enter(strip.swatch(DominantColorName::amber));  // the neighbour is entered before red is left
    // A leave may clear the hover only if it comes from the swatch that holds it. Red no longer
    // does, so amber stays.
    leave(strip.swatch(DominantColorName::red));
    EXPECT_EQ(strip.hovered(), DominantColorName::amber);
    leave(strip.swatch(DominantColorName::amber));
    EXPECT_EQ(strip.hovered(), std::nullopt);

    std::vector<DominantColorName> chosen;
    QObject::connect(&strip, &ColorSwatchStrip::colourChosen, [&](DominantColorName colour) { chosen.push_back(colour); });
    strip.setSelected(DominantColorName::cyan);
    // Cyan is already selected, and the click is still reported, which lets the host decide what a
    // second click means.
    strip.swatch(DominantColorName::cyan)->click();
    // The strip reports light but does not select it; the selection changes through setSelected.
    strip.swatch(DominantColorName::light)->click();
    EXPECT_EQ(chosen, (std::vector<DominantColorName>{DominantColorName::cyan, DominantColorName::light}));
    EXPECT_EQ(strip.selected(), DominantColorName::cyan) << "the strip shows what its host says";
}
