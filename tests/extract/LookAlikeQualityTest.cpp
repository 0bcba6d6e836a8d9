// How well the look-alike scan agrees with a person, on a table of pictures
// made here: copies of each picture (re-encoded, resized, cropped by 1 to 5 %
// or by 2 pixels, turned a quarter) must join their original's group, and
// pictures that only share a layout (text notes of one template, screenshots
// of one application, photos of one scene, two flat photos) must never share
// a group. Precision and recall are counted over pairs of pictures and printed.
#include "cleanup/DuplicateScanner.h"
#include "Fixtures.h"
#include "Platform/PowerState.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <QTransform>
#include <gtest/gtest.h>

#include <map>

namespace LookAlikeFixtures {

void addGrain(QImage& image, QRandomGenerator& random, int amount)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = random.bounded(2 * amount + 1) - amount;
            const auto c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + grain, 0, 255), std::clamp(qGreen(c) + grain, 0, 255),
                           std::clamp(qBlue(c) + grain, 0, 255));
        }
    }
}

// A photograph-like scene: a gradient sky and shapes of many sizes. With
// `subject`, one more large shape of its own colour at its own place: another
// photo of the same scene.
QImage photoScene(quint32 seed, int subject)
{
    const int width = 900, height = 600;
    QRandomGenerator random(seed);
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, random.bounded(width), height);
    sky.setColorAt(0, QColor::fromHsv(random.bounded(360), 120, 230));
    sky.setColorAt(1, QColor::fromHsv(random.bounded(360), 200, 90));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    for (int shape = 0; shape < 30; ++shape) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), random.bounded(256), random.bounded(256)));
        const int w = 20 + random.bounded(width / 4), h = 20 + random.bounded(height / 4);
        const QRect box(random.bounded(width) - w / 2, random.bounded(height) - h / 2, w, h);
        shape % 2 ? painter.drawEllipse(box) : painter.drawRect(box);
    }
    if (subject >= 0) {
        QRandomGenerator place(quint32(subject) * 7717 + 3);
        painter.setBrush(QColor::fromHsv(place.bounded(360), 220, 200));
        const QRect box(place.bounded(width / 2), place.bounded(height / 2), width / 3, height / 2);
        painter.drawEllipse(box);
        painter.setBrush(QColor::fromHsv(place.bounded(360), 220, 120));
        painter.drawRect(box.adjusted(box.width() / 3, -box.height() / 4, -box.width() / 3, 0));
    }
    painter.end();
    addGrain(image, random, 8);
    return image;
}

// A flat photo: a faint gradient of one hue with grain, as a grey sky or a wall.
QImage flatPhoto(int hue)
{
    QImage image(1200, 800, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient light(0, 0, 300, 800);
    light.setColorAt(0, QColor::fromHsv(hue, 40, 200));
    light.setColorAt(1, QColor::fromHsv(hue, 50, 180));
    painter.fillRect(image.rect(), light);
    painter.end();
    QRandomGenerator random(quint32(hue) + 1);
    addGrain(image, random, 3);
    return image;
}

// A note of one template: a coloured header band, a title and body lines.
QImage note(const QString& title, const QStringList& body)
{
    QImage image(1200, 800, QImage::Format_RGB32);
    image.fill(QColor(250, 248, 240));
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, 1200, 110), QColor(70, 110, 170));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(54);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(60, 0, 1100, 110), Qt::AlignVCenter | Qt::AlignLeft, title);
    font.setPixelSize(40);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 30));
    for (int i = 0; i < body.size(); ++i)
        painter.drawText(QPoint(60, 200 + i * 80), body[i]);
    return image;
}

// A screenshot of one application: title bar, sidebar, toolbar and a list.
QImage screenshot(const QStringList& rows)
{
    QImage image(1280, 800, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, 1280, 40), QColor(60, 60, 60));
    painter.fillRect(QRect(0, 40, 260, 760), QColor(235, 238, 242));
    painter.fillRect(QRect(260, 40, 1020, 60), QColor(245, 245, 245));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPoint(20, 28), QStringLiteral("Ledger"));
    painter.setPen(QColor(40, 40, 40));
    for (int i = 0; i < 6; ++i)
        painter.drawText(QPoint(24, 90 + i * 44), QStringList{"Inbox", "Today", "Accounts", "Reports", "Archive", "Trash"}[i]);
    font.setPixelSize(30);
    painter.setFont(font);
    for (int i = 0; i < rows.size(); ++i)
        painter.drawText(QPoint(300, 170 + i * 60), rows[i]);
    return image;
}

QImage cutAround(const QImage& image, double share)
{
    const int dx = int(image.width() * share), dy = int(image.height() * share);
    return image.copy(dx, dy, image.width() - 2 * dx, image.height() - 2 * dy);
}

struct Original {
    QString name;
    QImage image;
    bool textCopies;  // recognised text: fewer copies, each read once
};

struct Copy {
    const char* name;
    QImage image;
    int quality;
};

std::vector<Copy> copiesOf(const QImage& picture, bool few)
{
    std::vector<Copy> copies{
        {"reencoded.jpg", picture, 40},
        {"smaller.jpg", picture.scaled(picture.size() * 0.5, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 85},
        {"cropped3.jpg", cutAround(picture, 0.03), 85},
        {"edge2px.png", picture.copy(2, 0, picture.width() - 2, picture.height()), 90},
        {"turned.jpg", picture.transformed(QTransform().rotate(90)), 85},
    };
    if (!few) {
        copies.push_back({"larger.png", picture.scaled(picture.size() * 1.5, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 90});
        copies.push_back({"cropped1.jpg", cutAround(picture, 0.01), 85});
        copies.push_back({"cropped5.png", cutAround(picture, 0.05), 90});
        copies.push_back({"side5.jpg", picture.copy(0, 0, int(picture.width() * 0.95), picture.height()), 85});
        copies.push_back({"turned-half.jpg", picture.transformed(QTransform().rotate(180)), 85});
    }
    return copies;
}

} // namespace LookAlikeFixtures

using namespace LookAlikeFixtures;

TEST(LookAlikeQuality, CopiesJoinTheirOriginalAndPicturesOfOneLayoutStayApart)
{
    TempFolder folder;
    std::vector<Original> originals;
    for (quint32 seed : {11u, 23u, 37u})
        originals.push_back({QStringLiteral("photo%1").arg(seed), photoScene(seed * 7919, -1), false});
    for (int subject = 0; subject < 3; ++subject)
        originals.push_back({QStringLiteral("harbour%1").arg(subject), photoScene(4242, subject), false});
    for (int hue : {30, 200})
        originals.push_back({QStringLiteral("flat%1").arg(hue), flatPhoto(hue), false});
    const std::pair<QString, QStringList> notes[] = {
        {"Meeting agenda", {"Budget review for the spring", "Hiring plans and open roles", "Office move in April"}},
        {"Grocery list", {"Oat milk and fresh bread", "Tomatoes, basil, garlic", "Coffee beans and honey"}},
        {"Your tax refund", {"We sent your refund of 412 pounds", "Allow five working days", "Reference HMRC 2231"}},
        {"Password reset code", {"Your code is 804 117", "It expires in ten minutes", "Ignore it if you did not ask"}},
    };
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
        for (const Copy& copy : copiesOf(originals[i].image, originals[i].textCopies))
            add(copy.image, originals[i].name + u'-' + QLatin1String(copy.name), copy.quality, i);
    }

    PowerState calm([] { return PowerReadings{}; });
    DuplicateScanner::LookAlikeScan scan;
    scan.power = &calm;
    const auto groups =
        DuplicateScanner::findPerceptualDuplicates(items, DuplicateScanner::lookAlikeDistanceThreshold, scan);
    std::map<std::int64_t, std::size_t> groupOf;
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (const auto& member : groups[g].files)
            groupOf[member.id] = g + 1;

    int truePairs = 0, falsePairs = 0, missedPairs = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            const auto a = items[i].id, b = items[j].id;
            const bool same = originalOf[a] == originalOf[b];
            const bool grouped = groupOf.count(a) && groupOf.count(b) && groupOf.at(a) == groupOf.at(b);
            if (same && grouped) ++truePairs;
            else if (grouped) {
                ++falsePairs;
                ADD_FAILURE() << "grouped " << nameOf[a].toStdString() << " with " << nameOf[b].toStdString();
            } else if (same) {
                ++missedPairs;
                std::cout << "apart: " << nameOf[a].toStdString() << " and " << nameOf[b].toStdString() << '\n';
            }
        }
    const double precision = truePairs + falsePairs ? double(truePairs) / (truePairs + falsePairs) : 1.0;
    const double recall = truePairs + missedPairs ? double(truePairs) / (truePairs + missedPairs) : 1.0;
    std::cout << items.size() << " pictures, " << groups.size() << " groups: precision " << precision << ", recall "
              << recall << " (" << truePairs << " pairs found, " << falsePairs << " wrong, " << missedPairs
              << " missed)\n";
    EXPECT_EQ(falsePairs, 0);
    EXPECT_GE(recall, 0.95);
}
