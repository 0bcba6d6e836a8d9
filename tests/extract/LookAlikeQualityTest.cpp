// How well the look-alike scan's fallback, the hand-made look-alike print,
// agrees with a person, on a table of pictures
// made here: copies of each picture (re-encoded, resized, cropped by 1 to 5 %
// or by 2 pixels, turned a quarter) must join their original's group, and
// pictures that only share a layout (text notes of one template, screenshots
// of one application, photos of one scene, two flat photos) must never share
// a group. Precision and recall are counted over pairs of pictures and printed.
#include "cleanup/DuplicateScanner.h"
#include "extract/PictureFeaturePrinter.h"
#include "Fixtures.h"
#include "LookAlikeFixtures.h"
#include "Platform/PowerState.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <QTransform>
#include <gtest/gtest.h>

#include <map>

using namespace LookAlikeFixtures;

// Builds the pictures, saves them with their copies, runs the scan once and scores the groups pair
// by pair. The eight photos get ten copies each and the seven text pictures five, which makes 8 ×
// 11 + 7 × 6 = 130 files.
TEST(LookAlikeQuality, CopiesJoinTheirOriginalAndPicturesOfOneLayoutStayApart)
{
    TempFolder folder;
    std::vector<Original> originals;
    for (quint32 seed : {11u, 23u, 37u})
        originals.push_back({QStringLiteral("photo%1").arg(seed), photoScene(seed * 7919, -1), false});
    // One seed gives the three pictures the same sky, shapes and grain; only the large subject
    // differs, which makes them the hardest photos to keep apart.
    for (int subject = 0; subject < 3; ++subject)
        originals.push_back({QStringLiteral("harbour%1").arg(subject), photoScene(4242, subject), false});
    // Both have the same faint gradient, so hue and grain are all that tells them apart.
    for (int hue : {30, 200})
        originals.push_back({QStringLiteral("flat%1").arg(hue), flatPhoto(hue), false});
    const std::pair<QString, QStringList> notes[] = {
        {"Meeting agenda", {"Budget review for the spring", "Hiring plans and open roles", "Office move in April"}},
        {"Grocery list", {"Oat milk and fresh bread", "Tomatoes, basil, garlic", "Coffee beans and honey"}},
        {"Your tax refund", {"We sent your refund of 412 pounds", "Allow five working days", "Reference HMRC 2231"}},
        {"Password reset code", {"Your code is 804 117", "It expires in ten minutes", "Ignore it if you did not ask"}},
    };
    // replace() edits in place, so it works on a copy of the title; "Grocery list" becomes
    // note-Grocery-list.
    for (const auto& [title, body] : notes)
        originals.push_back({QStringLiteral("note-") + QString(title).replace(u' ', u'-'), note(title, body), true});
    const QStringList screens[] = {
        {"Rent paid 950.00", "Electricity 61.20", "Salary 2,310.00"},
        {"Quarterly report draft", "Invoices overdue: three", "Exported to spreadsheet"},
        {"Archive of 2023 statements", "Bank of Leith current account", "Closed savings pot"},
    };
    for (int i = 0; i < 3; ++i)
        originals.push_back({QStringLiteral("screen%1").arg(i), screenshot(screens[i]), true});

    std::vector<DuplicateItem> items;
    std::map<std::int64_t, int> originalOf;
    std::map<std::int64_t, QString> nameOf;
    // Saves one picture and records which original it came from. The assertion leaves only this
    // lambda, so a picture that can't be saved fails the test but the rest still run. Ids start at
    // 1 and follow the order of `items`.
    const auto add = [&](const QImage& image, const QString& name, int quality, int original) {
        const QString path = folder.file(name);
        ASSERT_TRUE(Fixtures::savePicture(image, path, quality)) << name.toStdString();
        const std::int64_t id = std::int64_t(items.size()) + 1;
        items.push_back({id, path, QFileInfo(path).size(), 0, image.width(), image.height()});
        originalOf[id] = original;
        nameOf[id] = name;
    };
    for (int i = 0; i < int(originals.size()); ++i) {
        add(originals[i].image, originals[i].name + QStringLiteral(".png"), 90, i);
        // The copy's name carries its extension, which decides the file format, as in
        // photo11-smaller.jpg.
        for (const Copy& copy : copiesOf(originals[i].image, originals[i].textCopies))
            add(copy.image, originals[i].name + u'-' + QLatin1String(copy.name), copy.quality, i);
    }

    PowerState calm([] { return PowerReadings{}; });
    DuplicateScanner::LookAlikeScan scan;
    // `scan` keeps plain pointers to `calm` and `noModel`, so both must live until the search
    // returns.
    scan.power = &calm;
    // The hand-made prints the scan falls back to without the picture model.
    const PictureFeaturePrinter noModel(std::nullopt);
    scan.printer = &noModel;
    const auto groups =
        DuplicateScanner::findPerceptualDuplicates(items, DuplicateScanner::lookAlikeDistanceThreshold, scan);
    // Group numbers start at 1, and a picture that landed in no group has no entry.
    std::map<std::int64_t, std::size_t> groupOf;
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (const auto& member : groups[g].files)
            groupOf[member.id] = g + 1;

    int truePairs = 0, falsePairs = 0, missedPairs = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            const auto a = items[i].id, b = items[j].id;
            const bool same = originalOf[a] == originalOf[b];
            // The count checks matter: two pictures without a group are apart, not together in a
            // shared "none" group, and at() would throw for them.
            const bool grouped = groupOf.count(a) && groupOf.count(b) && groupOf.at(a) == groupOf.at(b);
            // Counting pairs weighs a split by its size: six files of one original divided into
            // groups of four and two give 6 + 1 = 7 pairs found and 8 missed out of 15.
            if (same && grouped) ++truePairs;
            else if (grouped) {
                ++falsePairs;
                ADD_FAILURE() << "grouped " << nameOf[a].toStdString() << " with " << nameOf[b].toStdString();
            } else if (same) {
                ++missedPairs;
                std::cout << "apart: " << nameOf[a].toStdString() << " and " << nameOf[b].toStdString() << '\n';
            }
        }
    // With no pairs to divide by, the ratio counts as perfect instead of dividing by zero.
    const double precision = truePairs + falsePairs ? double(truePairs) / (truePairs + falsePairs) : 1.0;
    const double recall = truePairs + missedPairs ? double(truePairs) / (truePairs + missedPairs) : 1.0;
    std::cout << items.size() << " pictures, " << groups.size() << " groups: precision " << precision << ", recall "
              << recall << " (" << truePairs << " pairs found, " << falsePairs << " wrong, " << missedPairs
              << " missed)\n";
    // One wrong pair fails the test, while a few missed ones are allowed. The table holds 8 × 55 +
    // 7 × 15 = 545 pairs that belong together, so a recall of 0.95 needs 518 of them and tolerates
    // 27 misses.
    EXPECT_EQ(falsePairs, 0);
    EXPECT_GE(recall, 0.95);
}
