// Draws the whole feature guide page on each demo tab, light and dark, the
// way the browsing window's content area shows it; checks that the pictures
// hold drawn content and that the audio demo's green bars are exactly the
// matched window, and, when TALLOWMERE_SHOTS names a folder, writes them
// there (guide-<tab>-<light|dark>.png) for a look by eye.
#include "onboarding/FeatureGuideView.h"

#include "studiowindow/StudioWindowRig.h"

#include "components/ApplicationAppearance.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "onboarding/FeatureGuideDemoPanel.h"
#include "onboarding/FeatureGuideMockupGeometry.h"
#include "studio/window/StudioContentArea.h"

#include "support/TestSupport.h"
#include <QDir>
#include <QImage>
#include <QScrollArea>
#include <QSet>
#include <gtest/gtest.h>

namespace {


bool near(QRgb pixel, const QColor& colour)
{
    return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green()) +
               std::abs(qBlue(pixel) - colour.blue()) < 40;
}

// The columns of the panel picture that hold the green of the matched bars.
QList<int> greenColumns(const QImage& panel, const QColor& green)
{
    QList<int> columns;
    for (int x = 0; x < panel.width(); ++x)
        for (int y = 0; y < panel.height(); ++y)
            if (near(panel.pixel(x, y), green)) {
                columns << x;
                break;
            }
    return columns;
}

} // namespace

TEST(FeatureGuideShots, EveryTabDrawsInBothAppearances)
{
    namespace G = FeatureGuideMockupGeometry;
    StudioWindowRig rig;
    StudioContentArea area(*rig.context);
    area.resize(1000, 900);
    area.show();
    rig.search->browse(StudioNavSection::featureGuide(), true);
    QCoreApplication::processEvents();
    auto* guide = qobject_cast<FeatureGuideView*>(area.currentPage());
    ASSERT_NE(guide, nullptr);
    // Tall enough for the whole page, so one picture shows every section.
    QWidget* content = guide->scrollArea()->widget();
    const int fitted = content->heightForWidth(guide->scrollArea()->viewport()->width());
    const int pageHeight = 52 + (fitted > 0 ? fitted : content->sizeHint().height()) + 2;
    area.resize(1000, pageHeight);
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return guide->height() == pageHeight && !guide->graphicsEffect(); }));

    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        for (const auto& tab : FeatureGuideContent::demoTabs()) {
            const QString name = tab.title.section(QLatin1Char(' '), 0, 0).toLower();
            SCOPED_TRACE(name.toStdString() + " " + look);
            guide->setActiveDemoTab(tab.tab);
            guide->demoPanel()->finishSwitch();
            StudioWindowRig::spinUntil([] { return false; }, 150);  // layout and the page's fade-in settle
            const QImage shot = guide->grab().toImage();
            EXPECT_GE(distinctColours(shot, 60), 60);
            const QImage panel = guide->demoPanel()->grab().toImage();
            EXPECT_EQ(panel.height() / panel.devicePixelRatio(), 220);
            if (tab.tab == VisualDemoTab::audio) {
                // The caption's green dot stands at the leading edge; the bars are centred.
                QList<int> green = greenColumns(panel, ComponentPainter::color(SystemColors::green()));
                green.removeIf([](int x) { return x < G::captionInsetX + 8 + 1; });
                ASSERT_FALSE(green.isEmpty());
                const double width = panel.width() / panel.devicePixelRatio();
                EXPECT_GE(green.first(), int(G::barRect(18, width, 0).left()));
                EXPECT_LE(green.last(), int(G::barRect(28, width, 0).right()) + 1);
                for (int bar = 18; bar <= 28; ++bar)
                    EXPECT_TRUE(green.contains(int(G::barRect(bar, width, 0).center().x()))) << "bar " << bar;
            } else {
                EXPECT_TRUE(greenColumns(panel, ComponentPainter::color(SystemColors::green())).isEmpty());
            }
            if (!outDir.isEmpty()) {
                QDir().mkpath(QString::fromLocal8Bit(outDir));
                shot.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/guide-%1-%2.png").arg(name, look));
            }
        }
    }

    // A narrow page (the window at its narrowest with both panes): the strip
    // under the titles with symbols alone, wrapped texts; a row hovered.
    PlatformFlags::shared().setAppearance(Appearance::light);
    ApplicationAppearance::apply(Appearance::light);
    area.resize(520, pageHeight + 300);
    guide->setActiveDemoTab(VisualDemoTab::video);
    guide->demoPanel()->finishSwitch();
    guide->setHoveredQuery(QStringLiteral("agreement"));
    StudioWindowRig::spinUntil([] { return false; }, 300);
    const QImage narrow = guide->grab().toImage();
    EXPECT_GE(distinctColours(narrow, 60), 60);
    if (!outDir.isEmpty()) narrow.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/guide-narrow-hover-light.png"));

    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
}
