// `tallowmere-companion-row-shots OUTDIR`: photographs the companion panel's
// rows on the panel's surface, each in its states, light and dark: the
// quick-intake row (shield off, on, hidden; Snip under the pointer), the
// staging-shelf row (one and three files), the clipboard section (empty,
// filled with feedback and a row under the pointer, masked by the shield),
// the engine-status row (idle on mains, waiting on battery with "Index Now",
// indexing with progress, paused, failed) and the menu header's status
// block. Writes companion-<row>-<state>-<light|dark>.png.
#include "companion/MenuBarClipboardRow.h"
#include "companion/MenuBarClipboardSection.h"
#include "companion/MenuBarEngineStatusRow.h"
#include "companion/MenuBarQuickIntakeRow.h"
#include "companion/MenuBarStagingShelfRow.h"
#include "companion/MenuStatusView.h"
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/TactileButton.h"
#include "prefs/MenuBarPreferences.h"
#include "prefs/PrivacyShieldStore.h"
#include "appcore/AppModel.h"
#include "appcore/FolderHealth.h"
#include "shelf/StagingShelfStore.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QTextStream>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace {

// The panel's surface around one row, with the panel's side margins.
class Surface : public QWidget {
public:
    // `margin`: the panel's side padding (0 for a block that pads itself).
    Surface(QWidget* content, int width, int margin) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(margin, 10, margin, 10);
        layout->addWidget(content);
        setFixedWidth(width + 2 * margin);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), ComponentPainter::color(Tokens::hudSurface(), 1.0));
    }
};

void hover(QWidget* widget) {
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QApplication::sendEvent(widget, &enter);
}

ClipboardHistoryItem text(const QString& value) {
    ClipboardHistoryItem item;
    item.id = QUuid::createUuid();
    item.text = value;
    return item;
}

ClipboardHistoryItem files(const QStringList& paths) {
    ClipboardHistoryItem item;
    item.id = QUuid::createUuid();
    item.fileURLs = paths;
    return item;
}

ClipboardHistoryItem picture() {
    ClipboardHistoryItem item;
    item.id = QUuid::createUuid();
    item.imageData = QByteArray("\x89PNG", 4);
    item.imageType = QStringLiteral("image/png");
    return item;
}

QList<ClipboardHistoryItem> history() {
    return {text(QStringLiteral("Card 4111 1111 1111 1111, expires 09/29")),
            text(QStringLiteral("Mail ann.lee@example.com about the bridge")),
            files({QStringLiteral("/home/ann/Documents/Receipts/1042.pdf"), QStringLiteral("/home/ann/b.txt"),
                   QStringLiteral("/home/ann/c.txt")}),
            picture(), files({QStringLiteral("/home/ann/Pictures/Holiday/pattern.png")}),
            text(QStringLiteral("Walnut bread: flour, rye, walnuts, honey, salt and water, mixed and left to rise overnight"))};
}

// An application model over two folders, one of them on a disconnected drive.
struct ModelRig {
    FolderHealth health;
    std::unique_ptr<AppModel> model;
    explicit ModelRig(const std::function<void(IndexStatus&)>& edit, DownloadState::Phase phase = DownloadState::Phase::ready,
                      QStringList roots = {QStringLiteral("/home/ann/Documents"), QStringLiteral("/media/ann/Archive")}) {
        AppSettings settings;
        settings.roots = roots;
        for (const QString& root : roots) health.setAnswerForTesting(root, {true, std::nullopt});
        model = std::make_unique<AppModel>(settings, &health);
        model->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        DownloadState download;
        download.phase = phase;
        if (phase == DownloadState::Phase::failed) download.progressText = QStringLiteral("The model download stopped: the server answered 503");
        model->setDownload(download);
        IndexStatus status;
        status.activity = IndexActivity::idle();
        status.searchable = 4210;
        edit(status);
        model->setStatus(status);
    }
};

struct Shot {
    QString name;
    int width;
    std::function<QWidget*()> make;    // the row, built for the current appearance
    std::function<void(QWidget*)> after = {};  // once shown: hover and the like
};

} // namespace

int main(int argc, char** argv) {
    qputenv("TALLOWMERE_REDUCE_MOTION", "1");
    qputenv("TALLOWMERE_LOW_POWER", "1");
    QApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        QTextStream(stderr) << "usage: tallowmere-companion-row-shots OUTDIR\n";
        return 2;
    }
    const QString folder = app.arguments()[1];
    TempFolder staged{QStringLiteral("tallowmere-shots")};
    if (!QDir().mkpath(folder)) {
        QTextStream(stderr) << "tallowmere-companion-row-shots: cannot create " << folder << "\n";
        return 1;
    }
    const auto stage = [&](int count) {
        StagingShelfStore::shared().clear();
        for (int k = 0; k < count; ++k) {
            QFile file(staged.file(QStringLiteral("staged-%1.txt").arg(k)));
            file.open(QIODevice::WriteOnly);
            file.close();
            StagingShelfStore::shared().stage(file.fileName());
        }
    };
    const auto shield = [](bool on) { PrivacyShieldStore::shared().setIsActive(on); };
    std::vector<std::unique_ptr<ModelRig>> models;
    const auto engineRow = [&](std::function<void(IndexStatus&)> edit, bool onAC,
                               DownloadState::Phase phase = DownloadState::Phase::ready) -> QWidget* {
        models.push_back(std::make_unique<ModelRig>(edit, phase));
        auto* row = new MenuBarEngineStatusRow(*models.back()->model, {}, {});
        row->setPowerSource([onAC] { return onAC; });
        return row;
    };
    const auto statusView = [&](std::function<void(IndexStatus&)> edit, DownloadState::Phase phase, QStringList roots) -> QWidget* {
        models.push_back(std::make_unique<ModelRig>(edit, phase, roots));
        return new MenuStatusView(*models.back()->model);
    };
    const QStringList twoRoots{QStringLiteral("/home/ann/Documents"), QStringLiteral("/media/ann/Archive")};

    const std::vector<Shot> shots{
        {QStringLiteral("intake-shield-off"), 322, [&] { shield(false); return new MenuBarQuickIntakeRow({}); }},
        {QStringLiteral("intake-shield-on"), 322, [&] { shield(true); return new MenuBarQuickIntakeRow({}); }},
        {QStringLiteral("intake-snip-hovered"), 322, [&] { shield(false); return new MenuBarQuickIntakeRow({}); },
         [](QWidget* row) { hover(static_cast<MenuBarQuickIntakeRow*>(row)->snipButton()); }},
        {QStringLiteral("intake-no-shield"), 322, [&] {
             MenuBarPreferences::setShowPrivacyShield(false);
             auto* row = new MenuBarQuickIntakeRow({});
             MenuBarPreferences::setShowPrivacyShield(true);
             return row;
         }},
        {QStringLiteral("staging-one"), 322, [&] { stage(1); return new MenuBarStagingShelfRow({}, {}); }},
        {QStringLiteral("staging-three"), 322, [&] { stage(3); return new MenuBarStagingShelfRow({}, {}); }},
        {QStringLiteral("clipboard-empty"), 322, [&] { shield(false); return new MenuBarClipboardSection({}, {}); }},
        {QStringLiteral("clipboard-items"), 322, [&] {
             shield(false);
             auto* section = new MenuBarClipboardSection({}, {});
             section->setItems(history());
             section->setFeedback(QStringLiteral("Copied to clipboard"));
             return section;
         },
         [](QWidget* section) { hover(static_cast<MenuBarClipboardSection*>(section)->rows()[2]); }},
        {QStringLiteral("clipboard-shielded"), 322, [&] {
             shield(true);
             auto* section = new MenuBarClipboardSection({}, {});
             section->setItems(history());
             return section;
         }},
        {QStringLiteral("engine-idle-mains"), 322, [&] { return engineRow([](IndexStatus&) {}, true); }},
        {QStringLiteral("engine-battery-index-now"), 322, [&] {
             return engineRow([](IndexStatus& s) { s.pending = 312; s.waitingFor = QStringLiteral("on battery"); }, false);
         }},
        {QStringLiteral("engine-indexing"), 322, [&] {
             return engineRow([](IndexStatus& s) { s.activity = IndexActivity::indexing(1234, 5000); s.pending = 3766; }, true);
         }},
        {QStringLiteral("engine-paused"), 322, [&] {
             return engineRow([](IndexStatus& s) { s.paused = true; s.pending = 48; }, false);
         }},
        {QStringLiteral("engine-failed"), 322, [&] {
             return engineRow([](IndexStatus& s) { s.activity = IndexActivity::failed(QStringLiteral("Can't open the index")); }, true);
         }},
        {QStringLiteral("status-folders"), MenuStatusView::fixedWidth, [&] {
             return statusView([](IndexStatus& s) { s.missingRoots = {QStringLiteral("/media/ann/Archive")}; },
                               DownloadState::Phase::ready, twoRoots);
         }},
        {QStringLiteral("status-indexing"), MenuStatusView::fixedWidth, [&] {
             return statusView([](IndexStatus& s) { s.activity = IndexActivity::indexing(1234, 5000); },
                               DownloadState::Phase::ready, twoRoots);
         }},
        {QStringLiteral("status-no-folders"), MenuStatusView::fixedWidth, [&] {
             return statusView([](IndexStatus&) {}, DownloadState::Phase::ready, {});
         }},
        {QStringLiteral("status-download-failed"), MenuStatusView::fixedWidth, [&] {
             return statusView([](IndexStatus&) {}, DownloadState::Phase::failed, twoRoots);
         }},
    };

    int written = 0;
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        PlatformFlags::shared().setAppearance(appearance);
        const QString suffix = appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (const Shot& shot : shots) {
            QWidget* row = shot.make();
            Surface surface(row, shot.width, shot.width == MenuStatusView::fixedWidth ? 0 : 14);
            surface.show();
            QApplication::processEvents();
            if (shot.after) shot.after(row);
            for (int turn = 0; turn < 4; ++turn) QApplication::processEvents();
            written += surface.grab().toImage().save(
                QStringLiteral("%1/companion-%2-%3.png").arg(folder, shot.name, suffix));
            surface.hide();
        }
    }
    shield(false);
    StagingShelfStore::shared().clear();
    QTextStream(stdout) << "tallowmere-companion-row-shots: " << written << " pictures in " << folder << "\n";
    return written == int(2 * shots.size()) ? 0 : 1;
}
