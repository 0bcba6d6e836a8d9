// `tallowmere-preview-shots OUTDIR`: photographs the panel's list with its
// preview column for a text passage with its marks, a PDF page with the
// found words marked (page 2 of 3, with its page bar), a picture, code
// lines, a picture cloaked by the privacy shield, a screenshot over the
// checkerboard with the pointer on it (its corner controls showing) and a
// file that is gone, in light and dark over scratch files, writing
// panel-preview-<state>-<light|dark>.png.
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/Thumbnails.h"
#include "panel/PanelContentArea.h"
#include "panel/PanelViewState.h"
#include "panel/ResultList.h"
#include "panel/SearchPanelView.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/PreviewPicture.h"
#include "previewrender/Previews.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPdfWriter>
#include <QTextStream>

namespace {

// The panel's surface behind the area: the window colour under hudSurface.
class Backdrop : public QWidget {
public:
    // Adding the content to the layout makes this widget its parent, so a content widget made with
    // new is deleted along with the backdrop. The zero margins let it fill the whole photographed
    // area.
    explicit Backdrop(QWidget* content) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }

protected:
    // The opaque base has to go down first, because the second fill is painted over it. The
    // appearance is read on each paint, so the base follows the last setAppearance call.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), PlatformFlags::shared().isDark() ? QColor("#101012") : QColor("#D9DADF"));
        painter.fillRect(rect(), ComponentPainter::color(Tokens::hudSurface()));
    }
};

// Size and modification time are read from disk, so the file must already be written when this
// runs. Callers ensure that by nesting the writing call in the path argument. The path doubles as
// the row's id, which is what the selection is set by.
ResultRow fileRow(const QString& path, FileKind kind) {
    ResultRow row;
    row.id = path;
    row.url = path;
    row.name = QFileInfo(path).fileName();
    row.folder = ResultRow::tildeFolder(path);
    row.kind = kind;
    row.size = QFileInfo(path).size();
    row.modified = double(QFileInfo(path).lastModified().toSecsSinceEpoch());
    return row;
}

// Returns the path so that the call can sit inside fileRow. The file is closed when this function
// returns, so its bytes are flushed before fileRow asks for the size.
QString write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

QString picture(const QString& path) {
    // A new QImage holds undefined pixels. The gradient, running from the top left corner to the
    // bottom right, covers the whole rectangle and so also clears it.
    QImage image(QSize(900, 600), QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 900, 600);
    gradient.setColorAt(0, QColor("#F28C38"));
    gradient.setColorAt(1, QColor("#5B2A86"));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(255, 236, 179));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(520, 140, 160, 160));
    painter.setBrush(QColor(30, 20, 60, 200));
    painter.drawRect(0, 430, 900, 170);
    // The painter is ended before saving, so that nothing is still drawing on the image when it is
    // written out.
    painter.end();
    image.save(path);
    return path;
}

// A report of three pages; "harbor" and "quarterly" on page 2.
QString report(const QString& path) {
    QPdfWriter writer(path);
    // At 72 dots per inch one drawing unit is one point, so the coordinates below are points on
    // the page. Resolution and page size are set before the painter starts, so they hold from the
    // first page on.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPointSize(11);
    painter.setFont(font);
    const QStringList page2{
        "2. Budget",
        "The council approved the works in March. Dredging of the outer basin",
        "starts in the autumn, after the sailing season, and ends before May.",
        "Estimated quarterly payments for the harbor project are listed below;",
        "the first falls due on the first of October.",
        "Contractors bill monthly against these amounts.",
    };
    painter.drawText(60, 80, QStringLiteral("1. Summary of the year"));
    writer.newPage();
    // The step is added before each line is drawn, so the first baseline is at 320 and the sixth
    // at 420. The line with both searched words is the fourth, at 380, well down the page.
    int y = 300;
    for (const QString& line : page2) painter.drawText(60, y += 20, line);
    writer.newPage();
    painter.drawText(60, 80, QStringLiteral("3. Schedule"));
    // Ending the painter finishes the PDF. Until then the file is incomplete, and fileRow would
    // read a wrong size.
    painter.end();
    return path;
}

// Keeps the event loop turning for the full time, even when nothing is pending. A plain sleep
// would hold up the timers, layout and paint events that the widgets need to reach their final
// look.
void settle(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A screenshot with a transparent surround, as a window capture has.
QString transparentShot(const QString& path) {
    // The format needs an alpha channel for the checkerboard to show through. The window shape
    // leaves 80 clear pixels left and right (800 - 80 - 640) and 60 above and below (520 - 60 -
    // 400).
    QImage image(QSize(800, 520), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor("#2F6FDE"));
    painter.drawRoundedRect(QRectF(80, 60, 640, 400), 22, 22);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(130, 140, 540, 34), 6, 6);
    painter.drawRoundedRect(QRectF(130, 200, 380, 34), 6, 6);
    painter.end();
    image.save(path);
    return path;
}

// Takes ownership of the view: the local backdrop becomes its parent and deletes it on return, so
// callers must not use it afterwards. The two settle calls alone take 1.6 seconds, which makes at
// least 22 seconds for a run of 14 pictures.
QImage photograph(QWidget* view, QSize size, bool hover = false) {
    Backdrop backdrop(view);
    backdrop.resize(size);
    // Must be set before show. The widgets then count as visible and get their layout and paint
    // events, but no window appears on the desktop.
    backdrop.setAttribute(Qt::WA_DontShowOnScreen);
    backdrop.show();
    // Gives the view time to lay itself out and to create child widgets that depend on the event
    // loop, since the search for pictures below finds only those that exist by then.
    settle(100);
    // The pointer over the picture: its corner controls fade in.
    if (hover)
        for (PreviewPicture* picture : view->findChildren<PreviewPicture*>()) picture->setHovering(true);
    (void)backdrop.grab();
    // The grab above is thrown away. It paints the whole tree once, so that loading set off by
    // painting is under way before the wait for idle begins.
    bool idle = false;
    Thumbnails::shared().whenIdle(5, [&] { idle = true; });
    // The wait ends as soon as the callback has run, or after six seconds at the latest. In the
    // second case the picture is taken anyway, with whatever has loaded.
    QElapsedTimer timer;
    timer.start();
    while (!idle && timer.elapsed() < 6000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    settle(1500);  // PDF pages render on the previews' own pool
    return backdrop.grab().toImage();
}

// Writes the sample files, then takes each state in both appearances and returns how many pictures
// were saved, at most 14 (seven states, two appearances). It changes shared settings and the
// passage hook, and puts both back before it returns.
int snapshot(const QString& folder, const QString& scratch) {
    // QFile, QImage and QPdfWriter do not create directories, so these must exist before the files
    // below are written.
    QDir().mkpath(scratch + QStringLiteral("/Notes"));
    QDir().mkpath(scratch + QStringLiteral("/Projects/harbor/src"));
    QDir().mkpath(scratch + QStringLiteral("/Taxes"));
    const QString passageText = QStringLiteral(
        "Harbor committee, minutes of the spring meeting.\n\n"
        "The tide tables for the new season were checked against last year's gauge readings. "
        "The committee agreed that the harbor lights on the north mole need new lenses before "
        "the regatta, and that the quarterly payments to the dredging contractor continue as planned. "
        "Mrs. Ellery asked whether the slipway could stay open in the evenings; the harbor master "
        "will report at the next meeting.");
    const QString codeText = QStringLiteral(
        "#include \"TideTable.h\"\n\n"
        "// Heights in metres above chart datum.\n"
        "double TideTable::height(double hours) const {\n"
        "\tconst double phase = hours / period();\n"
        "\treturn mean() + amplitude() * std::cos(2 * M_PI * phase);\n"
        "}\n\n"
        "std::vector<Tide> TideTable::highTides(const Day& day) const {\n"
        "\tstd::vector<Tide> tides;\n"
        "\tfor (double hour = 0; hour < 24; hour += step())\n"
        "\t\tif (isHighTide(hour)) tides.push_back({day, hour, height(hour)});\n"
        "\treturn tides;\n"
        "}\n");
    // Answers passage requests from the two texts above instead of an index. Number 11 is answered
    // only as prose and 12 only as code; other requests get no text. The lambda copies both
    // strings, so it does not depend on this function's locals.
    Previews::shared().setPassageHook([=](qint64 segment, bool code, Previews::PassageReply reply) {
        reply(segment == 11 && !code ? std::optional<QString>(passageText)
              : segment == 12 && code ? std::optional<QString>(codeText)
                                      : std::nullopt);
    });

    ResultRow minutes = fileRow(write(scratch + QStringLiteral("/Notes/harbor minutes.txt"), passageText.toUtf8()), FileKind::doc);
    minutes.segment = SegmentKind::chunk;
    // Must agree with the number the passage hook answers for prose, or the preview gets no text.
    minutes.segmentID = 11;
    minutes.loc = 2;
    minutes.info.insert(QStringLiteral("chunks"), QStringLiteral("3"));
    // The guillemets enclose a matched word. The wording is taken from the passage itself, so the
    // list row and the preview show the same sentence.
    minutes.excerpt = QStringLiteral("agreed that the «harbor» lights on the north mole need new lenses");
    minutes.terms = {QStringLiteral("harbor"), QStringLiteral("lights")};
    minutes.matchedWords = true;

    ResultRow budget = fileRow(report(scratch + QStringLiteral("/Taxes/harbor works 2026.pdf")), FileKind::pdf);
    budget.segment = SegmentKind::page;
    // Pages count from one: this is the page on which report draws the line with both words.
    // Moving that text to another page means changing this number too.
    budget.loc = 2;
    budget.excerpt = QStringLiteral("Estimated «quarterly» payments for the «harbor» project");
    budget.terms = {QStringLiteral("quarterly"), QStringLiteral("harbor")};
    budget.matchedWords = true;

    // Found by meaning, not words, so the row has neither excerpt nor terms.
    ResultRow sunset = fileRow(picture(scratch + QStringLiteral("/sunset over the bay.png")), FileKind::image);
    sunset.segment = SegmentKind::image;
    sunset.matchedMeaning = true;

    ResultRow tides = fileRow(write(scratch + QStringLiteral("/Projects/harbor/src/TideTable.cpp"), codeText.toUtf8()), FileKind::code);
    tides.segment = SegmentKind::lines;
    tides.segmentID = 12;
    tides.loc = 1;
    tides.locEnd = 14;
    tides.focus = 9;
    tides.excerpt = QStringLiteral("std::vector<Tide> TideTable::«highTides»(const Day& day) const");
    tides.terms = {QStringLiteral("highTides")};
    tides.matchedWords = true;

    ResultRow dialog = fileRow(transparentShot(scratch + QStringLiteral("/Screenshot save dialog.png")), FileKind::screenshot);
    dialog.segment = SegmentKind::image;
    // The words are supplied by hand; the drawn screenshot has only white bars where text would
    // be.
    dialog.excerpt = QStringLiteral("Save changes to the «harbor» plan?");
    dialog.matchedWords = true;

    // Copied from the sunset row, so it keeps that file's size, date and kind. The new path lies
    // in a folder that is never created, which makes the file missing. The id has to change as
    // well, because both rows are in the same list.
    ResultRow gone = sunset;
    gone.id = gone.url = scratch + QStringLiteral("/Moved/harbor plan.png");
    gone.name = QStringLiteral("harbor plan.png");
    gone.folder = ResultRow::tildeFolder(gone.url);

    // The list holds the same six rows in each picture; a state only decides which one is
    // selected. The sunset row serves two states, once plain and once cloaked.
    const std::vector<ResultRow> rows{minutes, budget, sunset, tides, dialog, gone};
    const std::vector<std::pair<QString, ResultRow>> states{{QStringLiteral("passage"), minutes},
                                                            {QStringLiteral("pdf"), budget},
                                                            {QStringLiteral("picture"), sunset},
                                                            {QStringLiteral("code"), tides},
                                                            {QStringLiteral("picture-cloaked"), sunset},
                                                            {QStringLiteral("screenshot-checkerboard"), dialog},
                                                            {QStringLiteral("missing"), gone}};
    PrivacyShieldStore::shared().resetToDefaults();
    int written = 0;
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        // The variable and the flag are set together so that they agree, and before the widgets
        // are built, so that each view starts out in the right appearance.
        qputenv("TALLOWMERE_APPEARANCE", appearance == Appearance::dark ? "dark" : "light");
        PlatformFlags::shared().setAppearance(appearance);
        const QString suffix = appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (const auto& [name, row] : states) {
            // The endings of the state names act as switches here and for the checkerboard below,
            // so renaming a state can change its picture and not just its file name.
            const bool cloaked = name.endsWith(QStringLiteral("cloaked"));
            // Set to true or false for each state, so that the cloak does not carry over into the
            // screenshot state that follows.
            PrivacyShieldStore::shared().setIsActive(cloaked);
            PrivacyShieldStore::shared().setHideVisualSearchPreviews(cloaked);
            // The result list is built on a reference to this object, so it must outlive the area.
            // It does, because photograph deletes the area before it returns.
            PanelViewState viewState;
            ResultSet set;
            set.ranked = rows;
            viewState.setResults(set);
            viewState.setSelection(row.id);
            PanelChromeState chrome;
            chrome.roots = {scratch};
            chrome.isExpanded = true;
            chrome.hasResults = true;
            chrome.phase = PanelChromeState::Phase::words;
            chrome.viewMode = PanelChromeState::ViewMode::list;
            chrome.query = QStringLiteral("harbor");
            PanelContentMakers makers;
            makers.resultList = [&viewState] { return new ResultList(viewState); };
            // Hands the preview the same row that is selected in the list, so the two columns
            // agree.
            makers.selectedRow = [row] { return std::optional<ResultRow>(row); };
            const bool checkerboard = name.endsWith(QStringLiteral("checkerboard"));
            // The canvas mode is static and outlasts the view. It is therefore set for each state,
            // and before the area is created.
            PreviewPicture::setCanvasMode(checkerboard ? PreviewCanvasMode::checkerboard : PreviewCanvasMode::standard);
            auto* area = new PanelContentArea(chrome, {}, makers);
            const QImage image = photograph(area, {SearchPanelView::panelWidth, 520}, checkerboard);
            // The second state in dark gives panel-preview-pdf-dark.png. A picture that cannot be
            // saved is left out of the count, and the run goes on.
            if (image.save(folder + QStringLiteral("/panel-preview-") + name + u'-' + suffix + QStringLiteral(".png"))) ++written;
        }
    }
    PrivacyShieldStore::shared().resetToDefaults();
    Previews::shared().setPassageHook({});
    return written;
}

} // namespace

int main(int argc, char** argv) {
    // Motion is reduced unless the caller has already set the variable, so a run with animations
    // stays possible.
    if (qEnvironmentVariableIsEmpty("TALLOWMERE_REDUCE_MOTION")) qputenv("TALLOWMERE_REDUCE_MOTION", "1");
    qputenv("TALLOWMERE_LOW_POWER", "0");
    // Scratch cache and settings, so the user's own are left alone.
    TempFolder home{QStringLiteral("tallowmere-shots")};
    // These must be set before the application and the stores first look up their folders. The
    // home folder is declared before the application object and so is removed after it.
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallowmere"));
    TempFolder scratch{QStringLiteral("tallowmere-shots")};
    // QApplication takes its own options, such as -platform, out of this list, so the first entry
    // after the program name is the output folder.
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        QTextStream(stderr) << "usage: tallowmere-preview-shots OUTDIR\n";
        return 2;
    }
    if (!QDir().mkpath(arguments[1])) {
        QTextStream(stderr) << "tallowmere-preview-shots: cannot create " << arguments[1] << "\n";
        return 1;
    }
    const int written = snapshot(arguments[1], scratch.path());
    QTextStream(stdout) << written << " pictures in " << arguments[1] << "\n";
    // One saved picture is enough for success. Exit code 1 means that none was written or the
    // folder could not be made, 2 that the argument is missing.
    return written > 0 ? 0 : 1;
}
