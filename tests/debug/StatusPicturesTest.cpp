// The status-icon sheet drawn into a scratch file: its size, the update dot,
// the progress wedge and the greyed paused logo; and the status menu's header.
#include "debug/StatusPictures.h"

#include "appcore/AppModel.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Sum of colour (max - min channel) and of opacity over a cell.
struct CellLook {
    double colour = 0, ink = 0;
};
CellLook look(const QImage& image, int cell) {
    CellLook result;
    for (int y = 0; y < 72; ++y)
        for (int x = cell * 72; x < cell * 72 + 72; ++x) {
            const QColor c = image.pixelColor(x, y);
            result.colour += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
            result.ink += 255 * 3 - (c.red() + c.green() + c.blue());
        }
    return result;
}

TEST(StatusPictures, MenuHeaderIsWrittenAtItsWidth) {
    QTemporaryDir dir;
    AppModel model{AppSettings{}};
    const QString file = dir.filePath("shots/menu.png");
    EXPECT_EQ(StatusPictures::drawMenuHeader(model, file), QStringLiteral("snapshot: menu header \u2192 ") + file);
    const QImage image(file);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 280);
    EXPECT_GT(image.height(), 20);
    // The rounded corners leave the corner pixel clear.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    // A folder that cannot be made: the failure line, no file.
    const QString blocked = dir.filePath("plain");
    QFile(blocked).open(QIODevice::WriteOnly);
    EXPECT_TRUE(StatusPictures::drawMenuHeader(model, blocked + "/menu.png").startsWith("snapshot of menu header failed: "));
}

TEST(StatusPictures, IconSheetShowsEveryState) {
    QTemporaryDir dir;
    const QString file = dir.filePath("shots/icons.png");
    EXPECT_EQ(StatusPictures::drawIcons(file), "icon: " + file);
    const QImage sheet(file);
    ASSERT_EQ(sheet.size(), QSize(504, 72));
    // The update dot, centred 12 pixels from the top right of its cell, in cells 6 and 7 only.
    for (int cell = 0; cell < 7; ++cell) {
        const QColor dot = sheet.pixelColor(cell * 72 + 60, 12);
        const bool red = dot.red() > 180 && dot.green() < 110 && dot.blue() < 110;
        EXPECT_EQ(red, cell >= 5) << "cell " << cell + 1;
    }
    const CellLook plain = look(sheet, 0), empty = look(sheet, 1), part = look(sheet, 2), most = look(sheet, 3),
                   paused = look(sheet, 4);
    EXPECT_GT(plain.ink, 0) << "the logo is drawn";
    // Progress 0 is the dimmed logo alone; the wedge brings the colour back as it grows.
    EXPECT_LT(empty.colour, part.colour);
    EXPECT_LT(part.colour, most.colour);
    EXPECT_LT(most.colour, plain.colour);
    EXPECT_EQ(paused.colour, 0) << "the paused logo is grey";
    EXPECT_GT(paused.ink, 0);

    EXPECT_EQ(StatusPictures::drawIcons(dir.filePath("shots/icons.png/inside.png")),
              "icon: " + dir.filePath("shots/icons.png/inside.png") + " not written");
}

} // namespace
