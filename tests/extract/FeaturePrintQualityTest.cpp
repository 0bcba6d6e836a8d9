// How well the look-alike scan with learned feature prints agrees with a
// person, on a table of pictures drawn here in two halves: copies of a
// picture (re-encoded, resized, cropped by 1 to 5 % or 2 pixels, turned,
// mirrored) must join their original's group; pictures that only share a
// layout or a scene (photos of one scene, text notes of one template,
// screenshots of one application with other text, two bank screens that
// differ by one number) must never share one. The threshold is chosen on the
// first half alone (the middle of those at which it reaches the goal) and
// the product's threshold, that choice, must reach the goal on both halves:
// precision .98 or more at recall .95 or more, counted over pairs of
// pictures. The text the index holds for a picture is taken as the text
// drawn on it (recognition has tests of its own).
#include "cleanup/DuplicateScanner.h"
#include "extract/PictureFeaturePrinter.h"
#include "worker/ModelFolders.h"
#include "Fixtures.h"
#include "LookAlikeFixtures.h"
#include "Platform/PowerState.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <map>
#include <thread>

using namespace LookAlikeFixtures;

namespace {

// The build tree's picture model (the tests' environment turns the located one off).
const PictureFeaturePrinter& printer() {
    // Both objects are made on the first call and shared by later ones. The folder comes first
    // because the printer is given a path in it: statics are destroyed in reverse order, so the
    // printer goes before the folder does.
    static const TempFolder packs;
    static const PictureFeaturePrinter instance(ModelFolders::buildTreeFolder(PictureFeaturePrinter::folderName),
                                                packs.file(QStringLiteral("dinov2.bin")));
    return instance;
}

struct Picture {
    DuplicateItem item;
    QString name;
    // Position in the list given to picturesOf(), and the true answer for the scoring. Both halves
    // count from 0, so two pictures can be compared only within one half.
    int original = 0;
    QString text;
    std::optional<PictureFeaturePrint> print;
};

struct Original {
    QString name;
    QImage image;
    QString text;  // empty: a photo, copied more ways
};

// Counts are pairs of pictures, not pictures or groups. For A1, A2, A3 of one original and B1 of
// another, a group of A1, A2 and B1 gives one pair found, two wrong and two missed: precision 1/3,
// recall 1/3.
struct Score {
    // The 1.0 stands when there is nothing to divide by: a scan that groups nothing has precision
    // 1 but recall 0, so recall is what keeps a tiny threshold from reaching the goal.
    double precision = 1.0, recall = 1.0;
    int found = 0, wrong = 0, missed = 0;
};

// Pairs grouped together by the scan at `threshold` against pairs of one original.
Score scoreOf(const std::vector<Picture>& pictures, float threshold, bool report) {
    std::vector<DuplicateItem> items;
    std::map<std::int64_t, const Picture*> byId;
    for (const Picture& picture : pictures) {
        items.push_back(picture.item);
        byId[picture.item.id] = &picture;
    }
    // Default readings take the place of this machine's own. The scan is given a pointer, so this
    // object has to outlive the call.
    PowerState calm([] { return PowerReadings{}; });
    DuplicateScanner::LookAlikeScan scan;
    scan.power = &calm;
    scan.printer = &printer();
    // Answers from prints made beforehand, so one set of prints serves each threshold tried. at()
    // throws if the scan asks for an id that was not in items.
    scan.stored = [&](const std::vector<DuplicateItem>& asked) {
        std::map<std::int64_t, DuplicateScanner::StoredPicture> stored;
        for (const DuplicateItem& item : asked) stored[item.id] = {byId.at(item.id)->print, byId.at(item.id)->text};
        return stored;
    };
    const auto groups = DuplicateScanner::findPerceptualDuplicates(items, threshold, scan);
    // A picture outside the groups has no entry here. The count() checks below treat it as apart
    // from the others; at() alone would throw for it.
    std::map<std::int64_t, std::size_t> groupOf;
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (const auto& member : groups[g].files) groupOf[member.id] = g + 1;
    Score score;
    // Each unordered pair is visited once. A pair from two originals that stays apart adds to no
    // count, so easy negatives can't raise the precision.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j) {
            const Picture &a = pictures[i], &b = pictures[j];
            const bool same = a.original == b.original;
            const bool grouped = groupOf.count(a.item.id) && groupOf.count(b.item.id) && groupOf.at(a.item.id) == groupOf.at(b.item.id);
            if (same && grouped) {
                ++score.found;
            } else if (grouped) {
                // A wrong merge weighs by the product of the sizes: joining two complete groups of
                // 10 gives 100 wrong pairs against 90 found, a precision of .47.
                ++score.wrong;
                if (report) std::cout << "  grouped " << a.name.toStdString() << " with " << b.name.toStdString() << '\n';
            } else if (same) {
                ++score.missed;
                if (report) std::cout << "  apart: " << a.name.toStdString() << " and " << b.name.toStdString() << '\n';
            }
        }
    if (score.found + score.wrong) score.precision = double(score.found) / (score.found + score.wrong);
    if (score.found + score.missed) score.recall = double(score.found) / (score.found + score.missed);
    return score;
}

// An entry's position becomes Picture::original. The harbour entries share their first argument
// and the bank entries differ in one digit of the amount, yet each counts as an original of its
// own. The text is written out beside the drawing, so a change to one has to be made in the other,
// or the scan is given text the picture does not show.
std::vector<Original> firstHalf() {
    return {
        {QStringLiteral("photo11"), photoScene(11 * 7919, -1), {}},
        {QStringLiteral("photo23"), photoScene(23 * 7919, -1), {}},
        {QStringLiteral("harbour0"), photoScene(4242, 0), {}},
        {QStringLiteral("harbour1"), photoScene(4242, 1), {}},
        {QStringLiteral("flat30"), flatPhoto(30), {}},
        {QStringLiteral("note-agenda"), note(QStringLiteral("Meeting agenda"), {"Budget review for the spring", "Hiring plans and open roles", "Office move in April"}),
         QStringLiteral("Meeting agenda\nBudget review for the spring\nHiring plans and open roles\nOffice move in April")},
        {QStringLiteral("note-refund"), note(QStringLiteral("Your tax refund"), {"We sent your refund of 412 pounds", "Allow five working days", "Reference HMRC 2231"}),
         QStringLiteral("Your tax refund\nWe sent your refund of 412 pounds\nAllow five working days\nReference HMRC 2231")},
        {QStringLiteral("screen-inbox"), screenshot({"Inbox: 12 unread", "From Anna: lunch on Friday?", "Invoice 4471 attached"}),
         QStringLiteral("Ledger Inbox Today Accounts Reports Archive Trash\nInbox: 12 unread\nFrom Anna: lunch on Friday?\nInvoice 4471 attached")},
        {QStringLiteral("screen-rent"), screenshot({"Rent paid 950.00", "Electricity 61.20", "Salary 2,310.00"}),
         QStringLiteral("Ledger Inbox Today Accounts Reports Archive Trash\nRent paid 950.00\nElectricity 61.20\nSalary 2,310.00")},
        {QStringLiteral("bank-1204"), bankScreen(QStringLiteral("£1,204.50"), QStringLiteral("40-12-77 31804419")),
         QStringLiteral("Northgate Bank\nCurrent account\n£1,204.50\n40-12-77 31804419\nPayments Statements Savings Help")},
        {QStringLiteral("bank-1284"), bankScreen(QStringLiteral("£1,284.50"), QStringLiteral("40-12-77 31804419")),
         QStringLiteral("Northgate Bank\nCurrent account\n£1,284.50\n40-12-77 31804419\nPayments Statements Savings Help")},
    };
}

// These take no part in choosing the threshold. Here the two bank entries share the amount and
// differ in one digit of the account, 4419 against 4479.
std::vector<Original> secondHalf() {
    return {
        {QStringLiteral("photo37"), photoScene(37 * 7919, -1), {}},
        {QStringLiteral("photo51"), photoScene(51 * 7919, -1), {}},
        {QStringLiteral("street0"), photoScene(5151, 0), {}},
        {QStringLiteral("street2"), photoScene(5151, 2), {}},
        {QStringLiteral("flat200"), flatPhoto(200), {}},
        {QStringLiteral("note-groceries"), note(QStringLiteral("Grocery list"), {"Oat milk and fresh bread", "Tomatoes, basil, garlic", "Coffee beans and honey"}),
         QStringLiteral("Grocery list\nOat milk and fresh bread\nTomatoes, basil, garlic\nCoffee beans and honey")},
        {QStringLiteral("note-code"), note(QStringLiteral("Password reset code"), {"Your code is 804 117", "It expires in ten minutes", "Ignore it if you did not ask"}),
         QStringLiteral("Password reset code\nYour code is 804 117\nIt expires in ten minutes\nIgnore it if you did not ask")},
        {QStringLiteral("screen-inbox2"), screenshot({"Inbox: 3 unread", "From Tom: the keys are with Sam", "Newsletter for March"}),
         QStringLiteral("Ledger Inbox Today Accounts Reports Archive Trash\nInbox: 3 unread\nFrom Tom: the keys are with Sam\nNewsletter for March")},
        {QStringLiteral("screen-report"), screenshot({"Quarterly report draft", "Invoices overdue: three", "Exported to spreadsheet"}),
         QStringLiteral("Ledger Inbox Today Accounts Reports Archive Trash\nQuarterly report draft\nInvoices overdue: three\nExported to spreadsheet")},
        {QStringLiteral("bank-a"), bankScreen(QStringLiteral("£310.07"), QStringLiteral("40-12-77 31804419")),
         QStringLiteral("Northgate Bank\nCurrent account\n£310.07\n40-12-77 31804419\nPayments Statements Savings Help")},
        {QStringLiteral("bank-b"), bankScreen(QStringLiteral("£310.07"), QStringLiteral("40-12-77 31804479")),
         QStringLiteral("Northgate Bank\nCurrent account\n£310.07\n40-12-77 31804479\nPayments Statements Savings Help")},
    };
}

// The originals and their copies saved in `folder`, with their prints made
// on every core (ids from `firstId`).
std::vector<Picture> picturesOf(const std::vector<Original>& originals, const TempFolder& folder, std::int64_t firstId) {
    std::vector<Picture> pictures;
    std::vector<QImage> images;
    // The picture is saved first because its item takes the size from the file. The id uses the
    // count before push_back, so ids run on from firstId without gaps; starting at 1 and 10001,
    // the halves stay distinct up to 10,000 pictures in the first.
    const auto add = [&](const QImage& image, const QString& name, int quality, int original) {
        const QString path = folder.file(name);
        EXPECT_TRUE(Fixtures::savePicture(image, path, quality)) << name.toStdString();
        Picture picture;
        picture.item = {firstId + std::int64_t(pictures.size()), path, QFileInfo(path).size(), 0, image.width(), image.height()};
        picture.name = name;
        picture.original = original;
        picture.text = originals[size_t(original)].text;
        pictures.push_back(std::move(picture));
    };
    for (int i = 0; i < int(originals.size()); ++i) {
        const Original& original = originals[size_t(i)];
        // Decides both flags of copiesOf(), which are opposite: a photo passes false and true, a
        // drawing with text true and false.
        const bool photo = original.text.isEmpty();
        add(original.image, original.name + QStringLiteral(".png"), 90, i);
        for (const Copy& copy : copiesOf(original.image, !photo, photo))
            add(copy.image, original.name + u'-' + QLatin1String(copy.name), copy.quality, i);
    }
    // next++ gives each index to one thread, which writes only that picture's print. The vector no
    // longer grows, so its elements stay in place and need no lock.
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    // hardware_concurrency() may return 0; max makes that two threads.
    for (unsigned t = 0; t < std::max(2u, std::thread::hardware_concurrency()); ++t)
        threads.emplace_back([&] {
            for (size_t i = next++; i < pictures.size(); i = next++)
                pictures[i].print = printer().printOfFile(pictures[i].item.path);
        });
    // The threads refer to locals of this function, so they have to be joined before it reads the
    // prints or returns.
    for (std::thread& thread : threads) thread.join();
    for (const Picture& picture : pictures) EXPECT_TRUE(picture.print) << picture.name.toStdString();
    return pictures;
}

} // namespace

TEST(FeaturePrintQuality, ThresholdChosenOnOneHalfHoldsOnTheOther) {
    // Comes before any picture is drawn: without the model there is nothing to measure, and the
    // test is skipped rather than failed.
    if (!printer().available()) GTEST_SKIP() << printer().error().toStdString() << ": run scripts/fetch-models.sh";
    TempFolder folder;
    const std::vector<Picture> first = picturesOf(firstHalf(), folder, 1);
    const std::vector<Picture> second = picturesOf(secondHalf(), folder, 10001);

    // The distances of every pair of one original and of two, for the choice.
    std::vector<float> sameDistances, otherDistances;
    // These distances go only into the printed summary. The choice below runs the scan itself,
    // which is also given the pictures' text, so other pictures may lie closer than the chosen
    // threshold.
    for (size_t i = 0; i < first.size(); ++i)
        for (size_t j = i + 1; j < first.size(); ++j)
            if (first[i].print && first[j].print)
                (first[i].original == first[j].original ? sameDistances : otherDistances)
                    .push_back(PictureFeaturePrint::distance(*first[i].print, *first[j].print));
    std::sort(sameDistances.begin(), sameDistances.end());
    std::sort(otherDistances.begin(), otherDistances.end());
    std::cout << "first half: copies' distances " << sameDistances.front() << " to " << sameDistances.back()
              << ", other pictures' from " << otherDistances.front() << " (the closest told apart by their text)\n";

    // The middle of the thresholds at which the first half reaches the goal.
    float lowest = 0.0f, highest = 0.0f;
    // Up to 60 scans of the first half, in steps of .005. lowest doubles as the mark for nothing
    // found yet, which works because the loop starts above 0.
    for (float threshold = 0.005f; threshold <= 0.3f; threshold += 0.005f) {
        const Score score = scoreOf(first, threshold, false);
        if (score.precision >= 0.98 && score.recall >= 0.95) {
            if (lowest == 0.0f) lowest = threshold;
            // Ends up as the last threshold that passes. If those from .05 to .11 do, the choice
            // is .08, as far as it can be from both ends.
            highest = threshold;
        }
    }
    ASSERT_GT(lowest, 0.0f) << "no threshold reaches the goal on the first half";
    const float chosen = (lowest + highest) / 2;
    const Score firstAtChosen = scoreOf(first, chosen, false), secondAtChosen = scoreOf(second, chosen, false);
    std::cout << "first half reaches the goal from " << lowest << " to " << highest << "; chosen " << chosen << ": first half precision "
              << firstAtChosen.precision << ", recall " << firstAtChosen.recall << "; second half precision " << secondAtChosen.precision
              << ", recall " << secondAtChosen.recall << '\n';

    // The checks rest on the product's constant. The value chosen above is only printed, so a
    // difference between the two shows in the output and not as a failure.
    const float product = DuplicateScanner::featurePrintDistanceThreshold;
    for (const auto& [name, pictures] : {std::pair{"first", &first}, std::pair{"second", &second}}) {
        std::cout << name << " half at the product's threshold " << product << ":\n";
        const Score score = scoreOf(*pictures, product, true);
        std::cout << "  " << pictures->size() << " pictures: precision " << score.precision << ", recall " << score.recall << " ("
                  << score.found << " pairs found, " << score.wrong << " wrong, " << score.missed << " missed)\n";
        // At least 49 of 50 grouped pairs must be right, and 19 of 20 pairs of one original must
        // be found.
        EXPECT_GE(score.precision, 0.98) << name;
        EXPECT_GE(score.recall, 0.95) << name;
    }
}
