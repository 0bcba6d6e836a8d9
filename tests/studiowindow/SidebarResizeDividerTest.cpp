// The resize divider: drags through real mouse events write the bound
// stored width, bounded, in whole points; hover colours and cursor.
#include "StudioWindowRig.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/SidebarResizeDivider.h"
#include "studio/window/StudioShellRules.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

void mouse(QWidget& widget, QEvent::Type type, QPointF global, Qt::MouseButtons buttons)
{
    const QPointF local = widget.mapFromGlobal(global);
    QMouseEvent event(type, local, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// Presses at the strip's centre, moves by `steps` (each an x translation
// from the press) and releases at the last one.
void drag(QWidget& divider, const std::vector<double>& steps)
{
    const QPointF start = QPointF(divider.mapToGlobal(QPoint(4, 20)));
    mouse(divider, QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (double dx : steps) mouse(divider, QEvent::MouseMove, start + QPointF(dx, 0), Qt::LeftButton);
    mouse(divider, QEvent::MouseButtonRelease, start + QPointF(steps.empty() ? 0 : steps.back(), 0), Qt::NoButton);
}

} // namespace

TEST(SidebarResizeDivider, DragsWriteTheStoredWidthWithinItsBounds)
{
    using namespace StudioShellRules;
    struct Case {
        const char* name;
        bool drawer;  // the drawer's divider (inverted), else the sidebar's
        std::optional<double> stored;
        std::vector<double> steps;
        double expected;
    };
    const std::vector<Case> cases = {
        {"drawer 30 to the left", true, std::nullopt, {-10, -30}, 290},
        {"drawer 300 to the left stops at 420", true, std::nullopt, {-100, -300}, 420},
        {"drawer to the right narrows", true, std::nullopt, {15}, 245},
        {"drawer far right stops at 240", true, 300.0, {200}, 240},
        {"sidebar 100 to the left stops at 220", false, std::nullopt, {-40, -100}, 220},
        {"sidebar to the right widens", false, std::nullopt, {50}, 322},
        {"sidebar past 380", false, std::nullopt, {400}, 380},
        {"a stored fraction rounds to whole points", false, 272.4, {11}, 283},
        {"a drag from an out-of-bounds store starts from it", false, 500.0, {-60}, 380},
    };
    for (const Case& c : cases) {
        StudioWindowRig rig;
        const QString key = c.drawer ? rightDrawerWidthKey : sidebarWidthKey;
        const double fallback = c.drawer ? defaultRightDrawerWidth : defaultSidebarWidth;
        if (c.stored) rig.defaults->setDouble(key, *c.stored);
        SidebarResizeDivider divider(SidebarResizeDivider::storedWidth(*rig.defaults, key, fallback),
                                     c.drawer ? minRightDrawerWidth : minSidebarWidth,
                                     c.drawer ? maxRightDrawerWidth : maxSidebarWidth, c.drawer);
        divider.resize(9, 400);
        divider.show();
        drag(divider, c.steps);
        EXPECT_EQ(rig.defaults->doubleValue(key), c.expected) << c.name;
        EXPECT_FALSE(divider.isDragging()) << c.name;
    }
}

TEST(SidebarResizeDivider, TheWidthFollowsThePointerAndIsStoredOnceAtTheEnd)
{
    StudioWindowRig rig;
    const QString key = StudioShellRules::sidebarWidthKey;
    SidebarResizeDivider divider(SidebarResizeDivider::storedWidth(*rig.defaults, key, 272), 220, 380, false);
    divider.resize(9, 400);
    divider.show();
    std::vector<bool> dragging;
    std::vector<double> widths;
    int writes = 0;
    rig.defaults->addObserver([&](const QString& changed) { writes += changed == key; });
    QObject::connect(&divider, &SidebarResizeDivider::draggingChanged, [&](bool value) { dragging.push_back(value); });
    QObject::connect(&divider, &SidebarResizeDivider::widthChanged, [&](double value) { widths.push_back(value); });

    // A press and release without moving is no drag.
    drag(divider, {});
    EXPECT_FALSE(rig.defaults->contains(key));
    EXPECT_TRUE(dragging.empty());

    const QPointF start = QPointF(divider.mapToGlobal(QPoint(4, 20)));
    mouse(divider, QEvent::MouseButtonPress, start, Qt::LeftButton);
    mouse(divider, QEvent::MouseMove, start + QPointF(0, 0.4), Qt::LeftButton);  // under a point: not yet
    EXPECT_FALSE(divider.isDragging());
    mouse(divider, QEvent::MouseMove, start + QPointF(8, 0), Qt::LeftButton);
    EXPECT_TRUE(divider.isDragging());
    EXPECT_EQ(divider.startWidth(), 272);
    EXPECT_EQ(divider.currentWidth(), 280);
    EXPECT_EQ(divider.lineColor(), ComponentPainter::color(SystemColors::accent()));
    mouse(divider, QEvent::MouseMove, start + QPointF(20, 0), Qt::LeftButton);
    EXPECT_EQ(divider.currentWidth(), 292);
    EXPECT_EQ(writes, 0) << "nothing stored while the pointer moves";
    mouse(divider, QEvent::MouseButtonRelease, start + QPointF(20, 0), Qt::NoButton);
    EXPECT_EQ(rig.defaults->doubleValue(key), 292);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(dragging, (std::vector<bool>{true, false}));
    EXPECT_EQ(widths, (std::vector<double>{280, 292, 292}));

    // The next drag starts from the stored width, not from the first one.
    drag(divider, {-12});
    EXPECT_EQ(rig.defaults->doubleValue(key), 280);

    // Hidden in the middle of a drag (the pane closed by a key): the width
    // reached is kept and the divider starts afresh.
    mouse(divider, QEvent::MouseButtonPress, start, Qt::LeftButton);
    mouse(divider, QEvent::MouseMove, start + QPointF(30, 0), Qt::LeftButton);
    divider.hide();
    EXPECT_FALSE(divider.isDragging());
    EXPECT_EQ(rig.defaults->doubleValue(key), 310);
    EXPECT_EQ(divider.lineColor(), ComponentPainter::color(Tokens::toolbarDivider()));
}

TEST(SidebarResizeDivider, HoverTintsTheLineAndShowsTheResizeCursor)
{
    StudioWindowRig rig;
    SidebarResizeDivider divider(SidebarResizeDivider::storedWidth(*rig.defaults, QStringLiteral("w"), 272), 220,
                                 380, false);
    divider.resize(9, 100);
    divider.show();
    EXPECT_EQ(divider.cursor().shape(), Qt::SplitHCursor);
    EXPECT_EQ(divider.width(), 9);
    EXPECT_EQ(divider.lineColor(), ComponentPainter::color(Tokens::toolbarDivider()));
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), divider.mapToGlobal(QPointF(4, 4)));
    QApplication::sendEvent(&divider, &enter);
    EXPECT_TRUE(divider.isHovered());
    EXPECT_EQ(divider.lineColor(), ComponentPainter::color(SystemColors::primary(), 0.2));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&divider, &leave);
    EXPECT_FALSE(divider.isHovered());
    EXPECT_EQ(divider.lineColor(), ComponentPainter::color(Tokens::toolbarDivider()));
}

TEST(SidebarResizeDivider, AStoredValueThatIsNoNumberReadsAsTheDefault)
{
    StudioWindowRig rig;
    rig.defaults->setText(QStringLiteral("w"), QStringLiteral("wide"));
    EXPECT_EQ(SidebarResizeDivider::readStoredWidth(*rig.defaults, QStringLiteral("w"), 272), 272);
    rig.defaults->setInteger(QStringLiteral("w"), 300);
    EXPECT_EQ(SidebarResizeDivider::readStoredWidth(*rig.defaults, QStringLiteral("w"), 272), 300);
}
