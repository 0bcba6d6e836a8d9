// `tallowmere-image-tool-shots OUTDIR`: photographs the image tools in light
// and dark: the crop-and-search sheet (picture with no selection, with a
// selection, and the failure), and the recognised-text overlay over a
// picture preview whose picture carries the line
// "#1a2b3c https://example.com/a code 123456" (the switch off with the pill
// bar, then on with the boxes), recognised by the real recogniser. Writes
// crop-sheet-<state>-<light|dark>.png and ocr-overlay-<state>-<light|dark>.png
// and prints the recognised lines.
#include "components/ApplicationAppearance.h"
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/TactileButton.h"
#include "extract/OCR.h"
#include "integration/CropPictureArea.h"
#include "integration/ImageCropSearchSheet.h"
#include "previews/OCRHighlightOverlay.h"
#include "previews/PreviewPicture.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

// Runs the event loop for the given time, so that timers and repaints go ahead while the program
// waits.
void settle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Runs the event loop until the condition holds or the time is up. The condition is tested before
// the first pass, so one that already holds costs no wait, and once more at the end, so the result
// is its latest state. It is called many times and should have no side effects.
bool waitFor(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A harbour at dusk, drawn: sky, water, a pier and a lamp.
QImage harbour() {
    // The pixels start undefined; the sky's 620 rows and the water's 380 together cover all 1000.
    QImage image(1600, 1000, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 620);
    sky.setColorAt(0, QColor(44, 62, 112));
    sky.setColorAt(1, QColor(238, 160, 110));
    painter.fillRect(QRect(0, 0, 1600, 620), sky);
    QLinearGradient water(0, 620, 0, 1000);
    water.setColorAt(0, QColor(58, 84, 120));
    water.setColorAt(1, QColor(18, 30, 52));
    painter.fillRect(QRect(0, 620, 1600, 380), water);
    painter.setBrush(QColor(250, 226, 170));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(1180, 520), 70, 70);
    painter.setBrush(QColor(52, 40, 36));
    painter.drawRect(QRect(200, 600, 900, 40));
    // Eight piles, at x = 240 to 1080. They hang from 640, the deck's lower edge, and the last
    // ends at 1096, just inside the deck's end at 1100.
    for (int x = 240; x < 1100; x += 120) painter.drawRect(QRect(x, 640, 16, 220));
    // The post stands on the deck: 360 + 240 = 600. Its middle, 980 + 7, is the centre of the lamp
    // below.
    painter.drawRect(QRect(980, 360, 14, 240));
    painter.setBrush(QColor(255, 240, 190));
    painter.drawEllipse(QPointF(987, 350), 22, 22);
    return image;
}

// A note card with the fixture line and a title, large and clean enough to
// be read by the recogniser.
QImage noteCard() {
    QImage image(1400, 620, QImage::Format_RGB32);
    image.fill(QColor(250, 249, 245));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(QColor(30, 30, 34));
    QFont title(QStringLiteral("DejaVu Sans"));
    // Sizes are in pixels, not points, so the letters the recogniser gets do not change with the
    // screen's resolution.
    title.setPixelSize(64);
    title.setBold(true);
    painter.setFont(title);
    // With a QPoint the y value is the baseline, so the letters stand above 150.
    painter.drawText(QPoint(80, 150), QStringLiteral("Harbour lamp repair"));
    QFont body(QStringLiteral("DejaVu Sans"));
    body.setPixelSize(46);
    painter.setFont(body);
    painter.drawText(QPoint(80, 300), QStringLiteral("#1a2b3c https://example.com/a code 123456"));
    painter.drawText(QPoint(80, 420), QStringLiteral("Paint the post before Friday."));
    // A swatch in the colour that the line above spells out as #1a2b3c.
    painter.fillRect(QRect(80, 480, 120, 60), QColor(0x1a, 0x2b, 0x3c));
    return image;
}

// Moves the pointer to the screen's corner first, so that no control under it is caught in its
// hover look, then gives the widget time to repaint. grab() renders the widget itself, so other
// windows do not get into the picture.
QImage photograph(QWidget* widget) {
    QCursor::setPos(0, 0);
    settle(150);
    return widget->grab().toImage();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("TALLOWMERE_REDUCE_MOTION", "1");
    qputenv("TALLOWMERE_LOW_POWER", "1");
    QApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        QTextStream(stderr) << "usage: tallowmere-image-tool-shots OUTDIR\n";
        return 2;
    }
    const QString folder = app.arguments()[1];
    TempFolder files{QStringLiteral("tallowmere-shots")};
    if (!QDir().mkpath(folder)) {
        QTextStream(stderr) << "tallowmere-image-tool-shots: cannot create " << folder << "\n";
        return 1;
    }
    const QString photo = files.file(QStringLiteral("north-pier at dusk.jpg"));
    harbour().save(photo, "JPEG", 90);
    const QString card = files.file(QStringLiteral("lamp repair note.png"));
    // Kept in memory as well as saved: the file gives the result row a path, while the hook below
    // hands out this image.
    const QImage cardImage = noteCard();
    cardImage.save(card);

    // The overlay's picture preview: the card as its picture, recognised
    // for real.
    PreviewPicture::Source source = PreviewPicture::sharedSource();
    // Replaces just the loader of the shared source. It answers at once with the full card,
    // whatever row or size is asked for, and holds its own copy of the image.
    source.load = [cardImage](const ResultRow&, double, double, QObject*, PreviewPicture::ImageReply reply) { reply(cardImage); };
    // Has to be in place before the first PreviewPicture is made in the loop.
    PreviewPicture::setSource(source);

    int written = 0, wanted = 0;
    QTextStream out(stdout);
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        qputenv("TALLOWMERE_APPEARANCE", appearance == Appearance::dark ? "dark" : "light");
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);  // the dialogs take the application's palette
        const QString suffix = appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        // Counts the picture as wanted before trying to save it, so a failed save leaves the two
        // totals apart and the exit status at 1. A full round is six pictures, twelve for both
        // appearances.
        const auto save = [&](const QImage& image, const QString& name) {
            ++wanted;
            written += image.save(QStringLiteral("%1/%2-%3.png").arg(folder, name, suffix));
        };

        // The crop sheet: loaded, then with a selection.
        {
            ImageCropSearchSheet sheet(photo, ResultRow::fromFile(photo, FileKind::image), std::nullopt, {});
            sheet.show();
            // The sheet loads through the event loop. The size and origin of the picture are read
            // further down, after this wait, because they depend on a picture being shown.
            waitFor([&] { return sheet.state() == ImageCropSearchSheet::State::shown; }, 10000);
            save(photograph(&sheet), QStringLiteral("crop-sheet-empty"));
            CropPictureArea* area = sheet.pictureArea();
            const QSizeF shown = area->displayedSize();
            const QPointF origin = area->pictureOrigin();
            // The corners are fractions of the displayed picture, moved by its origin into the
            // area's coordinates. Shown at 800 by 500, the drag runs from (440, 110) to (640, 310)
            // within the picture, which takes in the sun and the lamp.
            sheet.selection().drag(origin + QPointF(shown.width() * 0.55, shown.height() * 0.22),
                                   origin + QPointF(shown.width() * 0.80, shown.height() * 0.62), origin, shown);
            sheet.selection().endDrag(shown);
            // The selection is driven directly instead of through mouse events, so the sheet has
            // to be told that it changed.
            sheet.selectionUpdated();
            save(photograph(&sheet), QStringLiteral("crop-sheet-selection"));
            // A selection touching the top and left edges: the label inside.
            sheet.selection().drag(origin + QPointF(-20, -20), origin + QPointF(shown.width() * 0.2, shown.height() * 0.3), origin,
                                   shown);
            sheet.selection().endDrag(shown);
            sheet.selectionUpdated();
            save(photograph(&sheet), QStringLiteral("crop-sheet-corner"));
        }
        {
            const QString broken = files.file(QStringLiteral("broken.jpg"));
            QFile junk(broken);
            junk.open(QIODevice::WriteOnly);
            junk.write("not a picture");
            // Closed before the sheet opens the path, so the text is on disk; it has a .jpg name
            // but cannot be decoded, which leads to the failed state.
            junk.close();
            ImageCropSearchSheet sheet(broken, std::nullopt, std::nullopt, {});
            sheet.show();
            waitFor([&] { return sheet.state() == ImageCropSearchSheet::State::failed; }, 10000);
            save(photograph(&sheet), QStringLiteral("crop-sheet-failed"));
        }

        // The overlay over the picture preview.
        {
            // Lives on the stack and owns the layout and the preview as its children, so all of
            // them are gone before the next appearance begins.
            QWidget frame;
            frame.setAttribute(Qt::WA_StyledBackground);
            frame.setStyleSheet(QStringLiteral("background:%1;")
                                    .arg(ComponentPainter::color(Tokens::finderCanvas()).name(QColor::HexArgb)));
            auto* column = new QVBoxLayout(&frame);
            column->setContentsMargins(16, 16, 16, 16);
            auto* preview = new PreviewPicture(ResultRow::fromFile(card, FileKind::image), QSize(640, 320), false, {}, &frame);
            column->addWidget(preview);
            // The preview's 640 by 320 plus the 16-pixel margin on each side.
            frame.resize(672, 352);
            frame.show();
            // All three conditions are needed: the overlay may not exist yet, and an idle model
            // with no blocks may simply not have begun. The overlay is tested first because the
            // others go through its pointer. Two minutes leave room for the real recogniser.
            const bool found = waitFor([&] {
                return preview->textOverlay() && !preview->textOverlay()->model().isRecognizing() &&
                       !preview->textOverlay()->model().blocks().isEmpty();
            }, 120000);
            if (!found) QTextStream(stderr) << "tallowmere-image-tool-shots: no text recognised on the card\n";
            if (OCRHighlightOverlay* overlay = preview->textOverlay()) {
                for (const auto& block : overlay->model().blocks()) out << "recognised (" << suffix << "): " << block.text << "\n";
                for (const auto& pill : overlay->model().pills()) out << "pill (" << suffix << "): " << pill.title << "\n";
                overlay->model().setHighlightsEnabled(false);
                save(photograph(&frame), QStringLiteral("ocr-overlay-off"));
                overlay->model().setHighlightsEnabled(true);
                // photograph() sends the pointer away, so the hover is set on the model. first()
                // needs a list that is not empty.
                if (!overlay->model().blocks().isEmpty()) overlay->model().setHovered(overlay->model().blocks().first().id);
                save(photograph(&frame), QStringLiteral("ocr-overlay-on"));
            } else {
                // Without an overlay its two pictures still count as wanted, so the run ends with
                // status 1 instead of passing with fewer pictures.
                wanted += 2;
            }
        }
    }
    // Drops the hook, and the card it holds, once the last preview is gone.
    PreviewPicture::setSource({});
    out << "tallowmere-image-tool-shots: " << written << " pictures in " << folder << "\n";
    return written == wanted ? 0 : 1;
}
