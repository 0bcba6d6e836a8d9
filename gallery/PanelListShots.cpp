// `tallowmere-panel-shots OUTDIR`: photographs the search panel's result
// views (result list, just-landed list, weaker fold, card grid at three card
// sizes, privacy shield on) in light and dark over scratch files, writing
// panel-<view>-<state>-<light|dark>.png.
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/Thumbnails.h"
#include "panel/HUDResultGridView.h"
#include "panel/JustLandedList.h"
#include "panel/ResultList.h"
#include "panel/WeakerExplainer.h"
#include "prefs/PrivacyShieldStore.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QTextStream>
#include <functional>

namespace {

// The panel's surface behind the views: the window colour under hudSurface.
class Backdrop : public QWidget {
public:
    // Adding the content to the layout makes it a child of the backdrop, which from then on owns
    // and deletes it.
    explicit Backdrop(QWidget* content) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 8, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(content);
    }

protected:
    // The order matters: the plain window colour goes down first, so that a see-through hudSurface
    // has something to blend with.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const bool dark = PlatformFlags::shared().isDark();
        painter.fillRect(rect(), dark ? QColor("#101012") : QColor("#D9DADF"));
        painter.fillRect(rect(), ComponentPainter::color(Tokens::hudSurface()));
    }
};

QString picture(const QString& folder, const QString& name, QColor top, QColor bottom, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(QColor(255, 255, 255, 180), size.height() / 20.0));
    painter.drawEllipse(QRectF(size.width() * 0.3, size.height() * 0.25, size.width() * 0.3, size.height() * 0.45));
    // Drawing has to be finished before the image is saved.
    painter.end();
    const QString path = folder + u'/' + name;
    image.save(path);
    return path;
}

// The file must exist by now, since its modification time is read from disk. The size is whatever
// the caller claims and need not match: the clip of four bytes is listed with 48,000,000.
ResultRow fileRow(const QString& path, FileKind kind, qint64 size) {
    ResultRow row;
    row.id = path;
    row.url = path;
    row.name = QFileInfo(path).fileName();
    row.folder = QFileInfo(path).path();
    row.kind = kind;
    row.size = size;
    row.modified = QFileInfo(path).lastModified().toSecsSinceEpoch();
    return row;
}

// `ranked` and `landed` hold the same nine rows in different orders; `weaker` has rows of its own.
struct Fixture {
    std::vector<ResultRow> ranked, weaker, landed;
};

Fixture fixture(const QString& scratch) {
    QDir().mkpath(scratch + QStringLiteral("/Taxes"));
    QDir().mkpath(scratch + QStringLiteral("/Projects/harbor"));
    // Returns the full path for fileRow. The file is closed when the lambda ends, and its parent
    // folder must exist already, hence the two mkpath calls above.
    auto touch = [&](const QString& name, const QByteArray& bytes) {
        QFile file(scratch + u'/' + name);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    };
    Fixture f;
    ResultRow sunset = fileRow(picture(scratch, "sunset over the bay.png", QColor("#F28C38"), QColor("#5B2A86"), {640, 420}),
                               FileKind::image, 482'113);
    ResultRow screenshot = fileRow(picture(scratch, "Screenshot 2026-12-14 at 09.41.12.png", QColor("#3A7BD5"),
                                           QColor("#00D2FF"), {800, 500}),
                                   FileKind::screenshot, 1'204'332);
    ResultRow report = fileRow(touch("Taxes/return 2025.pdf", "%PDF-1.4\n"), FileKind::pdf, 88'210);
    // Place, excerpt and match flag are set by hand, as no search runs here; the guillemets mark
    // the matched words.
    report.loc = 5;
    report.segment = SegmentKind::page;
    report.excerpt = QStringLiteral("estimated «quarterly» payments for the «harbor» project");
    report.matchedWords = true;
    ResultRow notes = fileRow(touch("meeting notes.md", "# notes\n"), FileKind::doc, 3'200);
    ResultRow code = fileRow(touch("Projects/harbor/TideTable.cpp", "int main() {}\n"), FileKind::code, 12'044);
    code.loc = 40;
    code.locEnd = 52;
    code.segment = SegmentKind::lines;
    code.excerpt = QStringLiteral("«tide» table");
    code.matchedWords = true;
    ResultRow folder = fileRow(scratch + QStringLiteral("/Projects"), FileKind::doc, 4096);
    folder.isFolder = true;
    ResultRow song = fileRow(touch("harbor lights.mp3", "ID3"), FileKind::audio, 5'400'000);
    ResultRow clip = fileRow(touch("launch day.mp4", "...."), FileKind::video, 48'000'000);
    // Given by hand, because the placeholder bytes of the file have no duration to read.
    clip.info.insert(QStringLiteral("duration"), QStringLiteral("2:14"));
    ResultRow mountain = fileRow(picture(scratch, "mountain.jpg", QColor("#2E8B57"), QColor("#E0F2F1"), {420, 640}),
                                 FileKind::image, 903'551);
    // The pictures pick rows by position: 0 is the sunset, 1 the report with an excerpt, 2 the
    // screenshot, 3 the notes, and the last is the mountain. Reordering this list changes what is
    // selected, marked and hovered in them.
    f.ranked = {sunset, report, screenshot, notes, code, folder, song, clip, mountain};
    // Gives four drafts of 900, 1800, 2700 and 3600 bytes.
    for (int i = 1; i <= 4; ++i)
        f.weaker.push_back(fileRow(touch(QStringLiteral("draft %1.txt").arg(i), "draft"), FileKind::doc, 900 * i));
    f.landed = {screenshot, sunset, report, song, notes, clip, mountain, code, folder};
    return f;
}

void settle(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Paints once so the views ask for thumbnails, waits for them, paints again.
QImage photograph(QWidget* view, QSize size, const std::function<void()>& whenShown = {}) {
    // Takes over `view` and deletes it on return, so callers pass a fresh widget and must not
    // touch it afterwards. The view therefore also goes before the PanelViewState it refers to,
    // which the caller still holds.
    Backdrop backdrop(view);
    backdrop.resize(size);
    backdrop.setAttribute(Qt::WA_DontShowOnScreen);
    backdrop.show();
    settle(60);
    // Runs once the view is shown and laid out, for changes that a view has to meet live; the
    // picture then shows their result.
    if (whenShown)
        whenShown();
    (void)backdrop.grab();
    bool idle = false;
    Thumbnails::shared().whenIdle(5, [&] { idle = true; });
    QElapsedTimer timer;
    timer.start();
    while (!idle && timer.elapsed() < 6000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    // Gives the views time to take in the finished thumbnails before the final grab.
    settle(60);
    return backdrop.grab().toImage();
}

// Takes nine pictures per appearance, 18 in all, and returns how many were saved. The scratch
// files are made once and serve both rounds.
int snapshot(const QString& folder, const QString& scratch) {
    const Fixture f = fixture(scratch);
    PrivacyShieldStore::shared().resetToDefaults();
    int written = 0;
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        // Switched before any view of the round is built, so no view is made under the previous
        // appearance.
        qputenv("TALLOWMERE_APPEARANCE", appearance == Appearance::dark ? "dark" : "light");
        PlatformFlags::shared().setAppearance(appearance);
        const QString suffix = appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        auto save = [&](const QString& name, const QImage& image) {
            if (image.save(folder + QStringLiteral("/panel-") + name + u'-' + suffix + QStringLiteral(".png")))
                ++written;
        };
        // Gives each picture its own state, so selections and marks do not carry over; the
        // caller's unique_ptr owns it. Results go in before the caller selects a row by ID. The
        // override settles the shield per picture, apart from the stored settings.
        auto state = [&](bool shield) {
            auto* s = new PanelViewState;
            s->setPrivacyShieldOverride(shield);
            ResultSet set;
            set.ranked = f.ranked;
            set.weaker = f.weaker;
            s->setResults(set);
            s->setRecentLandedRows(f.landed);
            return s;
        };

        {  // Result list: selected, marked and hovered rows, excerpt, badges.
            std::unique_ptr<PanelViewState> s(state(false));
            s->setSelection(f.ranked[1].id);
            // Puts four looks next to each other: row 0 plain, row 1 selected and marked, row 2
            // hovered, row 3 marked only.
            s->setMarkedIDs({f.ranked[1].id, f.ranked[3].id});
            auto* list = new ResultList(*s);
            list->setHoveredID(f.ranked[2].id);
            save(QStringLiteral("list-rows"), photograph(list, {ResultList::columnWidth, 460}));
        }
        {  // Weaker fold open with its row selected, and the explainer.
            std::unique_ptr<PanelViewState> s(state(false));
            s->setShowWeaker(true);
            s->setSelection(PanelViews::weakerRowID());
            auto* list = new ResultList(*s);
            // Has no parent until the backdrop adopts it, and owns the list and the explainer
            // through its layout. The list keeps its fixed column width, so the explainer gets the
            // rest of the 780.
            auto* pair = new QWidget;
            auto* layout = new QHBoxLayout(pair);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(list);
            list->setFixedWidth(ResultList::columnWidth);
            layout->addWidget(new WeakerExplainer(qint64(f.weaker.size()), true));
            // The selection already stands on the fold's row, so it is led away and back while the
            // list is on show, giving the list real changes to follow. The stop at the last weak
            // row needs the fold to be open.
            save(QStringLiteral("list-weaker-open"), photograph(pair, {780, 460}, [&] {
                     s->setSelection(f.ranked.back().id);
                     s->setNavigated(true);
                     s->setSelection(f.weaker.back().id);
                     s->setSelection(PanelViews::weakerRowID());
                 }));
        }
        {  // Weaker fold closed.
            std::unique_ptr<PanelViewState> s(state(false));
            s->setSelection(PanelViews::weakerRowID());
            auto* list = new ResultList(*s);
            auto* pair = new QWidget;
            auto* layout = new QHBoxLayout(pair);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(list);
            list->setFixedWidth(ResultList::columnWidth);
            // The explainer is told the count and the flag directly instead of reading the state,
            // so the flag has to be kept in step with setShowWeaker: true in the open picture,
            // false here.
            layout->addWidget(new WeakerExplainer(qint64(f.weaker.size()), false));
            save(QStringLiteral("list-weaker-folded"), photograph(pair, {780, 420}, [&] {
                     s->setSelection(f.ranked.back().id);
                     s->setSelection(PanelViews::weakerRowID());
                 }));
        }
        {  // Just landed.
            std::unique_ptr<PanelViewState> s(state(false));
            s->setSelection(f.landed[0].id);
            save(QStringLiteral("justlanded"), photograph(new JustLandedList(*s), {ResultList::columnWidth, 420}));
        }
        {  // Shield on with the plain blur: masked folders, blurred thumbnails,
           // sharp on the selected row.
            PrivacyShieldStore::shared().setStrictThumbnailCloaking(false);
            PrivacyShieldStore::shared().setHideVisualSearchPreviews(false);
            std::unique_ptr<PanelViewState> s(state(true));
            // Row 2 is an image, so its sharp thumbnail can be compared with the blurred sunset
            // and mountain.
            s->setSelection(f.ranked[2].id);
            save(QStringLiteral("list-shield"), photograph(new ResultList(*s), {ResultList::columnWidth, 460}));
            // The store is shared by the whole process. Without this, the grids below and the dark
            // round would inherit the two switches set above.
            PrivacyShieldStore::shared().resetToDefaults();
        }
        for (const double size : {130.0, 200.0, 360.0}) {
            std::unique_ptr<PanelViewState> s(state(false));
            s->setGridCardSize(size);
            s->setSelection(f.ranked[1].id);
            s->setNavigated(true);
            s->setMarkedIDs({f.ranked[1].id, f.ranked[2].id});
            // Opens the weaker fold at the smallest card size only; the other two pictures keep it
            // closed.
            s->setShowWeaker(size == 130);
            auto* grid = new HUDResultGridView(*s);
            grid->setHoveredID(f.ranked[0].id);
            // The largest cards get a view 720 high instead of 640. The size also goes into the
            // name, as in panel-grid-130-light.png.
            save(QStringLiteral("grid-%1").arg(int(size)), photograph(grid, {780, size == 360 ? 720 : 640}));
        }
        {  // The carded style and the shield in the grid.
            // Comes after the store was reset, so unlike the shielded list this picture uses the
            // default thumbnail settings.
            std::unique_ptr<PanelViewState> s(state(true));
            s->setCardlessGrid(false);
            s->setSelection(f.ranked[0].id);
            save(QStringLiteral("grid-shield"), photograph(new HUDResultGridView(*s), {780, 640}));
        }
    }
    return written;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("TALLOWMERE_REDUCE_MOTION"))
        qputenv("TALLOWMERE_REDUCE_MOTION", "1");
    // Set regardless of the caller's value, unlike reduced motion, so the pictures do not vary
    // with the machine's power state.
    qputenv("TALLOWMERE_LOW_POWER", "0");
    // Scratch cache and settings: the pictures switch the shield's aspects
    // and must leave the user's own settings alone.
    TempFolder home{QStringLiteral("tallowmere-shots")};
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    QApplication app(argc, argv);
    // Qt puts the application name into its standard paths, so it is set before snapshot() first
    // uses the stores.
    QApplication::setApplicationName(QStringLiteral("Tallowmere"));
    TempFolder scratch{QStringLiteral("tallowmere-shots")};
    // Read after QApplication has taken out the options meant for Qt, such as -platform, so entry
    // 1 is the output folder.
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        QTextStream(stderr) << "usage: tallowmere-panel-shots OUTDIR\n";
        return 2;
    }
    if (!QDir().mkpath(arguments[1])) {
        QTextStream(stderr) << "tallowmere-panel-shots: cannot create " << arguments[1] << "\n";
        return 1;
    }
    const int written = snapshot(arguments[1], scratch.path());
    QTextStream(stdout) << written << " pictures in " << arguments[1] << "\n";
    // One saved picture is enough for success; the printed count shows whether all 18 were
    // written.
    return written > 0 ? 0 : 1;
}
