// `tallowmere-quick-action-shots OUTDIR`: photographs the keyboard
// quick-action menu over the search panel's result list, for a PDF row, a
// picture row, each with the privacy shield on (names and paths masked),
// and the PDF row with the highlight moved down to the Trash, in light and
// dark over scratch files, writing panel-quickactions-<state>-<light|dark>.png.
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/Thumbnails.h"
#include "panel/PanelContentArea.h"
#include "panel/PanelViewState.h"
#include "panel/ResultList.h"
#include "panel/SearchPanelView.h"
#include "Platform/NotificationCenter.h"
#include "prefs/CoreNotifications.h"
#include "prefs/PrivacyShieldStore.h"
#include "quickactions/QuickActionMenuView.h"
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

// The panel's surface behind the list: the window colour under hudSurface.
class Backdrop : public QWidget {
public:
    // The layout makes the content a child of this widget, which then deletes it. The menu overlay
    // is added later as a second child, outside the layout.
    explicit Backdrop(QWidget* content) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }

protected:
    // Base colour first, panel surface second: in the other order the opaque base would hide the
    // surface.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), PlatformFlags::shared().isDark() ? QColor("#101012") : QColor("#D9DADF"));
        painter.fillRect(rect(), ComponentPainter::color(Tokens::hudSurface()));
    }
};

// Asks the disk for size and date, so the path must name a finished file. The id equals the path,
// and the selection below relies on that.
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

// Paints over the full image before anything else, since a fresh QImage has undefined contents,
// and returns the path for use inside fileRow.
QString picture(const QString& path) {
    QImage image(QSize(900, 600), QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 900, 600);
    gradient.setColorAt(0, QColor("#3FA7D6"));
    gradient.setColorAt(1, QColor("#1B3A5C"));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(255, 244, 214));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(560, 120, 150, 150));
    painter.end();
    image.save(path);
    return path;
}

// Makes a PDF of two pages and is used for two rows under different names. The painter is ended
// before the path is returned, so the file is complete when its size is read.
QString report(const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.drawText(60, 80, QStringLiteral("Harbor works: quarterly payments"));
    writer.newPage();
    painter.drawText(60, 80, QStringLiteral("Schedule"));
    painter.end();
    return path;
}

// Runs the event loop for the given time rather than sleeping, so that layout, timers and painting
// carry on.
void settle(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Services that do nothing but are all there, so the menu lists what a
// desktop with every service shows.
QuickActionServices shotServices() {
    QuickActionServices services;
    auto nothing = [](const ResultRow&) {};
    services.open = nothing;
    services.quickLook = nothing;
    services.findSimilar = nothing;
    services.pinToFloating = nothing;
    services.share = nothing;
    // These three services take a path instead of a row, so they cannot share the lambda above.
    services.openInEditor = [](const QString&) {};
    services.openInTerminal = [](const QString&) {};
    services.setDesktopPicture = [](const QString&) {};
    return services;
}

// Takes five states in two appearances and returns the number of pictures saved, ten at most. The
// shield settings are reset before and after, so that only the loop's own switches show in the
// pictures.
int snapshot(const QString& folder, const QString& scratch) {
    QDir().mkpath(scratch + QStringLiteral("/Taxes"));
    QDir().mkpath(scratch + QStringLiteral("/Pictures"));
    ResultRow budget = fileRow(report(scratch + QStringLiteral("/Taxes/harbor works 2026.pdf")), FileKind::pdf);
    budget.segment = SegmentKind::page;
    budget.loc = 2;
    // The excerpt is written by hand for the list row; the sentence does not appear in this
    // wording in the PDF.
    budget.excerpt = QStringLiteral("Estimated «quarterly» payments for the «harbor» project");
    budget.terms = {QStringLiteral("quarterly"), QStringLiteral("harbor")};
    budget.matchedWords = true;
    ResultRow bay = fileRow(picture(scratch + QStringLiteral("/Pictures/IMG_2041.png")), FileKind::image);
    bay.segment = SegmentKind::image;
    bay.matchedMeaning = true;

    // A name with an identity number, so the shield has something to mask.
    ResultRow taxReturn = fileRow(report(scratch + QStringLiteral("/Taxes/return 123-45-6789.pdf")), FileKind::pdf);
    taxReturn.segment = SegmentKind::page;
    taxReturn.loc = 1;

    const std::vector<ResultRow> rows{budget, bay, taxReturn};
    // The flag in each entry turns the shield on. The first and last states have the same row and
    // flag and differ only in name, whose ending moves the highlight further down.
    const std::vector<std::tuple<QString, ResultRow, bool>> states{
        {QStringLiteral("pdf"), budget, false}, {QStringLiteral("picture"), bay, false},
        {QStringLiteral("picture-shield"), bay, true}, {QStringLiteral("pdf-shield"), taxReturn, true},
        {QStringLiteral("pdf-last"), budget, false}};
    PrivacyShieldStore::shared().resetToDefaults();
    int written = 0;
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        qputenv("TALLOWMERE_APPEARANCE", appearance == Appearance::dark ? "dark" : "light");
        PlatformFlags::shared().setAppearance(appearance);
        const QString suffix = appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (const auto& [name, row, shield] : states) {
            // The three switches move together and are written for each state, because the store
            // is shared and would otherwise keep the values of the state before.
            PrivacyShieldStore::shared().setIsActive(shield);
            PrivacyShieldStore::shared().setMaskTitles(shield);
            PrivacyShieldStore::shared().setMaskPaths(shield);
            // Declared before the backdrop, so it is destroyed after it. The list inside the
            // backdrop refers to this object and must go first.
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
            // The list is made on demand by the area, with no parent of its own at that point.
            makers.resultList = [&viewState] { return new ResultList(viewState); };
            auto* area = new PanelContentArea(chrome, {}, makers);
            Backdrop backdrop(area);
            backdrop.resize(SearchPanelView::panelWidth, 620);
            // Has to come before show: the widgets are laid out and painted as if visible, without
            // a window on the desktop.
            backdrop.setAttribute(Qt::WA_DontShowOnScreen);
            backdrop.show();
            settle(100);
            // The list behind the menu should have its thumbnails before the menu covers it. The
            // wait is cut off after six seconds, so a thumbnail that never finishes cannot stall
            // the run.
            bool idle = false;
            Thumbnails::shared().whenIdle(5, [&] { idle = true; });
            QElapsedTimer timer;
            timer.start();
            while (!idle && timer.elapsed() < 6000) QApplication::processEvents(QEventLoop::AllEvents, 10);
            auto noop = [] {};
            // The height limit follows the backdrop: 620 - 96 leaves 524. The lower bound of 140
            // would count only for a backdrop less than 236 high. The shield flag is handed to the
            // menu directly, besides being set in the store.
            QuickActionMenu menu(row, shield, std::max(140, backdrop.height() - 96), noop, noop, noop, noop, noop,
                                 shotServices());
            // The menu is moved into the view and must not be used after this. The backdrop is the
            // overlay's parent and deletes it.
            auto* overlay = new QuickActionMenuView(std::move(menu), &backdrop);
            // The overlay is not in the layout, so it gets its size by hand. A child added to a
            // window that is already showing stays hidden until show is called, and raise puts it
            // above the list.
            overlay->setGeometry(backdrop.rect());
            overlay->show();
            overlay->raise();
            // Lets the overlay appear and handle its first events before the highlight is moved.
            settle(100);
            // The last state moves the highlight down to the Trash, as the
            // arrow keys do, so the copy, tag and trash rows show.
            if (name.endsWith(QStringLiteral("last")))
                NotificationCenter::defaultCenter().post(QuickActionMenu::moveNotification,
                                                         {{CoreNotifications::objectKey, 1000}});
            // Time for the moved highlight, and any scrolling it causes, to reach the screen. The
            // states without a move wait as well.
            settle(300);
            // Grabbing the backdrop takes in its children, so list and menu end up in one picture.
            const QImage image = backdrop.grab().toImage();
            // The shielded PDF state in light gives panel-quickactions-pdf-shield-light.png. Only
            // pictures that were really saved are counted.
            if (image.save(folder + QStringLiteral("/panel-quickactions-") + name + u'-' + suffix + QStringLiteral(".png")))
                ++written;
        }
    }
    PrivacyShieldStore::shared().resetToDefaults();
    return written;
}

} // namespace

int main(int argc, char** argv) {
    // Keeps a value the caller has set, so motion can be switched back on for a run.
    if (qEnvironmentVariableIsEmpty("TALLOWMERE_REDUCE_MOTION")) qputenv("TALLOWMERE_REDUCE_MOTION", "1");
    qputenv("TALLOWMERE_LOW_POWER", "0");
    // Scratch cache and settings, so the user's own are left alone.
    TempFolder home{QStringLiteral("tallowmere-shots")};
    // Set before the application exists, so that folder lookups made while it starts already point
    // into the scratch home.
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallowmere"));
    // The rows show the files' paths, which are the same on every run while
    // pictures are taken.
    TempFolder scratch{QStringLiteral("tallowmere-shots")};
    // Qt's own options are already removed here, which keeps the output folder at index 1 when a
    // platform option is given.
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        QTextStream(stderr) << "usage: tallowmere-quick-action-shots OUTDIR\n";
        return 2;
    }
    if (!QDir().mkpath(arguments[1])) {
        QTextStream(stderr) << "tallowmere-quick-action-shots: cannot create " << arguments[1] << "\n";
        return 1;
    }
    const int written = snapshot(arguments[1], scratch.path());
    QTextStream(stdout) << written << " pictures in " << arguments[1] << "\n";
    // Succeeds if at least one picture was saved, so the printed count is what tells whether the
    // set is complete.
    return written > 0 ? 0 : 1;
}
