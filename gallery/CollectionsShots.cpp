// `tallowmere-collections-shots OUTDIR`: photographs the collections drawer
// over a scratch store, light and dark: the drawer at 420 px (one pane) and
// 720 px (sidebar and detail pane, with pinned collections), the empty
// state, item rows (normal, missing, hovered), the save-to-collection sheet
// and the clip batch's banner. Writes collections-<state>-<light|dark>.png.
#include "collections/BatchExportBanner.h"
#include "collections/ClipExporter.h"
#include "collections/CollectionExports.h"
#include "collections/CollectionItemList.h"
#include "collections/CollectionsStore.h"
#include "collections/FilePicker.h"
#include "collections/ItemAvailability.h"
#include "collections/SaveToCollectionSheet.h"
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/ToastManager.h"
#include "Platform/UserDefaults.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/SecretVaultManager.h"
#include "studio/window/StudioBinsDrawer.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

void settle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

QString write(const QString& path, qint64 size = 4) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(int(size), 'x'));
    return path;
}

CollectionItem entry(const QString& path, const QString& kind, std::optional<double> moment = std::nullopt,
                     std::optional<qint64> page = std::nullopt, std::optional<qint64> size = std::nullopt) {
    CollectionItem item;
    item.id = QUuid::createUuid();
    item.filePath = path;
    item.fileName = QFileInfo(path).fileName();
    item.kind = kind;
    item.moment = moment;
    item.page = page;
    item.cachedSize = size;
    return item;
}

struct AnswerFolder : FilePicker {
    std::optional<QString> chooseFile(const FilePickerRequest&) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const FilePickerRequest&) override { return QStringLiteral("/tmp/Clips"); }
    std::optional<QString> chooseSaveLocation(const FilePickerRequest&) override { return std::nullopt; }
};

// The first clip of a batch ends at once; the later ones keep running.
struct HalfwayExporter : ClipExporter {
    static inline int made = 0;
    void exportSegment(const QString&, double, double, const QString& destination,
                       std::function<void(const ClipExportResult&)> done) override {
        if (made++ == 0) done({ClipExportResult::Status::success, destination, {}});
    }
    void cancel() override {}
};

// The drawer's canvas colour behind rows shown on their own.
class Canvas : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), ComponentPainter::color(Tokens::finderCanvas()));
    }
};

// The widget as it draws itself.
QImage photograph(QWidget* widget, const QSize& size) {
    QCursor::setPos(0, 0);
    widget->resize(size);
    widget->show();
    settle(150);
    const QImage face = widget->grab().toImage();
    widget->hide();
    return face;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("TALLOWMERE_REDUCE_MOTION", "1");
    qputenv("TALLOWMERE_LOW_POWER", "1");
    QApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        QTextStream(stderr) << "usage: tallowmere-collections-shots OUTDIR\n";
        return 2;
    }
    const QString out = app.arguments()[1];
    TempFolder scratch{QStringLiteral("tallowmere-shots")};
    if (!QDir().mkpath(out)) {
        QTextStream(stderr) << "tallowmere-collections-shots: cannot create " << out << "\n";
        return 1;
    }
    const QString files = scratch.file(QStringLiteral("Footage"));
    const QString interview = write(files + QStringLiteral("/Harbour interview.mov"), 48'200'000);
    const QString stems = write(files + QStringLiteral("/Fog horn stem.wav"), 3'100'000);
    const QString deck = write(files + QStringLiteral("/Pier lease deck.pdf"), 812'000);
    const QString still = write(files + QStringLiteral("/north-pier.jpg"), 2'400'000);
    const QString gone = files + QStringLiteral("/Ferry timetable old.mov");
    const QString unplugged = QStringLiteral("/media/me/ArchiveDrive/Boat launch 2019.mov");

    UserDefaults defaults(QStringLiteral("CollectionsShots"), scratch.file(QStringLiteral("defaults")));
    PrivacyShieldStore shield(defaults);
    SecretVaultManager vault(scratch.file(QStringLiteral("vault")), true);
    ToastManager toasts;
    RememberedFilesServices storeServices;
    storeServices.toasts = &toasts;
    storeServices.shield = &shield;
    storeServices.vault = &vault;
    storeServices.log = [](const QString&) {};
    ItemAvailability availability({{}, {}, true});
    AnswerFolder picker;

    const auto fill = [&](CollectionsStore& store) {
        const QUuid harbour = store.createCollection(QStringLiteral("Harbour documentary")).id;
        const QUuid stills = store.createCollection(QStringLiteral("Pier stills")).id;
        const QUuid lease = store.createCollection(QStringLiteral("Lease paperwork")).id;
        store.togglePin(stills);
        std::vector<ProjectCollection> all = store.collections();
        all[0].items = {entry(interview, QStringLiteral("video"), 75, std::nullopt, 48'200'000),
                        entry(stems, QStringLiteral("audio"), 12, std::nullopt, 3'100'000),
                        entry(gone, QStringLiteral("video"), 30),
                        entry(deck, QStringLiteral("pdf"), std::nullopt, 3, 812'000),
                        entry(unplugged, QStringLiteral("video"), 4)};
        all[1].items = {entry(still, QStringLiteral("image"), std::nullopt, std::nullopt, 2'400'000)};
        all[2].items = {entry(deck, QStringLiteral("pdf"), std::nullopt, 12, 812'000)};
        store.setCollections(all);
        (void)harbour;
        (void)lease;
    };

    int written = 0, wanted = 0;
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        qputenv("TALLOWMERE_APPEARANCE", appearance == Appearance::dark ? "dark" : "light");
        PlatformFlags::shared().setAppearance(appearance);
        const QString suffix = appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        const auto save = [&](const QImage& image, const QString& state) {
            ++wanted;
            written += image.save(QStringLiteral("%1/collections-%2-%3.png").arg(out, state, suffix));
        };
        TempFolder storeFolder{QStringLiteral("tallowmere-shots")};
        CollectionsStore store(storeFolder.path(), storeServices);
        fill(store);
        StudioBinsDrawer::Services services;
        services.drawer.store = &store;
        services.drawer.shield = &shield;
        services.drawer.toasts = &toasts;
        services.drawer.picker = &picker;
        services.rows.vault = &vault;
        services.rows.shield = &shield;
        services.rows.toasts = &toasts;
        services.availability = &availability;
        {
            StudioBinsDrawer drawer(store, [] {}, {}, services);
            save(photograph(&drawer, QSize(420, 560)), QStringLiteral("drawer-420"));
            save(photograph(&drawer, QSize(720, 560)), QStringLiteral("drawer-720"));
            drawer.model().beginCreating();
            drawer.model().beginRename(store.collections()[0].id);
            save(photograph(&drawer, QSize(420, 560)), QStringLiteral("drawer-420-editing"));
        }
        {
            // The rows on their own: normal, missing (deleted and unplugged), hovered.
            Canvas canvas;
            auto* column = new QVBoxLayout(&canvas);
            column->setContentsMargins(0, 0, 0, 0);
            CollectionItemListHost host;
            auto* list = new CollectionItemList(host, &availability, &canvas);
            column->addWidget(list);
            list->setItems(store.collections()[0].items);
            list->setHoveredRow(1);
            save(photograph(&canvas, QSize(460, 300)), QStringLiteral("rows"));
        }
        {
            TempFolder emptyFolder{QStringLiteral("tallowmere-shots")};
            CollectionsStore empty(emptyFolder.path(), storeServices);
            StudioBinsDrawer::Services emptyServices = services;
            emptyServices.drawer.store = &empty;
            StudioBinsDrawer drawer(empty, [] {}, {}, emptyServices);
            save(photograph(&drawer, QSize(420, 520)), QStringLiteral("empty"));
            drawer.model().beginCreating();
            save(photograph(&drawer, QSize(420, 520)), QStringLiteral("empty-creating"));
        }
        {
            ResultRow row = ResultRow::fromFile(interview, FileKind::video);
            row.segment = SegmentKind::frame;
            row.loc = 75;
            store.add(row, store.collections()[0].id);
            SaveToCollectionSheet sheet(row, SaveToCollectionSheet::Services{&store, &shield});
            sheet.show();
            settle(100);
            sheet.adjustSize();
            save(photograph(&sheet, sheet.size()), QStringLiteral("sheet"));
        }
        {
            HalfwayExporter::made = 0;
            StudioBinsDrawer::Services running = services;
            running.makeExports = [&] {
                CollectionExportServices s;
                s.store = &store;
                s.shield = &shield;
                s.vault = &vault;
                s.toasts = &toasts;
                s.picker = &picker;
                s.makeExporter = [] { return std::make_unique<HalfwayExporter>(); };
                s.suppress = [](const QString&) {};
                s.exists = [](const QString&) { return false; };
                return std::make_unique<CollectionExports>(s);
            };
            // Four videos with moments, so the banner reads clip 2 of 4.
            std::vector<ProjectCollection> all = store.collections();
            all[0].items.push_back(entry(write(files + QStringLiteral("/Rope knots.mov")), QStringLiteral("video"), 9));
            all[0].items.push_back(entry(write(files + QStringLiteral("/Gulls.mov")), QStringLiteral("video"), 40));
            store.setCollections(all);
            StudioBinsDrawer drawer(store, [] {}, {}, running);
            drawer.exports().exportAllVideos(store.collections()[0]);
            settle(100);
            save(photograph(&drawer, QSize(720, 560)), QStringLiteral("banner"));
        }
        store.flushSynchronously();
    }
    QTextStream(stdout) << "tallowmere-collections-shots: " << written << " pictures in " << out << "\n";
    return written == wanted ? 0 : 1;
}
