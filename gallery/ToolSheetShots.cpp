// `tallowmere-tool-sheet-shots OUTDIR`: photographs the rename-from-contents sheet
// (suggestions, a taken name, a refused name, no text found) and the PDF page
// tool (each mode, range feedback, an unreadable or locked file, the run's success and
// failure) in light and dark, writing smart-rename-<state>-<light|dark>.png
// and pdf-cut-<state>-<light|dark>.png. Files are made in a scratch folder.
#include "components/PlatformFlags.h"
#include "workflows/organizer/SmartRenameSheet.h"
#include "tools/PDFCutSheet.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTextStream>
#include <functional>

namespace {

// Builds sample documents in a scratch folder, puts the two sheets into chosen states and saves a
// picture of each. The main function prepares the environment and the output folder, then snapshot
// makes the files once and runs through the states for both appearances. Each state follows the
// same path: construct the sheet, wait for its background work, apply an edit, grab the image and
// save it. The waiting helpers keep the event loop turning, because the sheets need events to
// load, lay out and paint.
void settle(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Tests the condition between short rounds of event handling and once more at the end, so false
// means it didn't hold when the time ran out. The callers here ignore the result: after a timeout
// they go on with whatever the sheet shows.
bool waitUntil(const std::function<bool()>& done, int milliseconds = 8000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Coordinates are in the writer's own device units, not points, which is why the offsets are
// large: the 14 text lines start at 1200 and step by 320, so the last begins at 5360. The painter
// is declared after the writer and so is destroyed first, which completes the document before the
// path is returned.
QString writePdf(const QString& path, int pages) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    for (int page = 1; page <= pages; ++page) {
        // The writer starts with a first page already open; calling this for page 1 as well would
        // leave a blank sheet in front.
        if (page > 1) writer.newPage();
        QFont font = painter.font();
        font.setPointSize(28);
        painter.setFont(font);
        painter.drawText(QRect(0, 200, writer.width(), 600), Qt::AlignHCenter, QStringLiteral("Quarterly Report"));
        font.setPointSize(14);
        painter.setFont(font);
        for (int line = 0; line < 14; ++line)
            painter.drawText(QRect(300, 1200 + line * 320, writer.width() - 600, 300), Qt::AlignLeft,
                             QStringLiteral("Section %1 · page %2 of the figures and the notes").arg(line + 1).arg(page));
    }
    return path;
}

QString writePicture(const QString& path) {
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor("#F4F1EA"));
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(44);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor("#222222"));
    painter.drawText(QRect(0, 60, 640, 80), Qt::AlignCenter, QStringLiteral("INVOICE 2024-117"));
    font.setPixelSize(20);
    font.setBold(false);
    painter.setFont(font);
    for (int line = 0; line < 8; ++line)
        painter.drawText(QRect(60, 180 + line * 32, 520, 30), Qt::AlignLeft, QStringLiteral("Item %1 ........ 12.00").arg(line + 1));
    // Painting has to end before the image is saved, since the painter would otherwise still be
    // active on it.
    painter.end();
    image.save(path);
    return path;
}

// Leaves a one-byte file, enough to occupy a name but not to be a valid picture or PDF. The path
// comes back even when the file can't be opened.
QString touch(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write("x");
    return path;
}

// The attribute must be set before show, so that the dialog is laid out and polished as if visible
// without a window appearing. The size is adjusted after the first wait, when late content has
// arrived, and a second short wait lets the new layout settle before the grab.
QImage grabDialog(QDialog& dialog, int wait = 150) {
    dialog.setAttribute(Qt::WA_DontShowOnScreen);
    dialog.show();
    settle(wait);
    dialog.adjustSize();
    settle(60);
    return dialog.grab().toImage();
}

int snapshot(const QString& out, const QString& scratch) {
    // Counts the pictures that were really saved; a failed save is skipped silently and lowers the
    // total.
    int written = 0;
    const QString folder = scratch + QStringLiteral("/Documents/Scans");
    QDir().mkpath(folder);
    const QString picture = writePicture(folder + QStringLiteral("/IMG_4051.png"));
    // Takes the name that the suggestion source below offers first, with the same extension, so
    // that the suggestion clashes with an existing file.
    touch(folder + QStringLiteral("/Invoice 2024-117.png"));
    const QString blank = touch(folder + QStringLiteral("/notes-final.txt"));
    const QString report = writePdf(folder + QStringLiteral("/Quarterly Report.pdf"), 12);
    const QString single = writePdf(folder + QStringLiteral("/Cover Letter.pdf"), 1);
    // The 400 pages make a split last long enough to be photographed while it is still running.
    const QString manyPages = writePdf(folder + QStringLiteral("/Annual Archive.pdf"), 400);
    const QString broken = touch(folder + QStringLiteral("/Broken Scan.pdf"));
    // A password-locked copy, when qpdf is at hand.
    const QString locked = folder + QStringLiteral("/Payroll (Locked).pdf");
    // The two passwords, the key length and the closing "--" must come in this order before the
    // input and output paths. The result is ignored: without qpdf no file appears, and the
    // existence test further down leaves that picture out.
    QProcess::execute(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), QStringLiteral("secret"), QStringLiteral("secret"),
                                               QStringLiteral("256"), QStringLiteral("--"), single, locked});

    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        // The appearance is set both in the environment and in the shared flags before any sheet
        // of this pass is built.
        qputenv("TALLOWMERE_APPEARANCE", appearance == Appearance::dark ? "dark" : "light");
        PlatformFlags::shared().setAppearance(appearance);
        const QString suffix = appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        // Joins name and appearance, so "pdf-cut-locked" in the second pass becomes
        // pdf-cut-locked-dark.png.
        auto save = [&](const QString& name, const QImage& image) {
            if (image.save(out + u'/' + name + u'-' + suffix + QStringLiteral(".png"))) ++written;
        };

        // Rename from contents.
        SmartRenameSheet::setSuggestionSource([](const QString& path) {
            QList<SmartRenameCandidate> list;
            // An empty list for text files gives the state in which no name was found.
            if (path.endsWith(QStringLiteral(".txt"))) return list;
            double score = 1;
            // The score is lowered before it is passed on, so the five names get about 0.9, 0.8,
            // 0.7, 0.6 and 0.5, in falling order.
            for (const char* name : {"Invoice 2024-117", "Item 1 Invoice", "Acme Supplies Ltd", "Payment Due", "Total"})
                list.append(SmartRenameCandidate(QString::fromUtf8(name), QStringLiteral("png"), score -= 0.1, {}));
            return list;
        });
        auto renameSheet = [&](const QString& path, const std::function<void(SmartRenameSheet&)>& edit) {
            SmartRenameSheet sheet(ResultRow::fromFile(path, FileKind::image));
            // The edit has to wait for the analysis, because there are no candidates to choose
            // from before it ends.
            waitUntil([&] { return !sheet.isAnalyzing(); });
            edit(sheet);
            return grabDialog(sheet, 250);
        };
        save(QStringLiteral("smart-rename-suggestions"), renameSheet(picture, [](SmartRenameSheet& sheet) {
                 sheet.chooseCandidate(2);
             }));
        save(QStringLiteral("smart-rename-clash"), renameSheet(picture, [](SmartRenameSheet&) {}));
        save(QStringLiteral("smart-rename-refused"), renameSheet(picture, [](SmartRenameSheet& sheet) {
                 // The slash is a path separator, so this text can't be a plain file name.
                 sheet.setBaseName(QStringLiteral("Invoices/2024"));
             }));
        save(QStringLiteral("smart-rename-no-text"), renameSheet(blank, [](SmartRenameSheet&) {}));

        // PDF page tool.
        auto cutSheet = [&](const QString& path, int page, const std::function<void(PDFCutSheet&)>& edit) {
            PDFCutSheet sheet(path, page);
            // Modes and ranges are applied once the document has been checked, when the sheet
            // knows what it is working on.
            waitUntil([&] { return !sheet.isValidating(); });
            edit(sheet);
            // A document that can't be opened may never get a preview, so this wait is cut to 3
            // seconds instead of the usual 8.
            waitUntil([&] { return !sheet.previewImage().isNull(); }, 3000);
            return grabDialog(sheet, 200);
        };
        save(QStringLiteral("pdf-cut-this-page"), cutSheet(report, 3, [](PDFCutSheet&) {}));
        save(QStringLiteral("pdf-cut-page-range"), cutSheet(report, 3, [](PDFCutSheet& sheet) {
                 sheet.setMode(PDFCutSheet::CutMode::customRange);
                 // Mixes a span with a single page: 2, 3, 4 and 7, all within the 12 pages of the
                 // report.
                 sheet.setActiveRangeText(QStringLiteral("2-4, 7"));
             }));
        save(QStringLiteral("pdf-cut-range-error"), cutSheet(report, 3, [](PDFCutSheet& sheet) {
                 sheet.setMode(PDFCutSheet::CutMode::customRange);
                 // The span runs backwards, which brings up the range feedback.
                 sheet.setActiveRangeText(QStringLiteral("3-1"));
             }));
        save(QStringLiteral("pdf-cut-split-all"), cutSheet(report, 3, [](PDFCutSheet& sheet) {
                 sheet.setMode(PDFCutSheet::CutMode::splitAll);
             }));
        save(QStringLiteral("pdf-cut-remove-pages"), cutSheet(report, 3, [](PDFCutSheet& sheet) {
                 sheet.setMode(PDFCutSheet::CutMode::deletePages);
                 // Names pages 2, 4, 5 and 6, four of the report's twelve.
                 sheet.setActiveRangeText(QStringLiteral("2, 4-6"));
             }));
        save(QStringLiteral("pdf-cut-single-page-split"), cutSheet(single, 1, [](PDFCutSheet& sheet) {
                 sheet.setMode(PDFCutSheet::CutMode::splitAll);
             }));
        save(QStringLiteral("pdf-cut-unreadable"), cutSheet(broken, 1, [](PDFCutSheet&) {}));
        if (QFile::exists(locked))
            save(QStringLiteral("pdf-cut-locked"), cutSheet(locked, 1, [](PDFCutSheet&) {}));
        save(QStringLiteral("pdf-cut-failure"), cutSheet(report, 1, [&](PDFCutSheet& sheet) {
                 sheet.applyChosenFile(report);
             }));
        {
            // A split under way (a long document, photographed at once).
            PDFCutSheet sheet(manyPages, 1);
            waitUntil([&] { return !sheet.isValidating(); });
            sheet.setMode(PDFCutSheet::CutMode::splitAll);
            sheet.executeCut();
            // Waits for three finished pieces so that the progress shown isn't zero, but also
            // stops when the run leaves the processing state, or a quick end would cost the full
            // timeout.
            waitUntil([&] { return sheet.state().completed >= 3 || sheet.state().kind != PDFCutSheet::ProcessState::Kind::processing; });
            // The run may have ended in the meantime; then no picture is saved rather than one
            // that shows the wrong state.
            if (sheet.state().kind == PDFCutSheet::ProcessState::Kind::processing)
                save(QStringLiteral("pdf-cut-processing"), grabDialog(sheet, 0));
            // The split is normally still under way here, so it is cancelled before the sheet goes
            // out of scope.
            sheet.cancelAndDismiss();
        }
        {
            PDFCutSheet sheet(report, 5);
            waitUntil([&] { return !sheet.isValidating(); });
            sheet.executeCut();
            waitUntil([&] { return sheet.state().kind == PDFCutSheet::ProcessState::Kind::success; });
            save(QStringLiteral("pdf-cut-success"), grabDialog(sheet));
            // The output is removed so that the second appearance doesn't meet the files written
            // by the first.
            for (const QString& path : sheet.state().outputURLs) QFile::remove(path);
        }
    }
    return written;
}

} // namespace

int main(int argc, char** argv) {
    // A value set by the caller wins; otherwise motion is reduced, so that pictures don't catch an
    // animation halfway.
    if (qEnvironmentVariableIsEmpty("TALLOWMERE_REDUCE_MOTION")) qputenv("TALLOWMERE_REDUCE_MOTION", "1");
    qputenv("TALLOWMERE_LOW_POWER", "0");
    // Created before the application object and therefore destroyed after it, so the folder
    // outlasts whatever the application still uses at exit.
    TempFolder home{QStringLiteral("tallowmere-shots")};
    // The cache, config and data folders are redirected before Qt starts, so that the run neither
    // reads nor changes the user's own settings.
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallowmere"));
    if (app.arguments().size() < 2) {
        QTextStream(stderr) << "usage: tallowmere-tool-sheet-shots OUTDIR\n";
        return 2;
    }
    const QString out = app.arguments().at(1);
    QDir().mkpath(out);
    const int written = snapshot(out, home.path());
    QTextStream(stdout) << written << " pictures written to " << out << "\n";
    // One saved picture is enough for status 0; the printed count tells whether some are missing.
    return written > 0 ? 0 : 1;
}
