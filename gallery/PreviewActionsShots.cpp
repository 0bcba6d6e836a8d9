// `tallowmere-preview-actions-shots OUTDIR`: photographs the preview's action
// bar for a text, a PDF, a picture and a video row in the compact form (and
// stacked when narrow), the full form of the browsing window's drawer (side
// by side and stacked, with the PDF's primary tool), the confirmation before
// a file moves into the private collection, its "More Actions" menu, the
// preview window on a picture and on a text, and the panel's preview column
// (pane above bar), in light and dark, writing preview-actions-<state>-<light|dark>.png,
// preview-column-<kind>-<light|dark>.png and quicklook-<state>-<light|dark>.png.
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/Thumbnails.h"
#include "assembly/PanelSheetRegistry.h"
#include "panel/PanelSheetPresenter.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/PreviewActions.h"
#include "previews/PreviewPane.h"
#include "previews/QuickLookWindow.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLinearGradient>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The panel's preview column behind the bar: the window colour under hudSurface.
class Backdrop : public QWidget {
public:
    explicit Backdrop(QWidget* content)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 12, 16, 12);
        layout->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), PlatformFlags::shared().isDark() ? QColor("#101012") : QColor("#D9DADF"));
        painter.fillRect(rect(), ComponentPainter::color(Tokens::hudSurface()));
    }
};

// `wait`: how long pictures that arrive later get to come.
QImage photograph(QWidget* content, QSize size, int wait = 80)
{
    Backdrop backdrop(content);
    backdrop.resize(size);
    backdrop.setAttribute(Qt::WA_DontShowOnScreen);
    backdrop.show();
    settle(wait);
    return backdrop.grab().toImage();
}

ResultRow row(const QString& path, FileKind kind)
{
    ResultRow r;
    r.id = r.url = path;
    r.name = QFileInfo(path).fileName();
    r.folder = QFileInfo(path).path();
    r.kind = kind;
    return r;
}

QString picture(const QString& folder)
{
    QImage image(960, 640, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 960, 640);
    gradient.setColorAt(0, QColor("#2E6F95"));
    gradient.setColorAt(1, QColor("#F2A541"));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(QColor(255, 255, 255, 190), 24));
    painter.drawEllipse(QRectF(300, 160, 320, 320));
    painter.end();
    const QString path = folder + QStringLiteral("/harbour-sunset.png");
    image.save(path);
    return path;
}

int snapshot(const QString& out, const QString& scratch)
{
    const QString photo = picture(scratch);
    QFile text(scratch + QStringLiteral("/harbour-minutes.txt"));
    text.open(QIODevice::WriteOnly);
    text.write("Minutes of the harbour committee\n\nThe bridge repairs start in spring.\n"
               "The ferry keeps its winter timetable until April.\n\n- Ann: quotes for the new railings\n"
               "- Ben: letter to the council about the slipway\n");
    text.close();
    PrivacyShieldStore::shared().resetToDefaults();

    const std::vector<std::pair<QString, ResultRow>> rows{
        {QStringLiteral("text"), row(text.fileName(), FileKind::doc)},
        {QStringLiteral("pdf"), row(scratch + QStringLiteral("/Quarterly report.pdf"), FileKind::pdf)},
        {QStringLiteral("picture"), row(photo, FileKind::image)},
        {QStringLiteral("video"), row(scratch + QStringLiteral("/Harbour walk.mp4"), FileKind::video)},
    };
    int written = 0;
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        qputenv("TALLOWMERE_APPEARANCE", appearance == Appearance::dark ? "dark" : "light");
        PlatformFlags::shared().setAppearance(appearance);
        const QString suffix = appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        auto save = [&](const QString& name, const QImage& image) {
            if (image.save(out + u'/' + name + u'-' + suffix + QStringLiteral(".png"))) ++written;
        };
        PreviewActions::Callbacks callbacks;
        callbacks.open = [] {};
        callbacks.reveal = [] {};
        for (const auto& [name, r] : rows)
            save(QStringLiteral("preview-actions-") + name,
                 photograph(new PreviewActions(r, callbacks, true, PreviewActions::ControlSize::small), {450, 54}));
        save(QStringLiteral("preview-actions-pdf-stacked"),
             photograph(new PreviewActions(rows[1].second, callbacks, true, PreviewActions::ControlSize::small), {200, 90}));
        save(QStringLiteral("preview-actions-pdf-full"),
             photograph(new PreviewActions(rows[1].second, callbacks, false), {450, 54}));
        save(QStringLiteral("preview-actions-pdf-full-stacked"),
             photograph(new PreviewActions(rows[1].second, callbacks, false), {220, 90}));
        {  // The confirmation before the picture moves into the private collection.
            QWidget host;
            host.resize(480, 200);
            auto* bar = new PreviewActions(rows[2].second, callbacks, false, PreviewActions::ControlSize::regular,
                                           std::nullopt, &host);
            bar->setGeometry(16, 16, 448, 30);
            host.show();
            bar->setShowingVaultConfirm(true);
            settle(300);
            if (auto* box = host.findChild<QMessageBox*>()) save(QStringLiteral("preview-actions-vault"), box->grab().toImage());
            bar->answerVaultConfirm(false);
        }
        // The panel's preview column: the pane above the bar, as the panel lays them out.
        for (const auto& [name, r] : {rows[0], rows[2]}) {
            auto* column = new QWidget;
            auto* stack = new QVBoxLayout(column);
            stack->setContentsMargins(0, 0, 0, 0);
            stack->setSpacing(10);
            stack->addWidget(new PreviewPane(r, QSize(410, 214), false, [] {}), 1);
            stack->addWidget(new PreviewActions(r, callbacks, true, PreviewActions::ControlSize::small));
            save(QStringLiteral("preview-column-") + name, photograph(column, {450, 420}, 1500));
        }
        {  // The "More Actions" menu of the picture row.
            PreviewActions bar(rows[2].second, callbacks, true);
            std::unique_ptr<QMenu> menu(bar.makeMoreMenu(nullptr));
            menu->setAttribute(Qt::WA_DontShowOnScreen);
            menu->popup(QPoint(0, 0));
            settle(80);
            save(QStringLiteral("preview-actions-menu"), menu->grab().toImage());
        }
        for (const auto& [name, r] : {rows[2], rows[0]}) {
            QuickLookWindow window;
            window.setAttribute(Qt::WA_DontShowOnScreen);
            window.resize(760, 520);
            window.present(r.url, r);
            QElapsedTimer timer;
            timer.start();
            // The window names what it shows ("picture", "text"), as the rows
            // are named; until then a picture would catch a moment of loading.
            while (window.shownContent() != name && timer.elapsed() < 8000) settle(20);
            settle(80);
            save(QStringLiteral("quicklook-") + name, window.grab().toImage());
        }
    }
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("TALLOWMERE_REDUCE_MOTION")) qputenv("TALLOWMERE_REDUCE_MOTION", "1");
    qputenv("TALLOWMERE_LOW_POWER", "0");
    TempFolder home{QStringLiteral("tallowmere-shots")};
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallowmere"));
    if (app.arguments().size() < 2) {
        QTextStream(stderr) << "usage: tallowmere-preview-actions-shots OUTDIR\n";
        return 2;
    }
    const QString out = app.arguments().at(1);
    QDir().mkpath(out);
    TempFolder scratch{QStringLiteral("tallowmere-shots")};
    // The application's sheets, so the full form offers the tools that open them.
    registerPanelSheets();
    const int written = snapshot(out, scratch.path());
    QTextStream(stdout) << written << " pictures written to " << out << "\n";
    return written > 0 ? 0 : 1;
}
