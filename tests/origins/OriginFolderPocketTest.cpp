// The origin folder pocket: where its cards stand at rest and spread (every
// count, the blank card), the origin's colours in both appearances, the
// symbol only without previews, the card asking for only three thumbnails
// while it is on screen and fading them in, and the hover spread that reduce
// motion switches off.
#include "studio/canvas/HomeOriginFolderCard.h"
#include "studio/canvas/OriginFolderPocket.h"

#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "studio/StudioModelRig.h"
#include "Platform/TempFolder.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>

namespace {

// The id doubles as the title and the icon is fixed, so the cases of the colour test differ only
// in id and category.
DiscoveredSource made(const char* id, SourceCategory category)
{
    DiscoveredSource source;
    source.id = QString::fromUtf8(id);
    source.title = source.id;
    source.icon = QStringLiteral("globe");
    source.category = category;
    return source;
}

// An ASSERT needs a void function and leaves only this helper. A wrong count therefore stops
// before the loop could read past the end of `expected`, and the caller goes on with its next
// case.
void expectPlacements(const std::vector<OriginFolderPocket::Placement>& got,
                      const std::vector<OriginFolderPocket::Placement>& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(got[i].sideways, expected[i].sideways, 1e-9);
        EXPECT_NEAR(got[i].lift, expected[i].lift, 1e-9);
        EXPECT_NEAR(got[i].turn, expected[i].turn, 1e-9);
    }
}

} // namespace

TEST(OriginFolderPocket, CardsAtRestAndSpread)
{
    using P = OriginFolderPocket::Placement;
    struct Case { int previews; double spread; std::vector<P> expected; };
    // From spread 0 to 1 a card moves out by 15 percent, rises by 6 and turns by a quarter more:
    // the third of three goes from (30, 42, 11) to (34.5, 48, 13.75). No previews, or a negative
    // count, still give one card, the blank one.
    const Case cases[] = {
        {0, 0, {{0, 40, -6}}},
        {0, 1, {{0, 46, -7.5}}},
        {1, 0, {{0, 50, -4}}},
        {2, 0, {{-18, 44, -9}, {18, 50, 7}}},
        {3, 0, {{-30, 40, -12}, {0, 52, 2}, {30, 42, 11}}},
        {3, 1, {{-34.5, 46, -15}, {0, 58, 2.5}, {34.5, 48, 13.75}}},
        {5, 0, {{-30, 40, -12}, {0, 52, 2}, {30, 42, 11}}},  // only the first three
        {-1, 0, {{0, 40, -6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.previews << " previews, spread " << c.spread);
        expectPlacements(OriginFolderPocket::placements(c.previews, c.spread), c.expected);
    }
}

TEST(OriginFolderPocket, ColoursFollowTheOriginInBothAppearances)
{
    struct Case { const char* id; SourceCategory category; std::optional<double> hue; };
    // The hue is a fraction of the colour wheel, so 0.58 is about 209 degrees. The id can outrank
    // the category: "camera" and "editor" are both local yet differ, while "camera" and
    // "screenshots" share a hue across two categories.
    const Case cases[] = {
        {"camera", SourceCategory::local, 0.74},
        {"screenshots", SourceCategory::other, 0.74},
        {"example.org", SourceCategory::web, 0.58},
        {"slack", SourceCategory::messaging, 0.40},
        {"editor", SourceCategory::local, 0.08},
        {"mixed", SourceCategory::other, std::nullopt},
        {"everything", SourceCategory::all, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const DiscoveredSource source = made(c.id, c.category);
        EXPECT_EQ(OriginTint::hue(source), c.hue);
        const OriginTint tint = OriginTint::of(source);
        struct Role { const TokenColor& colour; double dark, light; };
        // Back and front are darker in the dark appearance and paler in the light one. The glyph
        // runs the other way, 0.82 on a front of 0.48 and 0.45 on one of 0.90, so that it stands
        // out in both.
        for (const Role& role : {Role{tint.back, 0.36, 0.80}, Role{tint.front, 0.48, 0.90}, Role{tint.glyph, 0.82, 0.45}}) {
            // The tolerance is a little over one step of an 8-bit channel, 1/255 or about 0.0039,
            // so rounding passes and a different shade does not.
            EXPECT_NEAR(role.colour.dark.valueF(), role.dark, 0.005);
            EXPECT_NEAR(role.colour.light.valueF(), role.light, 0.005);
            EXPECT_EQ(role.colour.dark.alphaF(), 1.0f);
            if (c.hue) {
                EXPECT_NEAR(role.colour.dark.hsvHueF(), *c.hue, 0.005);
                EXPECT_NEAR(role.colour.dark.hsvSaturationF(), 0.34, 0.005);
                EXPECT_NEAR(role.colour.light.hsvSaturationF(), 0.26, 0.005);
            } else {
                // A grey has no hue to compare, so a saturation of exactly zero is the whole check
                // here.
                EXPECT_EQ(role.colour.dark.hsvSaturationF(), 0.0f);  // a grey
                EXPECT_EQ(role.colour.light.hsvSaturationF(), 0.0f);
            }
        }
    }
}

TEST(OriginFolderPocket, TheSymbolShowsOnlyWithoutPreviews)
{
    // The front pocket's middle, where the symbol sits: its colour is the
    // pocket's own unless the symbol is drawn there.
    const DiscoveredSource source = made("example.org", SourceCategory::web);
    // Paints the folder at rest and returns the 17 by 17 pixels around (60, 79), 289 in all. The
    // painter is ended before the image is read.
    const auto middle = [&](int previews) {
        QImage canvas(120, 108, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        OriginFolderPocket::paint(painter, QRectF(0, 0, 120, 108), source, previews, {}, 0);
        painter.end();
        QList<QRgb> seen;
        for (int x = 52; x <= 68; ++x)
            for (int y = 71; y <= 87; ++y) seen << canvas.pixel(x, y);
        return seen;
    };
    const QColor front = ComponentPainter::color(OriginTint::of(source).front);
    // Each channel may be off by 2 of 255 for rounding. One pixel outside that is enough to make
    // the answer false, which is how a thin symbol is noticed.
    const auto onlyFront = [&](const QList<QRgb>& pixels) {
        return std::all_of(pixels.begin(), pixels.end(), [&](QRgb pixel) {
            return std::abs(qRed(pixel) - front.red()) <= 2 && std::abs(qGreen(pixel) - front.green()) <= 2 &&
                   std::abs(qBlue(pixel) - front.blue()) <= 2;
        });
    };
    EXPECT_TRUE(onlyFront(middle(2)));   // blank cards stay above the pocket's top
    EXPECT_FALSE(onlyFront(middle(0)));  // the symbol
}

TEST(OriginFolderPocket, TheCardAsksForThreeThumbnailsAndSpreadsOnHover)
{
    DiscoveredSourceCluster cluster{made("example.org", SourceCategory::web), {}};
    // Four paths go in and three must be kept. The test looks at the count and the spread, so the
    // pictures need not load.
    const QStringList previews{"/nowhere/a.png", "/nowhere/b.png", "/nowhere/c.png", "/nowhere/d.png"};
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        // The flag is shared by the whole process and is set before the card is built, so each
        // pass starts with its own setting.
        PlatformFlags::shared().setReduceMotion(reduce);
        HomeOriginFolderCard card(cluster, 4, 4000, previews, {});
        EXPECT_EQ(card.previewCount(), 3);
        card.resize(card.sizeHint());
        card.show();
        EXPECT_EQ(card.spread(), 0.0);
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        // The event is delivered directly and synchronously, so no real pointer is needed and the
        // hover state can be checked on the next line.
        QCoreApplication::sendEvent(&card, &enter);
        EXPECT_TRUE(card.isHovered());
        if (reduce) {
            EXPECT_EQ(card.spread(), 0.0);  // hovering moves nothing
        } else {
            // The spread is animated, so its end has to be waited for. The comparison is exact:
            // the animation must land on 1.0 and not just near it.
            EXPECT_TRUE(StudioModelRig::spinUntil([&] { return card.spread() == 1.0; }, 60'000));
        }
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&card, &leave);
        EXPECT_FALSE(card.isHovered());
        // With reduced motion the spread never left 0.0, so this holds at once; otherwise it waits
        // for the cards to close again.
        EXPECT_TRUE(StudioModelRig::spinUntil([&] { return card.spread() == 0.0; }, 60'000));
    }
    // Put back for the tests that run later in the same process.
    PlatformFlags::shared().setReduceMotion(false);
}

TEST(OriginFolderPocket, TheCardsThumbnailsArriveAndFadeIn)
{
    TempFolder folder;
    QStringList previews;
    for (const QColor& colour : {QColor(Qt::red), QColor(Qt::blue)}) {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(colour);
        // QColor::name() gives "#ff0000" for red; dropping the first character makes the file
        // "ff0000.png", and blue "0000ff.png".
        previews << folder.file(colour.name().mid(1) + QStringLiteral(".png"));
        ASSERT_TRUE(picture.save(previews.back()));
    }
    DiscoveredSourceCluster cluster{made("example.org", SourceCategory::web), {}};
    HomeOriginFolderCard card(cluster, 2, 2000, previews, {});
    // previewCount() is known from the paths alone, while shownPictureCount() below rises only as
    // pictures arrive.
    EXPECT_EQ(card.previewCount(), 2);
    // Nothing is asked for before the card is on screen.
    QCoreApplication::processEvents();
    // The events were run first so that a load queued by the constructor would have had its chance
    // to start; a zero without that would prove little.
    EXPECT_EQ(card.shownPictureCount(), 0);
    card.resize(card.sizeHint());
    card.show();
    EXPECT_TRUE(StudioModelRig::spinUntil([&] { return card.shownPictureCount() == 2; }, 60'000));
    // Shown again, it keeps what it has.
    card.hide();
    card.show();
    // No events are run between show() and this line, so a card that dropped its pictures and
    // loaded them again would be caught with fewer than two.
    EXPECT_EQ(card.shownPictureCount(), 2);
}
