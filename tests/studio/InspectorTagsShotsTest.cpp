// The inspector's tags section over its quick actions bar as the inspector
// column stacks them, drawn offscreen in light and dark: chips of coloured,
// custom and uncoloured tags with the new-tag field open over a PDF row's six
// buttons; the add menu; and the bar of a picture row in a narrow column.
// Each picture must hold drawn content; when TALLOWMERE_SHOTS names a folder
// they are written there as <scene>-<look>.png for a look by eye.
#include "StudioModelRig.h"

#include "Platform/FileAttributes.h"
#include "components/ApplicationAppearance.h"
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "studio/views/inspector/StudioInspectorQuickActions.h"
#include "studio/views/inspector/StudioInspectorTagsSection.h"
#include "support/TestSupport.h"
#include "tags/FinderTag.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The column's background and the hairline over the bar, as the inspector draws them.
class Column : public QWidget {
public:
    // The attribute lets show() run the normal show and layout steps without putting a window on
    // the desktop, so a later grab() sees real geometry.
    Column() { setAttribute(Qt::WA_DontShowOnScreen); }
    // Distance of the line from the column's top. Zero draws no line, which is how the narrow
    // picture further down leaves it.
    int hairline = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ComponentPainter::color(Tokens::tokenBg()));
        // The rectangle is a QRectF because a height of half a unit would be lost in integer
        // coordinates.
        if (hairline > 0) painter.fillRect(QRectF(0, hairline, width(), 0.5), ComponentPainter::color(SystemColors::separator()));
    }
};

// Returns before touching the disk when the variable is unset or empty, so an ordinary run leaves
// no files behind.
void save(const QImage& shot, const char* scene, const char* look)
{
    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    if (outDir.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(outDir));
    // With scene "inspector-tags" and look "dark" the name becomes inspector-tags-dark.png.
    shot.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/%1-%2.png").arg(QLatin1String(scene), QLatin1String(look)));
}

TEST(InspectorTagsShots, TagsOverTheBar)
{
    StudioModelRig rig;
    // The tags are stored on the file itself, so a temporary folder without user attributes skips
    // the test instead of failing it.
    if (!FileAttributes::acceptsUserAttributes(rig.dir.path())) GTEST_SKIP() << "no user extended attributes here";
    const QString pdf = rig.dir.file(QStringLiteral("Harbor works 2026.pdf"));
    // The unnamed QFile creates an empty file and closes it at the end of the statement. Empty is
    // enough, since the kind is passed to ResultRow::fromFile by hand.
    QFile(pdf).open(QIODevice::WriteOnly);
    const QString photo = rig.dir.file(QStringLiteral("IMG_2041.png"));
    QFile(photo).open(QIODevice::WriteOnly);
    FinderTag::writeTags({{QStringLiteral("Red"), 6}, {QStringLiteral("Clients"), 4}, {QStringLiteral("Gray"), 1},
                          {QStringLiteral("draft"), 0}},
                         pdf);
    // Both passes of the loop read the tags back from the file, so an entry cached before the
    // write must not answer for it.
    FinderTag::invalidateTagCache(pdf);
    StudioInspectorTagsSection::Services known;
    // A fixed list keeps the add menu independent of the machine's own tags. Clients and draft are
    // already on the file, Travel is not.
    known.knownTags = [] {
        return QList<FinderTagItem>{{QStringLiteral("Clients"), 4}, {QStringLiteral("draft"), 0}, {QStringLiteral("Travel"), 2}};
    };
    StudioInspectorQuickActions::Services quiet;
    quiet.canShare = true;

    // Each pass sets the appearance before it builds its widgets, so nothing is carried over from
    // the other look.
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);

        Column column;
        auto* stack = new QVBoxLayout(&column);
        stack->setContentsMargins(0, 16, 0, 0);
        stack->setSpacing(0);
        auto* tags = new StudioInspectorTagsSection(*rig.model, known);
        tags->setContentsMargins(20, 0, 20, 0);
        const ResultRow row = ResultRow::fromFile(pdf, FileKind::pdf);
        tags->setRow(row, false);
        const QList<FileTag> stored = FinderTag::readTags(pdf);
        tags->setTags(std::vector<FileTag>(stored.begin(), stored.end()));
        tags->openNewTagField();
        tags->setNewTagName(QStringLiteral("Invoices"));
        stack->addWidget(tags);
        // The stretch takes the spare height and pushes the bar to the bottom of the 300 high
        // column.
        stack->addStretch(1);
        auto* bar = new StudioInspectorQuickActions(*rig.model, quiet);
        bar->setRow(row, false);
        stack->addWidget(bar);
        column.resize(360, 300);
        column.show();
        // The condition is never true, so this is a plain wait with events running, which lets the
        // layout settle.
        StudioModelRig::spinUntil([] { return false; }, 400);
        // Read after the wait because y() is final only once the layout has run. grab() paints
        // afresh, so the line appears without an update().
        column.hairline = bar->y();
        const QImage shot = column.grab().toImage();
        // A blank column would have a single colour. The check proves that something was drawn,
        // not that it looks right.
        EXPECT_GE(distinctColours(shot, 8), 8) << look;
        save(shot, "inspector-tags", look);

        // The menu gets no parent, so the unique_ptr is its one owner and deletes it at the end of
        // the pass.
        std::unique_ptr<QMenu> menu(tags->makeAddMenu(nullptr));
        menu->setAttribute(Qt::WA_DontShowOnScreen);
        // popup() returns at once, where exec() would block the test until the menu closed.
        menu->popup(QPoint(0, 0));
        StudioModelRig::spinUntil([] { return false; }, 200);
        const QImage menuShot = menu->grab().toImage();
        EXPECT_GE(distinctColours(menuShot, 4), 4) << look;
        save(menuShot, "inspector-tags-menu", look);
        menu->hide();

        Column narrow;
        auto* narrowStack = new QVBoxLayout(&narrow);
        narrowStack->setContentsMargins(0, 0, 0, 0);
        auto* pictureBar = new StudioInspectorQuickActions(*rig.model, quiet);
        pictureBar->setRow(ResultRow::fromFile(photo, FileKind::image), false);
        narrowStack->addWidget(pictureBar);
        // The height is asked for after setRow, so the hint belongs to the picture row's bar.
        narrow.resize(260, pictureBar->sizeHint().height());
        narrow.show();
        StudioModelRig::spinUntil([] { return false; }, 200);
        const QImage narrowShot = narrow.grab().toImage();
        EXPECT_GE(distinctColours(narrowShot, 4), 4) << look;
        save(narrowShot, "inspector-actions-narrow", look);
    }
    // The appearance is shared by the whole process; without this reset later tests would start in
    // the dark look of the last pass.
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
}

} // namespace
