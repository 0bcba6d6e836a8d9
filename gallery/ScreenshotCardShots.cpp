// `tallowmere-screenshot-card-shots OUTDIR`: photographs the floating
// screenshot card, light and dark, over a plain backdrop: a plain card, one
// with recognised text (six buttons), a kept screenshot (badge and green
// Keep), a picture blurred by the privacy shield, and a staged, just copied
// one. Writes screenshot-card-<state>-<light|dark>.png.
// `tallowmere-screenshot-card-shots --hold SECONDS` instead shows one real
// card on the screen under the pointer for that long (window checks).
#include "capture/ScreenshotCardActions.h"
#include "capture/ScreenshotFloatingThumbnailController.h"
#include "capture/ScreenshotFloatingThumbnailPanel.h"
#include "capture/ScreenshotFloatingThumbnailState.h"
#include "components/PlatformFlags.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QTextStream>

namespace {

// Handles events until the time is up. In hold mode this is also what keeps the card alive and
// responsive on the screen.
void settle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A made-up window: title bar, sidebar and a few lines of text.
QImage fakeScreenshot() {
    QImage picture(1600, 1000, QImage::Format_RGB32);
    // Clears the undefined pixels of the new image. The area right of the sidebar is not painted
    // again, so this colour is the page behind the text.
    picture.fill(QColor(236, 239, 244));
    QPainter painter(&picture);
    painter.fillRect(0, 0, 1600, 70, QColor(52, 58, 70));
    painter.fillRect(0, 70, 360, 930, QColor(220, 225, 233));
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 30, QFont::Bold));
    painter.drawText(QRect(30, 0, 1000, 70), Qt::AlignVCenter, QStringLiteral("Harbour Ledger — Invoices"));
    painter.setPen(QColor(40, 44, 52));
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 26));
    const QStringList lines{"Invoice 2024-05-117", "Mooring, north pier   212.50", "Lamp repair           48.00",
                            "Total due             260.50"};
    // Baselines fall at 170, 260, 350 and 440, which leaves the four lines clear of the block that
    // starts at 600.
    for (int index = 0; index < lines.size(); ++index)
        painter.drawText(420, 170 + index * 90, lines[index]);
    painter.fillRect(420, 600, 520, 120, QColor(70, 120, 220));
    return picture;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("TALLOWMERE_REDUCE_MOTION", "1");
    QApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        QTextStream(stderr) << "usage: tallowmere-screenshot-card-shots OUTDIR\n";
        return 2;
    }
    // The first argument is either the switch or the output folder. With the switch, the temp
    // folder stands in so that the check below passes, and no card pictures are written to it.
    const bool hold = app.arguments()[1] == QLatin1String("--hold");
    const QString folder = hold ? QDir::tempPath() : app.arguments()[1];
    TempFolder files{QStringLiteral("tallowmere-shots")};
    if (!QDir().mkpath(folder)) {
        QTextStream(stderr) << "tallowmere-screenshot-card-shots: cannot create " << folder << "\n";
        return 1;
    }
    // The card gets both a path and an image. The file must really exist, because the decode
    // service below loads it by path.
    const QString path = files.file(QStringLiteral("Screenshot from 2024-05-01 14-03-22.png"));
    const QImage picture = fakeScreenshot();
    picture.save(path);

    // What sets one picture apart from the next: recognised text, the answer to whether the file
    // is permanent, the shield, and whether the file is staged and then copied.
    struct Shot {
        const char* name;
        bool text;
        bool kept;
        bool shield;
        bool stagedAndCopied;
    };
    const Shot shots[] = {{"plain", false, false, false, false},
                          {"ocr", true, false, false, false},
                          {"kept", false, true, false, false},
                          {"blurred", true, false, true, false},
                          {"staged-copied", false, false, false, true}};
    if (hold) {
        // Real services with three answers replaced, so that the card appears in a known corner
        // whatever the settings say.
        ScreenshotFloatingThumbnailController::Services services = ScreenshotFloatingThumbnailController::Services::standard();
        services.isEnabled = [] { return true; };
        services.position = [] { return ScreenshotHUDPosition::bottomRightStacked; };
        services.nativeThumbnailEnabled = [] { return false; };
        // Declared before the controller that works on it, so it is destroyed later.
        ScreenshotFloatingThumbnailState state;
        ScreenshotFloatingThumbnailController controller(services, state);
        controller.show(path, picture);
        // Must follow show: it stops the dismissal, so that the card stays for the time asked for.
        controller.cancelDismiss();
        // A missing or unreadable number becomes 0 and is raised to one second below. With 5 the
        // card stays for 5000 milliseconds.
        const double seconds = app.arguments().value(2).toDouble();
        settle(int(std::max(1.0, seconds) * 1000));
        return 0;
    }
    int written = 0;
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        PlatformFlags::shared().setAppearance(appearance);
        const QString suffix = appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (const Shot& shot : shots) {
            // The isStaged service reads this variable by reference, so a change made after the
            // card is shown is seen at the next query. It must outlive the controller.
            bool staged = false;
            ScreenshotFloatingThumbnailController::Services services;
            services.isEnabled = [] { return true; };
            services.position = [] { return ScreenshotHUDPosition::bottomRightStacked; };
            services.nativeThumbnailEnabled = [] { return false; };
            services.decode = [](const QString& file) { return QImage(file); };
            // No recognition takes place: the answer is empty and recognition is not allowed. Text
            // reaches a card only through setOcrText below, so each shot has exactly the text it
            // asks for.
            services.recognizeText = [](const QString&) { return QString(); };
            services.isPermanent = [kept = shot.kept](const QString&) { return kept; };
            services.recognitionAllowed = [] { return false; };
            // One fixed screen with the pointer inside it, so that the card's placement does not
            // depend on the machine's displays.
            services.screens = [] {
                return QList<ScreenshotFloatingThumbnailController::Screen>{{QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 1024)}};
            };
            services.cursor = [] { return QPoint(10, 10); };
            services.reduceMotion = [] { return true; };
            auto& actions = services.actions;
            // Reports a successful copy without touching the clipboard, so a run leaves the user's
            // clipboard alone.
            actions.copyObjects = [](const QList<PasteboardObject>&, bool) { return true; };
            // The shield is the only privacy answer that varies between shots; the ones for text,
            // pictures and strict cloaking stay fixed.
            actions.isPrivacyShieldActive = [shield = shot.shield] { return shield; };
            actions.redactsText = [] { return true; };
            actions.blursPictures = [] { return true; };
            actions.strictCloaking = [] { return false; };
            actions.isStaged = [&staged](const QString&) { return staged; };
            actions.toast = [](const QString&, const QString&) {};
            // A full minute, far longer than the 150 milliseconds the card is left to settle, so
            // the follow-up to a copy does not come due before the picture is taken.
            actions.copyFollowUpMilliseconds = 60'000;
            ScreenshotFloatingThumbnailState state;
            // A new controller and state for each shot, so no text, copy or staging mark is
            // carried over.
            ScreenshotFloatingThumbnailController controller(services, state);
            controller.show(path, picture);
            if (shot.text) state.setOcrText(QStringLiteral("Invoice 2024-05-117 Mooring, north pier 212.50 Total due 260.50"));
            if (shot.stagedAndCopied) {
                // Set before the copy, so that whatever the copy refreshes already finds the file
                // staged.
                staged = true;
                controller.actions()->copyToClipboard();
            }
            // Jumps to the end of running animations, so that the card is not caught half faded or
            // half moved.
            controller.panel()->finishAnimations();
            settle(150);
            const QImage face = controller.panel()->grab().toImage();
            // At a pixel ratio of 1, a face of 300 by 200 gives a frame of 340 by 240, with 20
            // pixels free on each side.
            QImage framed(face.size() + QSize(40, 40), QImage::Format_ARGB32_Premultiplied);
            // Has to be set before the painter is created, so that the face is drawn at its
            // logical size.
            framed.setDevicePixelRatio(face.devicePixelRatio());
            framed.fill(appearance == Appearance::dark ? QColor(48, 52, 60) : QColor(214, 220, 228));
            QPainter painter(&framed);
            painter.drawImage(QPointF(20, 20), face);
            painter.end();
            // A save adds 1 when it succeeds and 0 when it fails.
            written += framed.save(QStringLiteral("%1/screenshot-card-%2-%3.png").arg(folder, QString::fromUtf8(shot.name), suffix));
            controller.panel()->hide();
        }
    }
    QTextStream(stdout) << "tallowmere-screenshot-card-shots: " << written << " pictures in " << folder << "\n";
    // Needs the complete set, five shots in two appearances: with nine of ten saved the exit code
    // is 1.
    return written == 2 * int(std::size(shots)) ? 0 : 1;
}
