// The gallery's samples, window and snapshots.
#include "ComponentGallery.h"
#include "WorkflowGallery.h"

#include "components/Badges.h"
#include "components/ComponentPainter.h"
#include "components/DocumentCardPreview.h"
#include "components/PlatformFlags.h"
#include "components/StudioCardFamily.h"
#include "components/StudioToastView.h"
#include "components/Surfaces.h"
#include "components/SymbolIcons.h"
#include "components/WaveformBarView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Paints the canvas colour behind a sample.
class Canvas : public QWidget {
public:
    explicit Canvas(QWidget* content, QSize size, bool photo = false) : m_photo(photo) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->addWidget(content, 0, Qt::AlignCenter);
        content->setFixedSize(size);
        setFixedSize(size + QSize(32, 32));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (m_photo) {
            QLinearGradient sky(0, 0, width(), height());
            sky.setColorAt(0, QColor(40, 90, 140));
            sky.setColorAt(1, QColor(200, 140, 80));
            painter.fillRect(rect(), sky);
        } else {
            painter.fillRect(rect(), ComponentPainter::color(Tokens::tokenBg()));
        }
    }

private:
    bool m_photo;
};

// A toast view over its own presenter, showing one toast.
QWidget* toastSample(const QString& message, const QString& icon, std::optional<ToastStyle> style,
                     std::optional<QString> action) {
    auto* manager = new ToastManager();
    auto* view = new StudioToastView(*manager);
    manager->setParent(view);
    manager->show(message, icon, style, action, action ? std::function<void()>([] {}) : std::function<void()>());
    return view;
}

QImage pagePicture() {
    QImage image(420, 594, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(QRect(40, 40, 340, 30), QColor(40, 40, 40));
    for (int i = 0; i < 14; ++i)
        painter.fillRect(QRect(40, 100 + i * 30, i % 3 == 2 ? 220 : 340, 12), QColor(150, 150, 150));
    return image;
}

ResultRow sampleRow(const QString& path, FileKind kind) {
    ResultRow r;
    r.id = r.url = path;
    r.name = path.section(u'/', -1);
    r.kind = kind;
    return r;
}

QString writeFile(const QString& scratch, const QString& name, const QByteArray& bytes) {
    QFile file(scratch + u'/' + name);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

} // namespace

namespace ComponentGallery {

std::vector<GallerySample> samples(const QString& scratch) {
    std::vector<GallerySample> list;
    auto add = [&](const char* component, const char* state, QSize size, std::function<QWidget*()> build) {
        list.push_back({QString::fromLatin1(component), QString::fromLatin1(state), size, std::move(build)});
    };
    add("toast", "success", {520, 100}, [] { return toastSample("Moved 3 files to Archive", "checkmark.circle.fill", ToastStyle::success, {}); });
    add("toast", "error-with-action", {520, 100}, [] {
        return toastSample("Could not move “Budget 2026.xlsx”: the folder is read-only", "exclamationmark.triangle.fill", {}, QString("Retry"));
    });
    add("toast", "warning", {520, 100}, [] { return toastSample("Privacy shield is off", "shield.slash", {}, {}); });

    add("waveform", "rest", {120, 30}, [] { return new WaveformBarView(24, ComponentPainter::color(SystemColors::accent())); });
    add("waveform", "travelling", {120, 30}, [] {
        auto* view = new WaveformBarView(22, ComponentPainter::color(SystemColors::accent()));
        view->setPhase(1.3);
        return view;
    });
    list.push_back({"timecode", "highlight", {90, 26}, [] { return new TimecodeBadge("1:02:03", true); }});
    list.push_back({"timecode", "plain", {90, 26}, [] { return new TimecodeBadge("4:05", false); }});

    const QString snippetFile = writeFile(scratch, "notes.md",
        "# Tallow notes\n\nThe render worker keeps six slots.\nNewest requests first.\n\n- merge by key\n- cancel shares\n");
    add("document-card", "picture-pages", {200, 200}, [] {
        ResultRow r = sampleRow("/docs/Report.pdf", FileKind::pdf);
        r.info["pages"] = "12";
        return new DocumentCardPreview(r, pagePicture(), GridCardStyle::studio);
    });
    add("document-card", "picture-finder", {200, 200}, [] {
        return new DocumentCardPreview(sampleRow("/docs/Letter.pdf", FileKind::pdf), pagePicture(), GridCardStyle::finder);
    });
    add("document-card", "icon", {200, 200}, [] {
        return new DocumentCardPreview(sampleRow("/docs/Budget.xlsx", FileKind::doc), QImage(), GridCardStyle::studio);
    });
    add("document-card", "text-excerpt", {200, 200}, [] {
        ResultRow r = sampleRow("/src/app/main.swift", FileKind::code);
        r.excerpt = QString("func «render»(url: URL) {\n  let size = «bucket»(for: side)\n  return worker.generate(url)\n}");
        r.info["lines"] = "1240";
        return new DocumentCardPreview(r, QImage(), GridCardStyle::studio);
    });
    add("document-card", "text-skeleton", {200, 200}, [] {
        ResultRow r = sampleRow("/missing/config.yaml", FileKind::doc);
        r.size = 2048;
        return new DocumentCardPreview(r, QImage(), GridCardStyle::studio);
    });
    add("document-card", "text-snippet", {200, 200}, [snippetFile] {
        return new DocumentCardPreview(sampleRow(snippetFile, FileKind::doc), QImage(), GridCardStyle::studio);
    });

    add("keycaps", "shortcut", {220, 34}, [] { return new Keycaps({"Ctrl", "Shift", QString(QChar(0x2423))}, 12); });
    add("place-badge", "plain", {70, 22}, [] { return new PlaceBadge("p. 12", false); });
    list.push_back({"place-badge", "on-image", {70, 22}, [] { return new PlaceBadge("4:05", true); }});
    add("match-badge", "semantic", {110, 22}, [] { return new MatchReasonBadge({"Semantic", "brain.head.profile"}, false); });
    add("match-badge", "code", {80, 22}, [] { return new MatchReasonBadge({"Code", "curlybraces"}, false); });
    add("match-badge", "on-image", {90, 22}, [] { return new MatchReasonBadge({"Visual", "eye"}, true); });
    add("moment-bar", "plain", {220, 12}, [] { return new MomentBar(60, 95, 240, false, std::nullopt); });
    add("moment-bar", "playhead", {220, 12}, [] { return new MomentBar(60, 95, 240, false, 80.0); });
    add("kind-counts", "mixed", {260, 18}, [] {
        return new KindCounts({{FileKind::image, 1204}, {FileKind::pdf, 38}, {FileKind::video, 2}, {FileKind::code, 310}});
    });

    auto card = [](const CardLook& look) {
        auto* frame = new StudioCardFrame;
        frame->setLook(look);
        return frame;
    };
    add("card", "settings", {200, 90}, [card] { return card(StudioCardFamily::settingsGroup()); });
    add("card", "nav", {200, 90}, [card] { return card(StudioCardFamily::navChoice(false)); });
    add("card", "nav-hovered", {200, 90}, [card] { return card(StudioCardFamily::navChoice(true)); });
    add("card", "file-plain", {160, 120}, [card] { return card(StudioCardFamily::selectableFile(false, false, true, false)); });
    add("card", "file-hovered", {160, 120}, [card] { return card(StudioCardFamily::selectableFile(false, true, true, false)); });
    add("card", "file-selected", {160, 120}, [card] { return card(StudioCardFamily::selectableFile(true, false, true, false)); });
    add("card", "file-selected-inactive", {160, 120}, [card] { return card(StudioCardFamily::selectableFile(true, false, false, false)); });

    add("sidebar", "background", {180, 160}, [] { return new FinderSidebarBackground; });
    auto rowBackground = [](bool selected, bool hovered, bool drop) {
        auto* background = new StudioSidebarRowBackground(6);
        background->setState(selected, hovered, drop);
        return background;
    };
    add("sidebar-row", "hovered", {180, 28}, [rowBackground] { return rowBackground(false, true, false); });
    add("sidebar-row", "selected", {180, 28}, [rowBackground] { return rowBackground(true, false, false); });
    add("sidebar-row", "drop-target", {180, 28}, [rowBackground] { return rowBackground(true, false, true); });
    add("surface", "hud-window", {160, 80}, [] { return new VisualEffectBlur(SurfaceMaterial::hudWindow); });
    WorkflowGallery::addSamples(list);
    return list;
}

namespace {

QImage photograph(const GallerySample& sample, bool photo) {
    auto* canvas = new Canvas(sample.build(), sample.size, photo);
    canvas->setAttribute(Qt::WA_DontShowOnScreen);
    canvas->show();
    // Let queued work (snippets read off the GUI thread, toasts) arrive.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 150)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    const QImage image = canvas->grab().toImage();
    delete canvas;
    return image;
}

QImage symbolSheet() {
    const QStringList names = SymbolIcons::names();
    const int columns = 8;
    const int rows = (int(names.size()) + columns - 1) / columns;
    QImage image(columns * 48, rows * 48, QImage::Format_ARGB32);
    image.fill(ComponentPainter::color(Tokens::tokenBg()));
    QPainter painter(&image);
    for (int i = 0; i < names.size(); ++i)
        ComponentPainter::symbol(painter, names[i], QRectF((i % columns) * 48, (i / columns) * 48, 48, 48), 24,
                                 ComponentPainter::color(SystemColors::primary()));
    return image;
}

} // namespace

int snapshot(const QString& folder, const QString& scratch) {
    int written = 0;
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        // The override also wins over a desktop reading that arrives late.
        qputenv("TALLOWMERE_APPEARANCE", appearance == Appearance::dark ? "dark" : "light");
        PlatformFlags::shared().setAppearance(appearance);
        const QString suffix = appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (const GallerySample& sample : samples(scratch)) {
            const bool photo = sample.state == QLatin1String("on-image") || sample.component == QLatin1String("timecode");
            const QString name = folder + u'/' + sample.component + u'-' + sample.state + u'-' + suffix + QStringLiteral(".png");
            if (photograph(sample, photo).save(name))
                ++written;
        }
        if (symbolSheet().save(folder + QStringLiteral("/symbols-all-") + suffix + QStringLiteral(".png")))
            ++written;
    }
    return written;
}

QWidget* window(const QString& scratch) {
    auto* scroll = new QScrollArea;
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    int row = 0;
    for (const GallerySample& sample : samples(scratch)) {
        grid->addWidget(new QLabel(sample.component + QStringLiteral(" · ") + sample.state), row, 0);
        grid->addWidget(new Canvas(sample.build(), sample.size), row, 1);
        ++row;
    }
    scroll->setWidget(content);
    scroll->setWindowTitle(QStringLiteral("Tallowmere components"));
    scroll->resize(720, 800);
    return scroll;
}

} // namespace ComponentGallery
