// Pictures the look-alike tests draw: photo-like scenes (and other photos of
// one scene), flat photos, text notes of one template and screenshots of one
// application, and the copies a person makes of a picture (re-encoded,
// resized, cropped by 1 to 5 % or by 2 pixels, turned, mirrored). Used by
// LookAlikeQualityTest and FeaturePrintQualityTest.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QStringList>
#include <QTransform>

#include <algorithm>
#include <vector>

namespace LookAlikeFixtures {

inline void addGrain(QImage& image, QRandomGenerator& random, int amount)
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
inline QImage photoScene(quint32 seed, int subject)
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
inline QImage flatPhoto(int hue)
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
inline QImage note(const QString& title, const QStringList& body)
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
inline QImage screenshot(const QStringList& rows)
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

// A bank's account screen: the same header, menu and card, a balance and an
// account code; two of them differ by one number.
inline QImage bankScreen(const QString& balance, const QString& account)
{
    QImage image(1170, 2532 / 2, QImage::Format_RGB32);
    image.fill(QColor(244, 246, 250));
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, 1170, 160), QColor(0, 84, 164));
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRect(60, 220, 1050, 420), 30, 30);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(56);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(60, 0, 1050, 160), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Northgate Bank"));
    painter.setPen(QColor(90, 90, 90));
    font.setPixelSize(40);
    painter.setFont(font);
    painter.drawText(QPoint(110, 310), QStringLiteral("Current account"));
    painter.drawText(QPoint(110, 590), account);
    painter.setPen(QColor(20, 20, 20));
    font.setPixelSize(96);
    painter.setFont(font);
    painter.drawText(QPoint(110, 460), balance);
    font.setPixelSize(40);
    painter.setFont(font);
    const QStringList menu{QStringLiteral("Payments"), QStringLiteral("Statements"), QStringLiteral("Savings"), QStringLiteral("Help")};
    for (int i = 0; i < menu.size(); ++i) {
        painter.fillRect(QRect(60, 700 + i * 130, 1050, 110), Qt::white);
        painter.drawText(QPoint(110, 770 + i * 130), menu[i]);
    }
    return image;
}

inline QImage cutAround(const QImage& image, double share)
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

// With `mirrored`, a copy mirrored left to right too.
inline std::vector<Copy> copiesOf(const QImage& picture, bool few, bool mirrored = false)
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
    if (mirrored)
        copies.push_back({"mirrored.jpg", picture.mirrored(true, false), 85});
    return copies;
}

} // namespace LookAlikeFixtures
