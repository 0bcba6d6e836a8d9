// A menu's divider reads in both appearances: the line drawn across the
// separator's row differs clearly from the menu's own fill.
#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// The largest difference of lightness between the separator row's pixels
// and the menu's fill beside it.
int dividerStrength(Appearance appearance) {
    PlatformFlags::shared().setAppearance(appearance);
    ApplicationAppearance::apply(appearance);
    QMenu menu;
    menu.addAction(QStringLiteral("Timeline Window"));
    QAction* divider = menu.addSeparator();
    menu.addAction(QStringLiteral("Clear Recent History"));
    menu.ensurePolished();
    menu.adjustSize();
    const QImage picture = menu.grab().toImage();
    const QRect row = menu.actionGeometry(divider);
    const int fill = picture.pixelColor(row.left() + 1, row.top()).lightness();
    int strongest = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        strongest = std::max(strongest, std::abs(picture.pixelColor(row.center().x(), y).lightness() - fill));
    return strongest;
}

} // namespace

TEST(MenuSeparator, TheDividerReadsInLightAndDark) {
    for (const Appearance appearance : {Appearance::light, Appearance::dark})
        EXPECT_GE(dividerStrength(appearance), 24) << (appearance == Appearance::dark ? "dark" : "light");
    PlatformFlags::shared().setAppearance(Appearance::light);
    ApplicationAppearance::apply(Appearance::light);
}
