// Photographs the result card in a card grid, light and dark, over a folder
// made by the test (pictures, a clear PNG, a two-page PDF, code, a text file,
// audio, a folder, an application entry): the studio cards, the file-manager
// icons, the shield's blurred and masked cards, and an audio feed with one
// take playing. Checks each picture holds drawn content and, when
// TALLOWMERE_SHOTS names a folder, writes card-<state>-<look>.png there.
#include "studio/canvas/CardGridView.h"
#include "playback/FakePlaybackBackend.h"
#include "playback/PreviewPlayback.h"
#include "prefs/PrivacyShieldStore.h"
#include "studiowindow/StudioWindowRig.h"

#include "canvas/CanvasPageShots.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>


namespace {

// Puts a CardGridView on a rigged studio window, feeds it result rows backed by real files in a
// temporary folder, and captures it through shootCanvasPage. Each test builds its rows first,
// shows them, and only then selects cards or moves the pointer, because cards are located by row
// id in a grid that already holds them. Pictures load while the event loop runs, so the tests that
// show them spin it before the capture. The privacy shield and the preview player are shared
// objects, so the tests that use them switch the shield off or stop the player before they end.
void writePicture(const QString& path, int hue, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, size.width(), size.height());
    fill.setColorAt(0, QColor::fromHsv(hue, 140, 235));
    // The modulo keeps the second hue in the 0 to 359 range that fromHsv documents: 300 ends at
    // 350, while 330 would wrap round to 20.
    fill.setColorAt(1, QColor::fromHsv((hue + 50) % 360, 200, 110));
    painter.fillRect(image.rect(), fill);
    painter.setBrush(QColor(255, 255, 255, 160));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(size.width() * 0.65, size.height() * 0.4), size.height() * 0.2, size.height() * 0.2);
    // Painting ends before the save, so the file gets the finished pixels and no painter is still
    // active on the image.
    painter.end();
    image.save(path);
}

// The painter is declared after the writer and so is destroyed first. Ending the paint job is what
// completes the PDF, so the file is whole only once this function has returned.
void writePdf(const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A5));
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPointSize(18);
    painter.setFont(font);
    // Coordinates are device units. At the writer's default 1200 dpi, 300 units are a quarter of
    // an inch and the text box is 2.5 inches wide.
    painter.drawText(QRect(300, 300, 3000, 600), QStringLiteral("Quarterly budget"));
    writer.newPage();
    painter.drawText(QRect(300, 300, 3000, 600), QStringLiteral("Second page"));
}

// Writes each file into dir before making its row. The order is part of the contract: the tests
// pick rows by index, 0 for the harbour picture, 1 for the screenshot and 4 for the PDF, so new
// rows belong at the end.
std::vector<ResultRow> mixedRows(const QString& dir)
{
    std::vector<ResultRow> rows;
    // Returns a reference into the vector, which the next call may invalidate by reallocating.
    // Each caller therefore finishes editing its row before adding another.
    const auto add = [&](const QString& name, FileKind kind, bool folder = false) -> ResultRow& {
        ResultRow row = ResultRow::fromFile(dir + u'/' + name, kind, std::nullopt, std::nullopt, std::nullopt, folder);
        rows.push_back(row);
        return rows.back();
    };
    writePicture(dir + QStringLiteral("/Harbour at dusk.png"), 20, {640, 420});
    ResultRow& harbour = add(QStringLiteral("Harbour at dusk.png"), FileKind::image);
    harbour.info.insert(QStringLiteral("width"), QStringLiteral("640"));
    harbour.info.insert(QStringLiteral("height"), QStringLiteral("420"));
    // prepend applies to the file name alone, before it is joined to dir, so the path still gets
    // its slash between folder and name.
    writePicture(dir + QStringLiteral("Screenshot 2026-03-02 at 09.41.png").prepend(u'/'), 200, {900, 560});
    ResultRow& shot = add(QStringLiteral("Screenshot 2026-03-02 at 09.41.png"), FileKind::screenshot);
    shot.segment = SegmentKind::ocr;
    writePicture(dir + QStringLiteral("/Tall poster.png"), 300, {300, 620});
    add(QStringLiteral("Tall poster.png"), FileKind::image);
    QImage clear(200, 200, QImage::Format_ARGB32);
    // A QImage made from a size starts with undefined pixels, so the fill is what makes the
    // picture fully transparent. ARGB32 carries that alpha into the PNG.
    clear.fill(Qt::transparent);
    clear.save(dir + QStringLiteral("/Empty layer.png"));
    add(QStringLiteral("Empty layer.png"), FileKind::image);
    writePdf(dir + QStringLiteral("/Budget 2026.pdf"));
    add(QStringLiteral("Budget 2026.pdf"), FileKind::pdf).info.insert(QStringLiteral("pages"), QStringLiteral("2"));
    QFile code(dir + QStringLiteral("/parser.py"));
    if (code.open(QIODevice::WriteOnly))
        code.write("def parse(line):\n    name, _, value = line.partition('=')\n    return name.strip(), value\n");
    code.close();
    ResultRow& py = add(QStringLiteral("parser.py"), FileKind::code);
    py.segment = SegmentKind::lines;
    py.loc = 1;
    py.locEnd = 3;
    py.info.insert(QStringLiteral("lines"), QStringLiteral("3"));
    QFile notes(dir + QStringLiteral("/notes.txt"));
    if (notes.open(QIODevice::WriteOnly)) notes.write("Call the printer about the toner.\nBook the room for Friday.\n");
    notes.close();
    add(QStringLiteral("notes.txt"), FileKind::doc);
    writeToneWav(dir + QStringLiteral("/Interview take 3.wav"), 330, 2.5);
    // 754 seconds is 12:34 (12 × 60 + 34). The value is set by hand, not measured from the tone
    // just written.
    add(QStringLiteral("Interview take 3.wav"), FileKind::audio).info.insert(QStringLiteral("duration"), QStringLiteral("754"));
    QDir(dir).mkdir(QStringLiteral("Holiday photos"));
    // The kind stays doc; the folder flag is what makes this row a folder.
    ResultRow& holiday = add(QStringLiteral("Holiday photos"), FileKind::doc, true);
    holiday.info.insert(QStringLiteral("items"), QStringLiteral("12"));
    QFile entry(dir + QStringLiteral("/Text Editor.desktop"));
    if (entry.open(QIODevice::WriteOnly))
        entry.write("[Desktop Entry]\nType=Application\nName=Text Editor\nExec=true\nIcon=accessories-text-editor\n");
    entry.close();
    add(QStringLiteral("Text Editor.desktop"), FileKind::doc).info.insert(QStringLiteral("isApp"), QStringLiteral("true"));
    return rows;
}

// Members are destroyed in reverse order, so the grid goes before the folder holding its files and
// before the rig whose context it was built from. Keep rig and files declared above grid.
struct Shot {
    StudioWindowRig rig;
    TempFolder files;
    std::unique_ptr<CardGridView> grid;
    std::vector<ResultRow> rows;

    Shot(bool studio, double cardSize)
    {
        // Style and card size are set before the grid is constructed, so it is built with them
        // already in place.
        rig.defaults->setText(QStringLiteral("gridCardStyle"), studio ? QStringLiteral("studio") : QStringLiteral("finder"));
        rig.search->setGridCardSize(cardSize);
        grid = std::make_unique<CardGridView>(*rig.context);
        grid->resize(980, 640);
    }
    // Keeps the rows in the fixture as well as handing them to the grid, so a test can select a
    // card or look up its rectangle by index after moving its own list in.
    void show(std::vector<ResultRow> shown)
    {
        rows = std::move(shown);
        grid->setRows(rows);
        grid->show();
    }
};

} // namespace

TEST(GridCellShots, StudioCardsAndFileManagerIcons)
{
    for (bool studio : {true, false}) {
        Shot shot(studio, 170);
        shot.show(mixedRows(shot.files.path()));
        shot.rig.search->select(shot.rows[0]);
        shot.rig.search->select(shot.rows[4], Qt::ControlModifier);
        // The condition is never true, so this runs the event loop for the whole 1,500 ms instead
        // of stopping at a signal that the pictures are ready.
        StudioWindowRig::spinUntil([] { return false; }, 1'500);  // stills arrive
        shootCanvasPage(*shot.grid, studio ? QStringLiteral("card-studio") : QStringLiteral("card-finder"), [&] {
            shot.grid->viewport()->update();
        }, 60);
    }
}

TEST(GridCellShots, ShieldBlursAndMasks)
{
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    // Both switches are read before they are changed and put back after the capture, since the
    // store is shared and the values would otherwise carry over into later tests.
    const bool strict = shield.strictThumbnailCloaking();
    const bool hidden = shield.hideVisualSearchPreviews();
    shield.setIsActive(true);
    shield.setBlurThumbnails(true);
    shield.setMaskTitles(true);
    shield.setMaskPaths(true);
    // A selected picture clears only without strict cloaking and with
    // visual previews shown.
    shield.setStrictThumbnailCloaking(false);
    shield.setHideVisualSearchPreviews(false);
    Shot shot(true, 170);
    shot.show(mixedRows(shot.files.path()));
    shot.rig.search->select(shot.rows[1]);
    // The pointer rests on the PDF: its folder shows masked.
    const QPointF over = shot.grid->cardRect(shot.rows[4].id).center();
    // Sending the move straight to the viewport makes the hover independent of the real pointer.
    // The event carries the point twice, in viewport coordinates and as the matching screen
    // position.
    QMouseEvent move(QEvent::MouseMove, over, shot.grid->viewport()->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(shot.grid->viewport(), &move);
    StudioWindowRig::spinUntil([] { return false; }, 1'500);  // stills arrive
    shootCanvasPage(*shot.grid, QStringLiteral("card-shield-masked"), [&] { shot.grid->viewport()->update(); }, 40);
    shield.setStrictThumbnailCloaking(strict);
    shield.setHideVisualSearchPreviews(hidden);
    shield.setIsActive(false);
}

TEST(GridCellShots, AudioTakePlaying)
{
    PreviewPlayback& playback = PreviewPlayback::shared();
    // The fake backend goes in before play() is called, so the take can count as playing without
    // real audio output.
    playback.setBackend(std::make_unique<FakePlaybackBackend>());
    Shot shot(true, 240);
    std::vector<ResultRow> takes;
    for (int i = 0; i < 6; ++i) {
        const QString path = shot.files.path() + QStringLiteral("/Take %1.wav").arg(i + 1);
        writeToneWav(path, 330, 1.5);
        ResultRow row = ResultRow::fromFile(path, FileKind::audio);
        // Indexes 0, 1, 3 and 4 get durations of 95, 136, 218 and 259 seconds. Index 2 gets a
        // position of 42 instead, and index 5 has neither, so the feed shows all three variants.
        if (i % 3 != 2) row.info.insert(QStringLiteral("duration"), QString::number(95 + i * 41));
        if (i == 2) {
            row.segment = SegmentKind::audio;
            row.loc = 42;
        }
        takes.push_back(row);
    }
    // show() gets a copy here, so takes stays usable below, and its ids match those of the cards
    // in the grid.
    shot.show(takes);
    playback.play(takes[1], PlaybackOwner::studio);
    EXPECT_TRUE(playback.isPlaying());
    // The playing, selected and hovered cards are three different ones (indexes 1, 4 and 0), so
    // each state can be seen on its own in one picture.
    shot.rig.search->select(takes[4]);
    // The pointer rests on the first take: its play button shows.
    const QPointF over = shot.grid->cardRect(takes[0].id).center();
    QMouseEvent move(QEvent::MouseMove, over, shot.grid->viewport()->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(shot.grid->viewport(), &move);
    shootCanvasPage(*shot.grid, QStringLiteral("card-audio-playing"), [&] { shot.grid->viewport()->update(); }, 30);
    playback.stop();
}
