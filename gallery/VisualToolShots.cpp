// `tallowmere-visual-tool-shots OUTDIR`: photographs the visual compare (each
// mode, the loading state, the error card, the privacy blur), the timeline
// export with three clips and the pages of a contact sheet, in light and
// dark: compare-<state>-, nle-export-<state>- and contact-sheet-page-<n>-
// <light|dark>.png. Files are made in a scratch folder.
#include "components/PlatformFlags.h"
#include "extract/libraries/PdfDocument.h"
#include "prefs/CoreNotifications.h"
#include "prefs/PrivacyShieldStore.h"
#include "tools/MediaDiffSheet.h"
#include "tools/NLEExportSheet.h"
#include "tools/PDFContactSheetExporter.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QThread>
#include <QTextStream>
#include <functional>

namespace {

// Photographs the visual compare, the timeline export and a finished contact sheet from sample
// data made in a scratch folder. The main function redirects the user folders and calls snapshot,
// which draws two versions of a picture and then visits the sheet states once in each appearance.
// One privacy store and one set of flags serve all the compare models, so a setting changed for
// one picture has to be put back before the next. The contact sheet comes last and once, rendered
// back from the PDF that was written.
void settle(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Returns the condition's value after the last round, false when the time ran out first. The
// callers don't check it, so a sheet that is still loading after 15 seconds is photographed as it
// is.
bool waitUntil(const std::function<bool()>& done, int milliseconds = 15000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Two versions of one picture: the second with a changed corner and text.
QString writeVersion(const QString& path, bool edited) {
    QImage image(1200, 800, QImage::Format_ARGB32);
    // A new image has undefined contents, so it is cleared before anything is drawn on it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 800);
    sky.setColorAt(0, QColor("#7FB2E5"));
    sky.setColorAt(1, QColor("#F3D9A4"));
    painter.fillRect(QRect(0, 0, 1200, 800), sky);
    painter.setBrush(QColor("#2E5E3A"));
    painter.setPen(Qt::NoPen);
    // The centres lie below the 800-pixel-high image, so just the tops show as hills: this one
    // rises to 900 - 360 = 540, the next to 950 - 420 = 530.
    painter.drawEllipse(QPointF(300, 900), 520, 360);
    painter.drawEllipse(QPointF(950, 950), 600, 420);
    painter.setBrush(QColor(edited ? "#E8643A" : "#F5C542"));
    // The edited version moves the disc 60 pixels to the right, from 820 to 880, and also changes
    // its colour, so the two pictures differ in place as well as in shade.
    painter.drawEllipse(QPointF(edited ? 880 : 820, 220), 90, 90);
    QFont font = painter.font();
    font.setPixelSize(64);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor("#1F2A36"));
    painter.drawText(QRect(60, 60, 700, 100), Qt::AlignLeft, edited ? QStringLiteral("Harbour Walk v2") : QStringLiteral("Harbour Walk"));
    if (edited) painter.fillRect(QRect(0, 620, 260, 180), Qt::transparent);
    // The painter must let go of the image before it is saved.
    painter.end();
    image.save(path);
    return path;
}

// Fills in just the identity, path and size. The size is whatever the caller states and isn't read
// from the file.
DuplicateItem item(std::int64_t id, const QString& path, std::int64_t size) {
    DuplicateItem made;
    made.id = id;
    made.path = path;
    made.size = size;
    return made;
}

// The attribute has to precede show to keep the window off the screen. Calling this for a sheet
// that is already shown is fine; it then merely waits and grabs.
QImage grab(QWidget& widget, int wait = 200) {
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
    settle(wait);
    return widget.grab().toImage();
}

int snapshot(const QString& out, const QString& scratch) {
    int written = 0;
    const QString edits = scratch + QStringLiteral("/Pictures/Edits");
    const QString originals = scratch + QStringLiteral("/Pictures/Originals");
    QDir().mkpath(edits);
    QDir().mkpath(originals);
    const QString first = writeVersion(originals + QStringLiteral("/harbour-walk.png"), false);
    const QString second = writeVersion(edits + QStringLiteral("/harbour-walk-final-export-for-the-printer.png"), true);
    // The preferences live in the scratch folder, so switching privacy on for a picture doesn't
    // touch the user's own settings.
    UserDefaults defaults{"Tallowmere", scratch + QStringLiteral("/defaults")};
    NotificationCenter center;
    PrivacyShieldStore privacy{defaults, center};
    // These flags go to the compare models, while the appearance below is set on the shared
    // instance.
    PlatformFlags flags{false};

    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        qputenv("TALLOWMERE_APPEARANCE", appearance == Appearance::dark ? "dark" : "light");
        PlatformFlags::shared().setAppearance(appearance);
        const QString suffix = appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        auto save = [&](const QString& name, const QImage& image) {
            if (image.save(out + u'/' + name + u'-' + suffix + QStringLiteral(".png"))) ++written;
        };

        // The visual compare.
        auto compare = [&](const std::function<void(MediaDiffModel&)>& edit, bool keep, bool loaded = true) {
            // The flag for keeping changes the two labels here and, further down, whether the
            // sheet gets an action; the sizes are fixed sample values.
            auto* model = new MediaDiffModel(item(1, first, 1843200), item(2, second, 1901233),
                                             keep ? QStringLiteral("Keeping") : QStringLiteral("Version A"),
                                             keep ? QStringLiteral("Extra Copy") : QStringLiteral("Version B"), privacy,
                                             flags);
            model->setHomeDirectory(scratch);
            if (!loaded)
                model->setDecoder([](const QString&) -> std::optional<MediaDiffModel::DecodedMedia> {
                    // The decoder sleeps for 3 seconds while the picture is taken after about a
                    // quarter of a second, so the sheet is caught still loading.
                    QThread::msleep(3000);
                    return std::nullopt;
                });
            // Passes either a callable that does nothing or an empty function, which lets the
            // sheet tell whether there is an action to offer.
            MediaDiffSheet sheet(model, keep ? std::function<void()>([] {}) : std::function<void()>());
            sheet.setAttribute(Qt::WA_DontShowOnScreen);
            sheet.show();
            // The loading pictures skip this wait, since it would last until the very state they
            // are meant to show was over.
            if (loaded) waitUntil([&] { return !model->isLoading(); });
            // Edits are made on the live model after loading, so the sheet has to follow them as
            // it would for a user.
            edit(*model);
            return grab(sheet, 250);
        };
        save(QStringLiteral("compare-slider"), compare([](MediaDiffModel& m) { m.setSplitRatio(0.62); }, true));
        save(QStringLiteral("compare-side-by-side"), compare([](MediaDiffModel& m) { m.setMode(MediaDiffModel::DiffMode::sideBySide); }, false));
        save(QStringLiteral("compare-blink"), compare([](MediaDiffModel& m) {
                 // The mode comes first, then the toggle, so that the picture shows the other side
                 // from the one the mode starts with.
                 m.setMode(MediaDiffModel::DiffMode::flicker);
                 m.toggleShownSide();
             }, false));
        save(QStringLiteral("compare-differences"), compare([](MediaDiffModel& m) { m.setMode(MediaDiffModel::DiffMode::diffHeatmap); }, false));
        save(QStringLiteral("compare-loading"), compare([](MediaDiffModel&) {}, false, false));
        save(QStringLiteral("compare-differences-loading"),
             compare([](MediaDiffModel& m) { m.setMode(MediaDiffModel::DiffMode::diffHeatmap); }, false, false));
        {
            // The second path is never written, so decoding it fails and the error card appears.
            auto* model = new MediaDiffModel(item(1, first, 1), item(2, scratch + QStringLiteral("/gone.png"), 1),
                                             QStringLiteral("Version A"), QStringLiteral("Version B"), privacy, flags);
            MediaDiffSheet sheet(model, {});
            sheet.setAttribute(Qt::WA_DontShowOnScreen);
            sheet.show();
            // Loading also ends when it fails, so this returns without a decoded pair.
            waitUntil([&] { return !model->isLoading(); });
            save(QStringLiteral("compare-error"), grab(sheet));
        }
        // The store is shared, so the blur is switched on for the last of the compare pictures and
        // off again right after it. The two detail settings stay on, but the main switch is off
        // when the second appearance begins.
        privacy.setIsActive(true);
        privacy.setBlurThumbnails(true);
        privacy.setMaskTitles(true);
        save(QStringLiteral("compare-blur"), compare([](MediaDiffModel&) {}, true));
        privacy.setIsActive(false);

        // The timeline export.
        {
            std::vector<ResultRow> rows;
            ResultRow a = ResultRow::fromFile(scratch + QStringLiteral("/Movies/harbour-drone-0412.mov"), FileKind::video, 12.4);
            // Gives the first clip a span from 12.4 to 19.9, that is 7.5 seconds. The second has a
            // position but no end set here, and the third has neither.
            a.locEnd = 19.9;
            ResultRow b = ResultRow::fromFile(scratch + QStringLiteral("/Movies/interview-take-3.mp4"), FileKind::video, 65.37);
            ResultRow c = ResultRow::fromFile(scratch + QStringLiteral("/Sound/harbour-ambience.wav"), FileKind::audio);
            // The PDF row stands between the media rows although it can't be a clip: four rows go
            // in for a picture of three clips.
            rows = {a, ResultRow::fromFile(scratch + QStringLiteral("/Docs/notes.pdf"), FileKind::pdf), b, c};
            NLEExportSheet sheet(rows);
            save(QStringLiteral("nle-export-three-clips"), grab(sheet));
            NLEExportSheet empty({});
            save(QStringLiteral("nle-export-empty"), grab(empty));
        }
    }

    // The contact sheet's pages (the document is the same in both appearances).
    std::vector<ResultRow> rows;
    // Odd rows are pictures that point at the real first version, even rows are text documents
    // whose files don't exist, so the seven rows give three images and four documents.
    for (int index = 0; index < 7; ++index) {
        ResultRow row = ResultRow::fromFile(index % 2 ? first : scratch + QStringLiteral("/Docs/report-%1.txt").arg(index),
                                            index % 2 ? FileKind::image : FileKind::doc);
        // The picture rows share one path, so each row gets its index as a distinct identifier.
        row.id = QString::number(index);
        // The marks surround the same word that is passed as the query below.
        if (index == 2) row.excerpt = QStringLiteral("the «harbour» walk begins at the old ferry pier and follows the quay to the lighthouse");
        rows.push_back(row);
    }
    const QString sheetPath = scratch + QStringLiteral("/sheet.pdf");
    const QString failure = PDFContactSheetExporter::write(sheetPath, QStringLiteral("Tallow Studio - Asset Dossier"),
                                                           QStringLiteral("harbour"), rows,
                                                           PDFContactSheetExporter::gather(rows));
    // An empty message means that the file was written. After a failure the pages are skipped and
    // the other pictures still count.
    if (failure.isEmpty()) {
        PdfDocument document(sheetPath);
        // Pages are counted from 0 but named from 1, so page 0 is saved as
        // contact-sheet-page-1.png.
        for (int page = 0; page < document.pageCount(); ++page)
            if (document.render(page, 1584).save(out + QStringLiteral("/contact-sheet-page-%1.png").arg(page + 1))) ++written;
    }
    return written;
}

} // namespace

int main(int argc, char** argv) {
    // Motion is reduced unless the caller has already chosen, which keeps pictures from falling in
    // the middle of an animation.
    if (qEnvironmentVariableIsEmpty("TALLOWMERE_REDUCE_MOTION")) qputenv("TALLOWMERE_REDUCE_MOTION", "1");
    qputenv("TALLOWMERE_LOW_POWER", "0");
    // Outlives the application object because it is constructed first; the environment changes
    // below also have to come before that object reads them.
    TempFolder home{QStringLiteral("tallowmere-shots")};
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallowmere"));
    // The first argument is the program itself, so fewer than two means that no output folder was
    // given.
    if (app.arguments().size() < 2) {
        QTextStream(stderr) << "usage: tallowmere-visual-tool-shots OUTDIR\n";
        return 2;
    }
    const QString out = app.arguments().at(1);
    QDir().mkpath(out);
    const int written = snapshot(out, home.path());
    QTextStream(stdout) << written << " pictures written to " << out << "\n";
    // Reports failure when nothing at all was saved; a partly successful run returns 0.
    return written > 0 ? 0 : 1;
}
