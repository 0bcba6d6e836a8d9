// `tallowmere-staging-shelf-shots OUTDIR`: photographs the staging shelf's
// bar, light and dark, over a window-like backdrop: an empty shelf (nothing
// drawn), three staged files (pictures with thumbnails, a screenshot's
// short title, a document's kind symbol), more files than the strip shows,
// and a hovered chip beside one just copied. Writes
// staging-shelf-<state>-<light|dark>.png.
#include "components/PlatformFlags.h"
#include "components/ToastManager.h"
#include "components/Thumbnails.h"
#include "shelf/StagedFileChip.h"
#include "shelf/StagedFileChipModel.h"
#include "shelf/StagingShelfModel.h"
#include "shelf/StagingShelfStore.h"
#include "shelf/StagingShelfView.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QTextStream>
#include <QThreadPool>

namespace {

// Waits up to 10 ms for the thread pool, then runs events, over and over until the time is up.
// Both are needed: workers finish in the pool, but what they queue for the widgets arrives only
// through the event loop, which stands still during the wait.
void settle(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QThreadPool::globalInstance()->waitForDone(10);
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

QString make(const TempFolder& dir, const QString& name)
{
    const QString path = dir.file(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("data");
    return path;
}

// A small made-up picture per file, so chips of pictures show thumbnails.
QImage pictureFor(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // Any other name gets a null image, which leaves a document's chip with its kind symbol. The
    // comparison is case-sensitive.
    if (!name.endsWith(QLatin1String(".png")) && !name.endsWith(QLatin1String(".jpg"))) return {};
    QImage image(136, 104, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // The colour depends on the name alone, so a file looks the same in the light and the dark
    // picture. The remainder is taken before the conversion to int, while the hash is still
    // unsigned, so the hue cannot be negative.
    const int hue = int(qHash(name) % 360);
    QLinearGradient sky(0, 0, 0, 104);
    sky.setColorAt(0, QColor::fromHsv(hue, 120, 235));
    // Hues run from 0 to 359, so the sum has to wrap: 350 + 40 = 390 becomes 30.
    sky.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 160, 150));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor::fromHsv((hue + 180) % 360, 90, 90));
    painter.setPen(Qt::NoPen);
    // Reaches from -20 to 100 across and from 50 to 110 down, so the left and bottom edges of the
    // 136 by 104 image cut it off like a hill.
    painter.drawEllipse(QPointF(40, 80), 60, 30);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawRect(84, 20, 30, 14);
    return image;
}

// The backdrop the bar floats over: a window's content, light or dark.
class Backdrop : public QWidget {
public:
    explicit Backdrop(bool dark) : m_dark(dark) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_dark ? QColor(30, 30, 32) : QColor(246, 246, 248));
        const QColor card = m_dark ? QColor(52, 54, 60) : QColor(226, 230, 236);
        // Cards 104 wide every 120, which leaves gaps of 16. At a width of 1200 they start at 16,
        // 136 and so on up to 1096, ten in all, and the last ends exactly at the right edge.
        for (int x = 16; x < width(); x += 120) painter.fillRect(QRect(x, 12, 104, height() - 24), card);
    }

private:
    bool m_dark;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("TALLOWMERE_REDUCE_MOTION", "1");
    qputenv("TALLOWMERE_LOW_POWER", "1");
    QApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        QTextStream(stderr) << "usage: tallowmere-staging-shelf-shots OUTDIR\n";
        return 2;
    }
    const QString folder = app.arguments()[1];
    TempFolder files{QStringLiteral("tallowmere-shots")};
    if (!QDir().mkpath(folder)) {
        QTextStream(stderr) << "tallowmere-staging-shelf-shots: cannot create " << folder << "\n";
        return 1;
    }
    const QStringList few{"north-pier.jpg", "Screenshot 2025-01-02 at 10.41.23.png", "Harbour minutes.pdf"};
    const QStringList many{"north-pier.jpg", "Screenshot 2025-01-02 at 10.41.23.png", "Harbour minutes.pdf",
                           "ferry timetable.txt", "lamp repair.mov", "fog horn.m4a", "lease holders.csv",
                           "shed plan.png", "keys.xlsx"};
    struct Shot {
        QString name;
        QStringList names;
        bool hover;
    };
    // The empty shot stages nothing but is still saved and counted, so its picture shows the
    // backdrop alone.
    const Shot shots[] = {{"empty", {}, false}, {"three", few, false}, {"many", many, false}, {"hover", few, true}};

    int written = 0;
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        const bool dark = appearance == Appearance::dark;
        qputenv("TALLOWMERE_APPEARANCE", dark ? "dark" : "light");
        PlatformFlags::shared().setAppearance(appearance);
        for (const Shot& shot : shots) {
            // Declared in the order of use: the shelf gets a pointer to the toasts, the services
            // point to both, and the backdrop with the view comes last and so is destroyed first.
            ToastManager toasts;
            StagingShelfStore shelf(StagingShelfStore::Services{&toasts, nullptr, nullptr});
            for (const QString& name : shot.names) shelf.stage(make(files, name));
            StagingShelfServices services;
            services.shelf = &shelf;
            services.toasts = &toasts;
            // Answers at once from the file name, so chips need no image decoding, which the
            // four-byte files could not satisfy anyway.
            services.cachedThumbnail = pictureFor;
            // Returns a load object but drops the callback, so no later result can change a chip.
            services.loadThumbnail = [](const QString&, std::function<void(const QImage&)>) {
                return std::make_shared<ThumbnailLoad>();
            };
            services.recognise = [](const QString&) { return QString(); };
            // A fixed answer, so the picture does not depend on the mail programs installed.
            services.findMailComposer = [] { return true; };
            // Drops the work it is given. Whatever would be undone after a delay, such as the mark
            // of a chip just copied, therefore stays for the photograph.
            services.later = [](double, std::function<void()>) {};

            Backdrop backdrop(dark);
            backdrop.resize(1200, 110);
            // A child of the backdrop, which places it, paints beneath it and deletes it.
            auto* view = new StagingShelfView(services, false, {}, &backdrop);
            backdrop.show();
            settle(100);
            // The chips are counted after the first settle, and both indexes below need at least
            // two. The second chip, the screenshot, gets the hover, while the first is copied
            // through its model, so the two states stand side by side.
            if (shot.hover && view->chips().size() >= 2) {
                StagedFileChip* chip = view->chips()[1];
                QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), chip->mapToGlobal(QPointF(5, 5)));
                QApplication::sendEvent(chip, &enter);
                view->model().chips()[0]->copy();
            }
            settle(100);
            // As the browsing window places it: at most 20 in from either side.
            const QSize preferred = view->sizeHint();
            // The view's size includes its shadow, so the margins are added back to the limit: the
            // bar itself may take 1200 - 40 = 1160. With equal margins, a bar at that limit starts
            // 20 from the left edge, the shadow reaching further out.
            const QSize hint(std::min(preferred.width(), backdrop.width() - 40 + StagingShelfView::shadowMargins.left()
                                                             + StagingShelfView::shadowMargins.right()),
                             preferred.height());
            view->setGeometry(QRect(QPoint((backdrop.width() - hint.width()) / 2, (backdrop.height() - hint.height()) / 2),
                                    hint));
            // The new geometry may lay the chips out again, so the view gets time once more before
            // the grab.
            settle(150);
            // Grabs the backdrop, not the view, so the bar's shadow and translucent parts appear
            // over the window content.
            const QImage picture = backdrop.grab().toImage();
            written += picture.save(QStringLiteral("%1/staging-shelf-%2-%3.png")
                                        .arg(folder, shot.name, dark ? QStringLiteral("dark") : QStringLiteral("light")));
        }
    }
    QTextStream(stdout) << "tallowmere-staging-shelf-shots: " << written << " pictures in " << folder << "\n";
    // Two appearances times four shots make 8; any failed save gives exit code 1.
    return written == 2 * int(std::size(shots)) ? 0 : 1;
}
