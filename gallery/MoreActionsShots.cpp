// `tallowmere-more-actions-shots OUTDIR`: photographs the preview's "More
// Actions" menu for a screenshot (its tools, the picture entries and the
// table submenu), for a video, and for a folder (editor and terminal, no
// open-with, floating pin or private collection), in light and dark,
// writing more-actions-<row>-<light|dark>.png. The sheets are registered as
// the application registers them at start-up, so the same sheet entries show.
#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/PreviewActions.h"
#include "assembly/PanelSheetRegistry.h"
#include "panel/PanelSheetPresenter.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QTextStream>

namespace {

void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Uses the path as both id and url. What differs between the rows, such as isFolder and loc, is
// left to the caller.
ResultRow row(const QString& path, FileKind kind)
{
    ResultRow r;
    r.id = r.url = path;
    r.name = QFileInfo(path).fileName();
    r.folder = QFileInfo(path).path();
    r.kind = kind;
    return r;
}

// The menu, with the submenu titled `open` (if any) beside it.
QImage photograph(PreviewActions& bar, const QString& open)
{
    // Built without a parent, so the unique_ptr is the menu's only owner, and the submenu must be
    // grabbed while it lives.
    std::unique_ptr<QMenu> menu(bar.makeMoreMenu(nullptr));
    menu->setAttribute(Qt::WA_DontShowOnScreen);
    // popup() returns at once, where exec() would block here until somebody closed the menu.
    menu->popup(QPoint(0, 0));
    settle(120);
    const QImage main = menu->grab().toImage();
    QImage side;
    // Entries are matched by their exact title. If none matches, `side` stays null and the sheet
    // holds the menu alone.
    for (QAction* action : menu->actions())
        if (action->menu() && action->text() == open) {
            QMenu* sub = action->menu();
            sub->setAttribute(Qt::WA_DontShowOnScreen);
            sub->popup(QPoint(0, 0));
            settle(120);
            side = sub->grab().toImage();
            sub->hide();
        }
    const int gap = 8;
    // A menu of 240 by 500 with a submenu of 180 by 120 gives a sheet of 240 + 8 + 180 = 428 by
    // 500. Taking the larger height keeps a submenu taller than the menu whole.
    QImage sheet(main.width() + (side.isNull() ? 0 : gap + side.width()), std::max(main.height(), side.height()),
                 QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(main.devicePixelRatio());
    sheet.fill(PlatformFlags::shared().isDark() ? QColor("#1C1C1E") : QColor("#ECECEF"));
    QPainter painter(&sheet);
    painter.drawImage(0, 0, main);
    const QRect actionRect = side.isNull() ? QRect() : QRect(main.width() + gap, 0, side.width(), side.height());
    if (!side.isNull()) {
        // The submenu sits level with its entry.
        int y = 0;
        for (QAction* action : menu->actions())
            if (action->menu() && action->text() == open) y = menu->actionGeometry(action).top();
        // Moved up where it would run off the bottom: with a 500 high sheet and a 120 high
        // submenu, an entry at 420 puts the submenu at 380. If the submenu is the taller of the
        // two, the limit is 0 and it starts at the top.
        painter.drawImage(actionRect.left(), std::min(y, sheet.height() - side.height()), side);
    }
    // The painter has to let go of the image before the image is returned.
    painter.end();
    return sheet;
}

int snapshot(const QString& out, const QString& scratch)
{
    QDir(scratch).mkpath(QStringLiteral("Garden Planner"));
    const QString shot = scratch + QStringLiteral("/Screenshot 2024-05-01 at 10.02.11.png");
    QImage(320, 200, QImage::Format_RGB32).save(shot);
    const QString clip = scratch + QStringLiteral("/Harbour walk.mp4");
    // Creates an empty file, enough for the row's path to exist.
    QFile(clip).open(QIODevice::WriteOnly);
    PrivacyShieldStore::shared().resetToDefaults();
    registerPanelSheets();

    // Folders carry the kind doc; isFolder is what tells them from documents.
    ResultRow folder = row(scratch + QStringLiteral("/Garden Planner"), FileKind::doc);
    folder.isFolder = true;
    ResultRow video = row(clip, FileKind::video);
    video.loc = 42;
    // Each entry holds the part of the file name, the row, and the title of the submenu to open.
    // Renaming a submenu in the menu means renaming it here, or its picture comes out without it
    // and still counts as written.
    const std::vector<std::tuple<QString, ResultRow, QString>> rows{
        {QStringLiteral("screenshot"), row(shot, FileKind::screenshot), QStringLiteral("Extract Structured Table")},
        {QStringLiteral("video"), video, QString()},
        {QStringLiteral("folder"), folder, QStringLiteral("Tags")},
    };
    int written = 0;
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        qputenv("TALLOWMERE_APPEARANCE", appearance == Appearance::dark ? "dark" : "light");
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);  // menus take the application's palette
        const QString suffix = appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        PreviewActions::Callbacks callbacks;
        callbacks.open = [] {};
        callbacks.reveal = [] {};
        for (const auto& [name, r, open] : rows) {
            // Made anew for each picture, after the appearance has been switched.
            PreviewActions bar(r, callbacks, true);
            if (photograph(bar, open).save(out + QStringLiteral("/more-actions-") + name + u'-' + suffix + QStringLiteral(".png")))
                ++written;
        }
    }
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    // Keeps a value the caller has set. This and the folders below go into the environment before
    // QApplication exists, so nothing it starts can see the old values.
    if (qEnvironmentVariableIsEmpty("TALLOWMERE_REDUCE_MOTION")) qputenv("TALLOWMERE_REDUCE_MOTION", "1");
    // Declared before the application and so destroyed after it, which keeps the scratch settings
    // in place while the application shuts down.
    TempFolder home{QStringLiteral("tallowmere-shots")};
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallowmere"));
    if (argc < 2) {
        QTextStream(stderr) << "usage: tallowmere-more-actions-shots OUTDIR\n";
        return 2;
    }
    QDir().mkpath(QString::fromLocal8Bit(argv[1]));
    TempFolder scratch{QStringLiteral("tallowmere-shots")};
    const int written = snapshot(QString::fromLocal8Bit(argv[1]), scratch.path());
    QTextStream(stdout) << "wrote " << written << " pictures\n";
    // Three rows in two appearances make 6; a new row changes this number.
    return written == 6 ? 0 : 1;
}
