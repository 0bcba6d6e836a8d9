// `tallowmere-inline-preview-shots OUTDIR`: photographs the inline download
// preview, light and dark, in the compact presentation (the inspector's
// 160-point strip) and the full one: a transparent picture (and with its
// checkerboard on), a ten-page PDF (one page with its page capsule, or the
// scrolling document), a movie's poster (and the player once started), a
// sound with its length known, a text file, an office document (thumbnail
// with "Inline Preview", its text after it) and a zip archive. Writes
// inline-preview-<surface>-<compact|full>-<light|dark>.png. Text, PDF pages
// and the sound's length come from the real readers over files made here;
// thumbnails and the office document's text are drawn here, so the pictures
// need neither the thumbnail worker nor a document converter; the movie
// runs over a still engine that plays nothing. Last, the downloads page
// that hosts the preview, over the same files:
// inline-preview-page-<pdf|picture>-<light|dark>.png.
#include "Platform/NotificationCenter.h"
#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "integration/DownloadInlinePreviewView.h"
#include "integration/DownloadPreviewPage.h"
#include "integration/InlinePreviewCapsule.h"
#include "integration/InlinePreviewLoaders.h"
#include "playback/PlaybackBackend.h"
#include "components/TactileButton.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLinearGradient>
#include <QListWidget>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextStream>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Loads nothing and plays nothing; the player view shows its controls.
class StillBackend : public PlaybackBackend {
public:
    void load(const QString&, bool) override { loaded = true; }
    void unload() override { loaded = false; }
    bool isLoaded() const override { return loaded; }
    void play() override {}
    void pause() override {}
    void seek(double, std::function<void()> done) override
    {
        if (done) done();
    }
    void setMuted(bool) override {}
    double position() const override { return 0; }
    std::optional<QString> error() const override { return std::nullopt; }
    bool loaded = false;
};

void settle(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool writePdf(const QString& path, int pages)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setResolution(72);
    QPainter painter(&writer);
    if (!painter.isActive()) return false;
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) writer.newPage();
        const QRectF area(36, 36, writer.width() - 72, writer.height() - 72);
        QFont title = painter.font();
        title.setPointSize(20);
        title.setBold(true);
        painter.setFont(title);
        painter.drawText(area.adjusted(0, 0, 0, -area.height() + 40), Qt::AlignLeft,
                         QStringLiteral("Harbour minutes — part %1").arg(page));
        QFont body = painter.font();
        body.setPointSize(10);
        body.setBold(false);
        painter.setFont(body);
        for (int line = 0; line < 22; ++line)
            painter.drawText(QPointF(area.left(), area.top() + 70 + line * 16),
                             QStringLiteral("Item %1.%2: the north pier lamps, ferry times and the lease of shed %3.")
                                 .arg(page)
                                 .arg(line + 1)
                                 .arg((page * 7 + line) % 12 + 1));
        painter.fillRect(QRectF(area.left(), area.bottom() - 90, area.width() * 0.6, 70),
                         QColor::fromHsv((page * 40) % 360, 90, 230));
    }
    return true;
}

// A mono 16-bit PCM WAV of a tone, `seconds` long.
bool writeTone(const QString& path, double seconds)
{
    const int rate = 8000;
    const int samples = int(seconds * rate);
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (int i = 0; i < samples; ++i) out << qint16(6000 * std::sin(2 * M_PI * 330 * i / rate));
    return writeFile(path, data);
}

// A transparent picture: a rounded badge with a hole, for the checkerboard.
QImage badge()
{
    QImage image(640, 480, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 640, 480);
    fill.setColorAt(0, QColor(255, 149, 0));
    fill.setColorAt(1, QColor(255, 45, 85));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(80, 60, 480, 360), 90, 90);
    QPainterPath hole;
    hole.addEllipse(QPointF(320, 240), 90, 90);
    painter.fillPath(shape.subtracted(hole), fill);
    return image;
}

// A still of a harbour at dusk, for the movie's poster.
QImage poster()
{
    QImage image(960, 540, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 540);
    sky.setColorAt(0, QColor(40, 60, 120));
    sky.setColorAt(0.6, QColor(240, 140, 90));
    sky.setColorAt(1, QColor(30, 40, 70));
    painter.fillRect(image.rect(), sky);
    painter.fillRect(QRectF(0, 380, 960, 160), QColor(20, 30, 55));
    painter.setBrush(QColor(250, 220, 160));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(640, 330), 50, 50);
    painter.fillRect(QRectF(120, 300, 20, 120), QColor(15, 20, 35));
    return image;
}

// The first page of an office document as a thumbnail would show it.
QImage documentPage()
{
    QImage image(600, 800, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(QRectF(60, 70, 360, 36), QColor(40, 40, 40));
    for (int line = 0; line < 18; ++line)
        painter.fillRect(QRectF(60, 150 + line * 30, line % 5 == 4 ? 280 : 480, 12), QColor(170, 170, 175));
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("TALLOWMERE_REDUCE_MOTION", "1");
    qputenv("TALLOWMERE_LOW_POWER", "1");
    QApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        QTextStream(stderr) << "usage: tallowmere-inline-preview-shots OUTDIR\n";
        return 2;
    }
    const QString folder = app.arguments()[1];
    TempFolder files{QStringLiteral("tallowmere-shots")};
    if (!QDir().mkpath(folder)) {
        QTextStream(stderr) << "tallowmere-inline-preview-shots: cannot create " << folder << "\n";
        return 1;
    }
    const QString picture = files.file(QStringLiteral("badge.png"));
    const QString pdf = files.file(QStringLiteral("Harbour minutes.pdf"));
    const QString movie = files.file(QStringLiteral("pier at dusk.mov"));
    const QString sound = files.file(QStringLiteral("fog horn recording.wav"));
    const QString text = files.file(QStringLiteral("ferry timetable.csv"));
    const QString office = files.file(QStringLiteral("lease holders.docx"));
    const QString archive = files.file(QStringLiteral("shed plans.zip"));
    bool made = badge().save(picture) && writePdf(pdf, 10) && writeFile(movie, "not really a movie") &&
                writeTone(sound, 75) && writeFile(archive, "PK\x05\x06") && writeFile(office, "PK");
    QByteArray timetable = "departure,pier,ferry,arrival,notes\n";
    for (int row = 0; row < 60; ++row)
        timetable += QStringLiteral("%1:%2,Pier %3,Ferry \"%4\",%5:%6,café stop\n")
                         .arg(6 + row / 4, 2, 10, QLatin1Char('0'))
                         .arg((row % 4) * 15, 2, 10, QLatin1Char('0'))
                         .arg(row % 5 + 1)
                         .arg(QStringList{"Gull", "Tern", "Puffin"}.at(row % 3))
                         .arg(7 + row / 4, 2, 10, QLatin1Char('0'))
                         .arg((row % 4) * 15, 2, 10, QLatin1Char('0'))
                         .toUtf8();
    made = made && writeFile(text, timetable);
    // The page lists the folder newest first: one time for all, and the
    // names decide.
    files.settleTimes();
    if (!made) {
        QTextStream(stderr) << "tallowmere-inline-preview-shots: cannot write the sample files\n";
        return 1;
    }
    const QHash<QString, QImage> thumbnails{
        {picture, badge()}, {movie, poster()}, {office, documentPage()}};

    InlinePreviewModel::Services services = InlinePreviewModel::Services::standard();
    services.cachedThumbnail = [thumbnails](const QString& path, double, double) { return thumbnails.value(path); };
    services.loadThumbnail = [](const QString&, double, double, std::function<void(const QImage&)> done) {
        done(QImage());
    };
    services.documentText = [](const QString&) -> std::optional<QString> {
        return QStringLiteral("Lease holders of the harbour sheds\n\nShed 1 — R. Marsh, until March\nShed 2 — "
                              "harbour trust\nShed 3 — the rowing club\nShed 4 — empty, offered at the spring "
                              "meeting\nShed 5 — L. Okafor, nets and floats\n");
    };
    NotificationCenter center;
    InlinePreviewPlayback::Services playback = InlinePreviewPlayback::Services::standard();
    playback.makePlayer = [] { return std::make_unique<StillBackend>(); };
    playback.stopInlinePlayer = [] {};
    playback.center = &center;

    struct Shot {
        QString name;
        QString path;
        std::function<void(DownloadInlinePreviewView&)> act;
    };
    const std::vector<Shot> shots{
        {QStringLiteral("picture"), picture, {}},
        {QStringLiteral("picture-checkerboard"), picture, [](DownloadInlinePreviewView& v) { v.model().toggleCheckerboard(); }},
        {QStringLiteral("pdf"), pdf, {}},
        {QStringLiteral("pdf-last-page"), pdf, [](DownloadInlinePreviewView& v) { v.model().setPdfCurrentPage(10); }},
        {QStringLiteral("movie"), movie, {}},
        {QStringLiteral("movie-playing"), movie, [](DownloadInlinePreviewView& v) { v.playback().startVideoPlayback(); }},
        {QStringLiteral("sound"), sound, {}},
        {QStringLiteral("text"), text, {}},
        {QStringLiteral("office"), office, {}},
        {QStringLiteral("office-inline"), office, [](DownloadInlinePreviewView& v) { v.model().showEmbeddedDocumentPreview(); }},
        {QStringLiteral("other"), archive, {}},
    };

    int written = 0;
    int expected = 0;
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        qputenv("TALLOWMERE_APPEARANCE", appearance == Appearance::dark ? "dark" : "light");
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        const QString suffix = appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (const bool compact : {true, false}) {
            for (const Shot& shot : shots) {
                // The compact presentation has no page to page through; the
                // full one shows office documents as text from the start.
                if (!compact && (shot.name == QStringLiteral("pdf-last-page") ||
                                 shot.name == QStringLiteral("office-inline")))
                    continue;
                ++expected;
                // The inspector's column around the preview.
                QWidget backdrop;
                backdrop.setAutoFillBackground(true);
                QPalette palette = backdrop.palette();
                palette.setColor(QPalette::Window, appearance == Appearance::dark ? QColor(36, 36, 38) : QColor(246, 246, 246));
                backdrop.setPalette(palette);
                auto* layout = new QVBoxLayout(&backdrop);
                layout->setContentsMargins(16, 16, 16, 16);
                auto* view = new DownloadInlinePreviewView(shot.path, compact, [] {}, services, playback, &backdrop);
                layout->addWidget(view);
                backdrop.resize(compact ? QSize(308, 192) : QSize(560, 400));
                backdrop.show();
                settle(150);
                if (shot.act) shot.act(*view);
                settle(900);
                const QImage face = backdrop.grab().toImage();
                written += face.save(QStringLiteral("%1/inline-preview-%2-%3-%4.png")
                                         .arg(folder, shot.name, compact ? QStringLiteral("compact") : QStringLiteral("full"), suffix));
            }
        }
    }
    // The page that hosts the preview: the sample folder with the PDF and
    // with the picture chosen (its thumbnail from the application's
    // thumbnail service).
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        const QString suffix = appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (const QString& chosen : {pdf, picture}) {
            ++expected;
            DownloadPreviewPage page(files.path(), [](const QString&) {});
            page.resize(760, 420);
            page.show();
            settle(400);
            for (int row = 0; row < page.fileList()->count(); ++row)
                if (page.fileList()->item(row)->text() == QFileInfo(chosen).fileName()) page.fileList()->setCurrentRow(row);
            settle(1500);
            written += page.grab().toImage().save(
                QStringLiteral("%1/inline-preview-page-%2-%3.png")
                    .arg(folder, chosen == pdf ? QStringLiteral("pdf") : QStringLiteral("picture"), suffix));
        }
    }
    QTextStream(stdout) << "tallowmere-inline-preview-shots: " << written << " pictures in " << folder << "\n";
    return written == expected ? 0 : 1;
}
