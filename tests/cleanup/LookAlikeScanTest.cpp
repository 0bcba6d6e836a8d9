/*
 * Checks how DuplicateScanner groups pictures that look alike and how combine() merges those
 * groups with exact ones. In most tests the pictures are only items with invented paths, and
 * Prints or a lambda hands the scan its prints and texts, so each distance is known to the bit. A
 * scan is set up as a LookAlikeScan with callbacks and borrowed pointers, then passed to
 * findPerceptualDuplicates with the items and a distance limit. The last two tests use a
 * PictureFeaturePrinter instead: one feeds stored prints to a working model, the other breaks the
 * model and compares real image files.
 */
#include "cleanup/DuplicateScanner.h"
#include "extract/PictureFeaturePrinter.h"
#include "worker/ModelFolders.h"
#include "Platform/PowerState.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>
#include <map>

namespace {

// Prints chosen by hand: A, B and C each lie 6 bits (0.094) from A; B and C
// lie 12 bits (0.19) apart. Under 0.14, B and C are alike to A only.
constexpr std::uint64_t printA = 0;
// A distance is the number of differing bits divided by 64. The limit 0.14 used below therefore
// lets 8 bits through (0.125) and stops 9 (0.141).
constexpr std::uint64_t printB = 0x3F;
constexpr std::uint64_t printC = 0x3F00;
constexpr std::uint64_t printD = 0x3F0000000000;  // 6 bits from A, 12 from B and C

// No file exists at these paths, so whatever a test learns about the picture must come from the
// callbacks. Without a pixel width and height the item counts as one of unknown dimensions.
DuplicateItem lookAlikeItem(std::int64_t id, std::int64_t size = 100, std::optional<std::int64_t> pixelWidth = {},
                   std::optional<std::int64_t> pixelHeight = {})
{
    return {id, QStringLiteral("/p/%1.jpg").arg(id), size, 0, pixelWidth, pixelHeight};
}

// Stands in for the print reader: byPath holds the answers, and asked records each request, so a
// test can also prove that no print was wanted.
struct Prints {
    std::map<QString, std::uint64_t> byPath;
    std::vector<QString> asked;
    DuplicateScanner::LookAlikeScan scan(PowerState* power)
    {
        DuplicateScanner::LookAlikeScan scan;
        scan.power = power;
        // The callback holds a pointer to this object, so Prints must outlive the scan it returns.
        // In exchange, later changes to byPath reach a scan that was already made.
        scan.featurePrint = [this](const QString& path) -> std::optional<std::uint64_t> {
            asked.push_back(path);
            const auto found = byPath.find(path);
            if (found == byPath.end())
                return std::nullopt;
            return found->second;
        };
        return scan;
    }
};

// Default readings hold no scan back, so results in the tests that use it depend on the pictures
// alone.
PowerState calm()
{
    return PowerState([] { return PowerReadings{}; });
}

std::vector<std::int64_t> ids(const DuplicateGroup& group)
{
    std::vector<std::int64_t> result;
    for (const auto& member : group.files)
        result.push_back(member.id);
    return result;
}

} // namespace

TEST(LookAlikeScan, GroupsAgainstTheSeedInItemOrder)
{
    auto power = calm();
    struct Case {
        const char* name;
        // The order matters as much as the prints: the first picture not yet in a group becomes
        // the seed, takes in the later ones close to it and gives the group its id.
        std::vector<std::pair<std::int64_t, std::uint64_t>> pictures;  // id, print, in item order
        std::vector<std::vector<std::int64_t>> groups;
        std::vector<QString> groupIds;
    };
    // 1 = A, 2 = B, 3 = C, 4 = D.
    const Case cases[] = {
        {"both close to the seed", {{1, printA}, {2, printB}, {3, printC}}, {{1, 2, 3}}, {"perceptual-1"}},
        {"members are compared with the seed only", {{2, printB}, {1, printA}, {3, printC}}, {{2, 1}}, {"perceptual-2"}},
        {"members far from each other", {{1, printA}, {2, printB}, {4, printD}, {3, printC}}, {{1, 2, 4, 3}}, {"perceptual-1"}},
        {"no pair alike", {{2, printB}, {3, printC}}, {}, {}},
    };
    for (const auto& c : cases) {
        Prints prints;
        std::vector<DuplicateItem> items;
        for (const auto& [id, print] : c.pictures) {
            items.push_back(lookAlikeItem(id));
            prints.byPath[items.back().path] = print;
        }
        const auto groups = DuplicateScanner::findPerceptualDuplicates(items, 0.14f, prints.scan(&power));
        // An assertion rather than an expectation, since the loop below indexes the expected lists
        // by the group number.
        ASSERT_EQ(groups.size(), c.groups.size()) << c.name;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            EXPECT_EQ(ids(groups[g]), c.groups[g]) << c.name;
            EXPECT_EQ(groups[g].id, c.groupIds[g]) << c.name;
            EXPECT_EQ(groups[g].kind, DuplicateGroup::MatchKind::perceptual);
            EXPECT_FALSE(groups[g].chosenKeeperID);
        }
    }
}

TEST(LookAlikeScan, ChainOfNeighboursKeepsTheThirdApart)
{
    // A close to B, B close to C, A not close to C.
    auto power = calm();
    Prints prints;
    std::vector<DuplicateItem> items{lookAlikeItem(1), lookAlikeItem(2), lookAlikeItem(3)};
    // 0 and 0x3F differ in 6 bits, 0x3F and 0xFFF in 6 others, so the two ends are 12 bits
    // (0.1875) apart. With the first picture as seed the third is too far, although its neighbour
    // is in the group.
    prints.byPath = {{items[0].path, 0}, {items[1].path, 0x3F}, {items[2].path, 0xFFF}};
    const auto groups = DuplicateScanner::findPerceptualDuplicates(items, 0.14f, prints.scan(&power));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(ids(groups[0]), (std::vector<std::int64_t>{1, 2}));

    // Seeded by B, both neighbours join.
    const std::vector<DuplicateItem> reordered{items[1], items[0], items[2]};
    const auto fromB = DuplicateScanner::findPerceptualDuplicates(reordered, 0.14f, prints.scan(&power));
    ASSERT_EQ(fromB.size(), 1u);
    EXPECT_EQ(fromB[0].id, QStringLiteral("perceptual-2"));
    EXPECT_EQ(ids(fromB[0]), (std::vector<std::int64_t>{2, 1, 3}));
}

TEST(LookAlikeScan, SimilarityAndMemberOrder)
{
    auto power = calm();
    Prints prints;
    // The seed has fewer pixels than the second member and as many as the third.
    std::vector<DuplicateItem> items{lookAlikeItem(1, 100, 10, 10), lookAlikeItem(2, 50, 20, 20), lookAlikeItem(3, 500, 10, 10), lookAlikeItem(4, 10)};
    prints.byPath = {{items[0].path, 0}, {items[1].path, 0x7}, {items[2].path, 0x3}, {items[3].path, 0x1}};
    const auto groups = DuplicateScanner::findPerceptualDuplicates(items, 0.14f, prints.scan(&power));
    ASSERT_EQ(groups.size(), 1u);
    // The 400 pixels of picture 2 put it before the seed. Pictures 1 and 3 tie at 100 pixels and
    // keep item order, even though 3 is the larger file, and 4 comes last because its dimensions
    // are unknown.
    EXPECT_EQ(ids(groups[0]), (std::vector<std::int64_t>{2, 1, 3, 4}));
    // The closest prints in the group differ in 1 bit, which gives 63/64 = 0.984375; the 3 bits
    // between the seed and picture 2 do not lower it.
    EXPECT_DOUBLE_EQ(groups[0].similarity, double(1.0f - 1.0f / 64.0f));

    prints.byPath[items[3].path] = 0;  // identical to the seed
    const auto identical = DuplicateScanner::findPerceptualDuplicates(items, 0.14f, prints.scan(&power));
    ASSERT_EQ(identical.size(), 1u);
    EXPECT_EQ(identical[0].similarity, 1.0);
}

TEST(LookAlikeScan, LeavesOutPicturesWithoutPrintAndOrdersByReclaimableBytes)
{
    auto power = calm();
    Prints prints;
    std::vector<DuplicateItem> items{lookAlikeItem(1, 10), lookAlikeItem(2, 10), lookAlikeItem(3, 999), lookAlikeItem(5, 400), lookAlikeItem(6, 500)};
    // Picture 3, at index 2, gets no print and so joins nothing, whatever its size. The prints of
    // 1 and 2 differ in 1 bit, as do those of 5 and 6, while the two pairs lie at least 62 bits
    // apart.
    prints.byPath = {{items[0].path, 0}, {items[1].path, 1}, {items[3].path, ~0ull}, {items[4].path, ~1ull}};
    const auto groups = DuplicateScanner::findPerceptualDuplicates(items, 0.14f, prints.scan(&power));
    ASSERT_EQ(groups.size(), 2u);
    // This pair comes later in the items but is listed first: it frees hundreds of bytes whichever
    // file is kept, the other pair only 10.
    EXPECT_EQ(groups[0].id, QStringLiteral("perceptual-5"));  // frees 400 bytes
    EXPECT_EQ(ids(groups[0]), (std::vector<std::int64_t>{5, 6}));
    EXPECT_EQ(groups[1].id, QStringLiteral("perceptual-1"));
}

TEST(LookAlikeScan, ShortListsHotMachinesAndCancellation)
{
    auto power = calm();
    Prints prints;
    EXPECT_TRUE(DuplicateScanner::findPerceptualDuplicates({}, 0.14f, prints.scan(&power)).empty());
    EXPECT_TRUE(DuplicateScanner::findPerceptualDuplicates({lookAlikeItem(1)}, 0.14f, prints.scan(&power)).empty());
    // A list with fewer than two pictures must end before the costly step, so no print may have
    // been requested.
    EXPECT_TRUE(prints.asked.empty());

    std::vector<DuplicateItem> items{lookAlikeItem(1), lookAlikeItem(2)};
    prints.byPath = {{items[0].path, 0}, {items[1].path, 0}};
    // The two pictures have equal prints and would group on a cool machine, so an empty result can
    // only come from the heat.
    for (const auto heat : {ThermalState::serious, ThermalState::critical}) {
        PowerState hot([heat] { return PowerReadings{{}, {}, heat}; });
        EXPECT_TRUE(DuplicateScanner::findPerceptualDuplicates(items, 0.14f, prints.scan(&hot)).empty());
    }
    // Still empty after both hot runs: the heat is checked before the first print is requested.
    EXPECT_TRUE(prints.asked.empty());
    PowerState warm([] { return PowerReadings{{}, {}, ThermalState::fair}; });
    EXPECT_EQ(DuplicateScanner::findPerceptualDuplicates(items, 0.14f, prints.scan(&warm)).size(), 1u);

    std::atomic<bool> cancelled{false};
    auto scan = prints.scan(&power);
    scan.cancelled = &cancelled;
    // Cancels after the first of two pictures. The scan must then return nothing at all, not the
    // groups it could form from what it has.
    scan.progress = [&](std::int64_t done, std::int64_t) {
        if (done == 1)
            cancelled = true;
    };
    EXPECT_TRUE(DuplicateScanner::findPerceptualDuplicates(items, 0.14f, scan).empty());
}

TEST(LookAlikeScan, CombineReplacesCopiesByTheirRepresentative)
{
    // The letters stand for ids 10 to 15 in order, so a group id such as perceptual-11 names X.
    const auto w = lookAlikeItem(10), x = lookAlikeItem(11), y = lookAlikeItem(12), z = lookAlikeItem(13), p = lookAlikeItem(14), q = lookAlikeItem(15);
    const DuplicateGroup exactXY{"exact-aaaaaaaaaaaa", DuplicateGroup::MatchKind::exact, 1.0, {x, y}, {}};
    const DuplicateGroup exactWX{"exact-bbbbbbbbbbbb", DuplicateGroup::MatchKind::exact, 1.0, {w, x}, 10};
    // The look-alike groups arrive with a chosen keeper so that the results below can show it
    // being cleared.
    const DuplicateGroup lookXY{"perceptual-11", DuplicateGroup::MatchKind::perceptual, 0.9, {x, y}, 11};
    const DuplicateGroup lookXZ{"perceptual-11", DuplicateGroup::MatchKind::perceptual, 0.8, {x, z}, 13};
    const DuplicateGroup lookPQ{"perceptual-14", DuplicateGroup::MatchKind::perceptual, 0.95, {p, q}, 15};

    // X and Y are copies: the look-alike group of the two is dropped.
    EXPECT_EQ(DuplicateScanner::combine({exactXY}, {lookXY}), (std::vector<DuplicateGroup>{exactXY}));
    // X belongs to a group whose first member is W: the group becomes W and Z.
    const auto joined = DuplicateScanner::combine({exactWX}, {lookXZ, lookPQ});
    // The exact group comes first with its keeper 10 intact, then the look-alike groups in the
    // order given, 0.8 before 0.95.
    ASSERT_EQ(joined.size(), 3u);
    EXPECT_EQ(joined[0], exactWX);
    // Only the member list changes. The id still names X, who is no longer in the group, and the
    // similarity stays 0.8; the keeper 13 is cleared although Z is still there.
    EXPECT_EQ(joined[1], (DuplicateGroup{"perceptual-11", DuplicateGroup::MatchKind::perceptual, 0.8, {w, z}, {}}));
    EXPECT_EQ(joined[2], (DuplicateGroup{"perceptual-14", DuplicateGroup::MatchKind::perceptual, 0.95, {p, q}, {}}));
    // Empty lists on either side.
    EXPECT_EQ(DuplicateScanner::combine({}, {lookPQ}),
              (std::vector<DuplicateGroup>{{"perceptual-14", DuplicateGroup::MatchKind::perceptual, 0.95, {p, q}, {}}}));
    // Both groups contain X, yet exact groups pass through as they are and are not merged.
    EXPECT_EQ(DuplicateScanner::combine({exactWX, exactXY}, {}), (std::vector<DuplicateGroup>{exactWX, exactXY}));
}

// Pictures with the same print join only when what they read agrees: two
// notes of one template with other words stay apart, a copy that lost a
// word at its edge and one with a word cut short still join, and a picture
// with words never joins one without.
TEST(LookAlikeScan, RecognisedTextsMustAgree)
{
    auto power = calm();
    struct Case {
        const char* name;
        // An unset text means nobody looked, so it has no say. An empty one means the picture was
        // read and has no words, which does count against a picture with words.
        std::optional<QString> first, second;
        bool alike;
    };
    // Numbers are judged more strictly than words: one digit in a balance separates two pictures
    // whose other words all agree, while a number missing from one side is accepted as lost at the
    // edge. Repeats count too. Taken as plain sets, {117} would be contained in {117, 118} and the
    // last case would pass for a lost number.
    const Case cases[] = {
        {"other words, one layout", QStringLiteral("Meeting agenda\nBudget review"), QStringLiteral("Grocery list\nOat milk"), false},
        {"the same words", QStringLiteral("Grocery list\nOat milk and bread"), QStringLiteral("grocery list oat milk AND bread"), true},
        {"a copy lost a word", QStringLiteral("Grocery list\nOat milk and bread"), QStringLiteral("Grocery list\nOat milk"), true},
        {"a word cut at the edge", QStringLiteral("Archive Reports Today"), QStringLiteral("rchive eports Today"), true},
        {"words against none", QStringLiteral("Your tax refund"), QString(), false},
        {"neither reads anything", QString(), QString(), true},
        {"nobody looked", std::nullopt, QStringLiteral("Your tax refund"), true},
        {"one balance differs", QStringLiteral("Northgate Bank\nCurrent account\n£1,204.50\n40-12-77 31804419\nPayments Statements"),
         QStringLiteral("Northgate Bank\nCurrent account\n£1,284.50\n40-12-77 31804419\nPayments Statements"), false},
        {"one account code differs", QStringLiteral("Current account 40-12-77 31804419 balance 310.07"),
         QStringLiteral("Current account 40-12-77 31804479 balance 310.07"), false},
        {"a short number differs", QStringLiteral("Inbox 12 unread from Anna lunch"), QStringLiteral("Inbox 3 unread from Anna lunch"), false},
        {"a copy lost a number at its edge", QStringLiteral("Invoice 4471 due 2026-03-01 total 950.00"),
         QStringLiteral("Invoice 4471 due 2026-03-01 total"), true},
        {"a number read twice in one", QStringLiteral("Code 117 again 117 please"), QStringLiteral("Code 117 again 118 please"), false},
    };
    for (const auto& c : cases) {
        Prints prints;
        const std::vector<DuplicateItem> items{lookAlikeItem(1), lookAlikeItem(2)};
        // Equal prints put the distance at 0, so the texts alone decide each case.
        prints.byPath[items[0].path] = printA;
        prints.byPath[items[1].path] = printA;
        auto scan = prints.scan(&power);
        scan.content = [&](const DuplicateItem& picture) {
            return DuplicateScanner::PictureContent{picture.id == 1 ? c.first : c.second};
        };
        EXPECT_EQ(DuplicateScanner::findPerceptualDuplicates(items, 0.14f, scan).size(), c.alike ? 1u : 0u) << c.name;
    }
}

namespace {

// A feature print of the given learned values (every turn alike) and one
// colour: near prints for near values.
PictureFeaturePrint featurePrintOf(float lean, std::uint8_t grey = 128)
{
    std::vector<float> values(std::size_t(PictureFeaturePrint::turns) * PictureFeaturePrint::turnValues, 0.0f);
    for (int turn = 0; turn < PictureFeaturePrint::turns; ++turn) {
        // The two values squared add up to 1, so each turn has unit length whatever lean is.
        values[std::size_t(turn * PictureFeaturePrint::turnValues)] = std::sqrt(1.0f - lean * lean);
        values[std::size_t(turn * PictureFeaturePrint::turnValues + 1)] = lean;
    }
    return PictureFeaturePrint(std::move(values),
                               PictureFeaturePrint::Colours(std::size_t(PictureFeaturePrint::colourSide * PictureFeaturePrint::colourSide * 3), grey));
}

// The seed alone fixes both hues and the place of the ellipse, so equal seeds give equal pictures.
// Seed 2 draws on hue 94 and seed 5 on hue 235.
QImage drawnPicture(int seed)
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(seed * 47 % 360, 160, 200));
    QPainter painter(&image);
    painter.setBrush(QColor::fromHsv(seed * 91 % 360, 220, 90));
    painter.drawEllipse(QRect(40 + seed * 13 % 120, 30, 120, 150));
    return image;
}

} // namespace

// Prints the index keeps are compared as they are: no file is read for
// them (the paths lead nowhere), and their texts come from the index too.
TEST(LookAlikeScan, ReadsTheIndexsPrintsAndTextsWithoutDecoding)
{
    auto power = calm();
    const TempFolder packs;
    const PictureFeaturePrinter printer(ModelFolders::buildTreeFolder(PictureFeaturePrinter::folderName), packs.file(QStringLiteral("pack.bin")));
    // Stored prints are used only beside a working model, so without one this test has nothing to
    // check and is skipped, not failed.
    if (!printer.available())
        GTEST_SKIP() << printer.error().toStdString() << ": run scripts/fetch-models.sh";
    const std::vector<DuplicateItem> items{lookAlikeItem(1), lookAlikeItem(2), lookAlikeItem(3), lookAlikeItem(4)};
    DuplicateScanner::LookAlikeScan scan;
    scan.power = &power;
    scan.printer = &printer;
    int asked = 0;
    // The index is asked once for the whole list and answers by item id. No featurePrint callback
    // is set, and with no files to read, any group must come from these answers.
    scan.stored = [&](const std::vector<DuplicateItem>& pictures) {
        ++asked;
        EXPECT_EQ(pictures.size(), 4u);
        std::map<std::int64_t, DuplicateScanner::StoredPicture> kept;
        kept[1] = {featurePrintOf(0.0f), QStringLiteral("Balance 310.07")};
        kept[2] = {featurePrintOf(0.1f), QStringLiteral("Balance 310.07")};
        // Its values are closer to picture 1 than those of picture 2 are, so only the differing
        // number in its text can keep it out.
        kept[3] = {featurePrintOf(0.05f), QStringLiteral("Balance 310.97")};
        // The learned values equal those of picture 1 and there is no text to object, which leaves
        // the colour as the only difference.
        kept[4] = {featurePrintOf(0.0f, 40), std::nullopt};  // another colour
        return kept;
    };
    const auto groups = DuplicateScanner::findPerceptualDuplicates(items, DuplicateScanner::featurePrintDistanceThreshold, scan);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(ids(groups[0]), (std::vector<std::int64_t>{1, 2}));
    EXPECT_FALSE(groups[0].chosenKeeperID);
}

// A picture model that can't be read (cut short, or not there) leaves the
// printer unavailable with the reason, and the scan compares the hand-made
// prints of the same files instead: copies still group, and prints the
// index keeps from the model are not mixed in.
TEST(LookAlikeScan, FallsBackToHandMadePrintsWithoutAUsableModel)
{
    const TempFolder folder;
    const QString model = folder.file(QStringLiteral("model"));
    ASSERT_TRUE(QDir().mkpath(model));
    {
        // The inner block closes both files at its end, so their contents are on disk before a
        // printer opens them.
        QFile config(model + QStringLiteral("/config.json"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(R"({"model_type": "dinov2", "hidden_size": 384, "num_attention_heads": 6, "num_hidden_layers": 12,
                         "patch_size": 14, "image_size": 518, "mlp_ratio": 4})");
        QFile weights(model + QStringLiteral("/model.safetensors"));
        ASSERT_TRUE(weights.open(QIODevice::WriteOnly));
        // A safetensors file starts with the length of its header as 8 little-endian bytes, here
        // 64, but only 40 bytes of the header follow. The explicit length 48 is needed because the
        // zero bytes would otherwise end the string early.
        weights.write(QByteArray("\x40\x00\x00\x00\x00\x00\x00\x00{\"embeddings.cls_token\": {\"dtype\": \"F32\"", 48));
    }
    const PictureFeaturePrinter cut(model, folder.file(QStringLiteral("pack.bin")));
    const PictureFeaturePrinter none(std::nullopt);
    // Both kinds of unusable printer must behave alike: they give a reason and return no print,
    // and callers can ask them without checking first.
    for (const PictureFeaturePrinter* printer : {&cut, &none}) {
        EXPECT_FALSE(printer->available());
        EXPECT_FALSE(printer->error().isEmpty());
        EXPECT_FALSE(printer->printOf(drawnPicture(1)));
    }
    EXPECT_TRUE(cut.error().contains(model)) << cut.error().toStdString();

    const QImage picture = drawnPicture(2), other = drawnPicture(5);
    ASSERT_TRUE(picture.save(folder.file(QStringLiteral("a.png"))));
    // Half the width and height and lossy compression make this a copy whose bytes and pixels
    // differ from a.png, so it can match only by its looks.
    ASSERT_TRUE(picture.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(folder.file(QStringLiteral("b.jpg")), nullptr, 85));
    ASSERT_TRUE(other.save(folder.file(QStringLiteral("c.png"))));
    std::vector<DuplicateItem> items;
    // The same dimensions are recorded for all three, although b.jpg is smaller on disk. Equal
    // pixel counts keep the group in item order, as the last check expects.
    for (const char* name : {"a.png", "b.jpg", "c.png"})
        items.push_back({std::int64_t(items.size()) + 1, folder.file(QLatin1String(name)), 100, 0, 320, 240});
    auto power = calm();
    DuplicateScanner::LookAlikeScan scan;
    scan.power = &power;
    scan.printer = &cut;
    // Only the unrelated picture has a stored print from the model. It must be ignored here, since
    // it cannot be measured against the hand-made prints of the other two.
    scan.stored = [](const std::vector<DuplicateItem>&) {
        std::map<std::int64_t, DuplicateScanner::StoredPicture> kept;
        kept[3] = {featurePrintOf(0.0f), std::nullopt};
        return kept;
    };
    scan.content = [](const DuplicateItem&) { return DuplicateScanner::PictureContent{}; };
    const auto groups = DuplicateScanner::findPerceptualDuplicates(items, DuplicateScanner::featurePrintDistanceThreshold, scan);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(ids(groups[0]), (std::vector<std::int64_t>{1, 2}));
}
