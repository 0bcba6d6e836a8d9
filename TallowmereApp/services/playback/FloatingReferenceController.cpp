// FloatingReferenceController: see FloatingReferenceController.h.
#include "playback/FloatingReferenceController.h"

#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "components/FileManagerReveal.h"
#include "playback/FloatingPanelPill.h"
#include "playback/FloatingReferencePanel.h"
#include "playback/FloatingReferenceView.h"
#include "playback/PreviewPlayback.h"
#include "playback/MediaModule.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "previewrender/Previews.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <cmath>

static void registerPlaybackSymbols() { Q_INIT_RESOURCE(playbacksymbols); }

namespace {
constexpr double maximumWidth = 2560;
constexpr double maximumHeight = 1440;

QEasingCurve showCurve() { return FloatingReferencePanel::curve(0.16, 1, 0.3, 1); }

QSize rounded(const QSizeF& size) { return {int(std::lround(size.width())), int(std::lround(size.height()))}; }
} // namespace

void FloatingReferenceController::ensureSymbols()
{
    static const bool done = [] {
        registerPlaybackSymbols();
        Previews::ensureSymbols();
        return true;
    }();
    (void)done;
}

FloatingReferenceController& FloatingReferenceController::shared()
{
    static FloatingReferenceController* instance = new FloatingReferenceController;
    return *instance;
}

FloatingReferenceController::FloatingReferenceController(QObject* parent) : FloatingReferenceController(Services{}, parent) {}

FloatingReferenceController::FloatingReferenceController(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services))
{
    ensureSymbols();
    // A collapsed panel's pill names the file: it follows the shield's masking too.
    PrivacyShieldStore& privacy = shield();
    for (auto signal : {&PrivacyShieldStore::isActiveChanged, &PrivacyShieldStore::maskTitlesChanged})
        connect(&privacy, signal, this, [this] {
            if (m_panel && m_panel->isMiniaturized()) m_panel->pill()->setTitle(pinnedTitle());
        });
}

FloatingReferenceController::~FloatingReferenceController()
{
    // Panels whose close has finished but that are not deleted yet go too:
    // their views refer to this controller.
    m_retired.append(m_panel);
    for (const QPointer<FloatingReferencePanel>& panel : std::as_const(m_retired))
        if (panel) delete panel.data();
}

std::unique_ptr<PlaybackBackend> FloatingReferenceController::makeBackend() const
{
    if (m_services.makeBackend) return m_services.makeBackend();
    return MediaModule::makeBackend();
}

PreviewPlayback& FloatingReferenceController::inlinePlayer() const
{
    return m_services.inlinePlayer ? *m_services.inlinePlayer : PreviewPlayback::shared();
}

PrivacyShieldStore& FloatingReferenceController::shield() const
{
    return m_services.shield ? *m_services.shield : PrivacyShieldStore::shared();
}

Previews& FloatingReferenceController::previews() const
{
    return m_services.previews ? *m_services.previews : Previews::shared();
}

std::function<std::optional<MediaStreamFacts>(const QString&)> FloatingReferenceController::prober() const
{
    if (m_services.probe) return m_services.probe;
    return [](const QString& path) { return MediaStreamProbe::probe(path, std::chrono::milliseconds(8000)); };
}

void FloatingReferenceController::openFile(const QString& path) const
{
    if (m_services.openFile)
        m_services.openFile(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void FloatingReferenceController::revealFile(const QString& path) const
{
    if (m_services.revealFile)
        m_services.revealFile(path);
    else
        FileManagerReveal::show({path});
}

void FloatingReferenceController::miniaturize()
{
    if (m_panel) m_panel->miniaturize();
}

QString FloatingReferenceController::pinnedTitle() const
{
    if (!m_activeRow) return {};
    PrivacyShieldStore& privacy = shield();
    return privacy.isActive() && privacy.maskTitles() ? PrivacyMasker::mask(m_activeRow->name) : m_activeRow->name;
}

std::optional<QRect> FloatingReferenceController::visibleFrame() const
{
    if (m_services.visibleFrame) return m_services.visibleFrame();
    QScreen* screen = m_panel ? m_panel->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    return screen->availableGeometry();
}

double FloatingReferenceController::visibleHeight() const
{
    const auto visible = visibleFrame();
    return visible ? double(visible->height()) : 900.0;
}

QSizeF FloatingReferenceController::videoTargetSize(double preferredWidth, double aspectRatio, double visibleHeight)
{
    const double ratio = std::clamp(aspectRatio, 0.42, 2.6);
    const double maxHeight = std::max(visibleHeight * 0.78, 260.0);
    double width = ratio < 1 ? std::max(260.0, std::min(maxHeight * ratio, preferredWidth))
                             : std::clamp(preferredWidth, 320.0, 1400.0);
    double height = width / ratio;
    if (height > maxHeight) {
        height = maxHeight;
        width = maxHeight * ratio;
    }
    return {width, height};
}

QRectF FloatingReferenceController::keptOnScreen(QRectF frame, const QRectF& visible)
{
    if (frame.right() > visible.right()) frame.moveLeft(visible.right() - frame.width());
    if (frame.left() < visible.left()) frame.moveLeft(visible.left());
    if (frame.bottom() > visible.bottom()) frame.moveTop(visible.bottom() - frame.height());
    if (frame.top() < visible.top()) frame.moveTop(visible.top());
    return frame;
}

QSizeF FloatingReferenceController::contentSize(FileKind kind, VideoPlayerSizePreset preset, double aspectRatio)
{
    if (kind == FileKind::audio) return {380, 112};
    if (kind == FileKind::video) {
        const double width = VideoPlayerSizePresets::width(preset);
        return {width, width / (aspectRatio > 0 ? aspectRatio : defaultAspectRatio)};
    }
    return {440, 320};
}

QSizeF FloatingReferenceController::minimumSize(FileKind kind)
{
    if (kind == FileKind::audio) return {320, 104};
    if (kind == FileKind::video) return {320, 180};
    return {280, 200};
}

QWidget* FloatingReferenceController::makeContent(const ResultRow& row)
{
    QPointer<FloatingReferenceController> self(this);
    return new FloatingReferenceView(row, *this, [self] {
        if (self) self->close();
    });
}

void FloatingReferenceController::setActiveRow(std::optional<ResultRow> row)
{
    m_activeRow = std::move(row);
    Q_EMIT activeRowChanged();
}

void FloatingReferenceController::show(const ResultRow& row)
{
    PrivacyShieldStore& privacy = shield();
    if (privacy.isActive() && privacy.hideGhostFolders() && privacy.isPathCloaked(row.url)) {
        ToastManager& toasts = m_services.toasts ? *m_services.toasts : ToastManager::shared();
        toasts.show(StringTable::localized(QStringLiteral("Cannot pin cloaked Ghost Folder reference")),
                    QStringLiteral("eye.slash.fill"));
        return;
    }
    setActiveRow(row);
    const QSize size = rounded(contentSize(row.kind, m_preset, m_aspectRatio));
    const QSize minimum = rounded(minimumSize(row.kind));

    if (m_panel) {
        // A pin during the close fade keeps the panel: the fade turns back.
        if (m_closing) {
            m_closing = false;
            m_panel->fade(1.0, 0.18, showCurve());
        }
        m_panel->setSizeLimits(minimum, QSize(int(maximumWidth), int(maximumHeight)));
        const QRect old = m_panel->targetFrame();
        m_panel->animateFrame(QRect(old.topLeft(), size), 0.18, showCurve());
        m_panel->setContent(makeContent(row));
        m_panel->makeKeyAndOrderFront();
        return;
    }

    auto* panel = new FloatingReferencePanel;
    m_panel = panel;
    panel->setSizeLimits(minimum, QSize(int(maximumWidth), int(maximumHeight)));
    QPointer<FloatingReferenceController> self(this);
    panel->pillTitle = [self] { return self ? self->pinnedTitle() : QString(); };
    panel->resize(size);
    panel->setContent(makeContent(row));
    panel->setWindowOpacity(0);
    // Centred on the screen holding the pointer (or the visible frame given).
    std::optional<QRect> visible = m_services.visibleFrame ? m_services.visibleFrame() : std::nullopt;
    if (!visible) {
        QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen) screen = QGuiApplication::primaryScreen();
        if (screen) visible = screen->availableGeometry();
    }
    QRect frame(QPoint(100, 100), size);
    if (visible) frame.moveCenter(visible->center());
    panel->setGeometry(frame);
    panel->makeKeyAndOrderFront();
    panel->fade(1.0, 0.18, showCurve());
}

void FloatingReferenceController::close()
{
    if (!m_panel || m_closing) return;
    m_closing = true;
    QPointer<FloatingReferenceController> self(this);
    QPointer<FloatingReferencePanel> closing = m_panel;
    m_panel->fade(0.0, 0.14, FloatingReferencePanel::curve(0.25, 0.1, 0.25, 1), [self, closing] {
        if (!closing) return;
        closing->orderOut();
        closing->setWindowOpacity(1);
        if (self && self->m_panel == closing) {
            self->m_closing = false;
            self->m_panel = nullptr;
            self->setActiveRow(std::nullopt);
            self->m_retired.append(closing);
            closing->deleteLater();
        }
    });
}

void FloatingReferenceController::setPresetSize(VideoPlayerSizePreset preset)
{
    if (preset != m_preset) {
        m_preset = preset;
        Q_EMIT activeSizePresetChanged();
    }
    if (!m_panel) return;
    const double ratio = m_aspectRatio > 0 ? m_aspectRatio : defaultAspectRatio;
    const std::optional<QRect> visible = visibleFrame();
    const QSizeF size = videoTargetSize(VideoPlayerSizePresets::width(preset), ratio, visible ? visible->height() : 900.0);
    const QRectF old = m_panel->targetFrame();
    QRectF frame(old.left() - (size.width() - old.width()) / 2, old.top(), size.width(), size.height());
    if (visible) frame = keptOnScreen(frame, QRectF(*visible));
    m_panel->setResizeAspectRatio(size.width() / size.height());
    m_panel->animateFrame(frame.toRect(), 0.22, showCurve());
}

void FloatingReferenceController::toggleZoom() { setPresetSize(VideoPlayerSizePresets::zoomed(m_preset)); }

void FloatingReferenceController::stepSize(bool enlarge)
{
    if (!m_panel) return;
    const QRectF old = m_panel->targetFrame();
    const double width = std::clamp(old.width() + (enlarge ? 80.0 : -80.0), 320.0, 1400.0);
    const double ratio = m_aspectRatio > 0 ? m_aspectRatio : defaultAspectRatio;
    const double height = width / ratio;
    const QRectF frame(old.left() - (width - old.width()) / 2, old.top(), width, height);
    m_panel->setResizeAspectRatio(width / height);
    m_panel->animateFrame(frame.toRect(), 0.18, showCurve());
}

void FloatingReferenceController::adjustAspectRatio(double ratio, const ResultRow& row)
{
    if (row.kind != FileKind::video || !m_panel || !m_activeRow || m_activeRow->url != row.url) return;
    if (!std::isfinite(ratio) || ratio <= 0) return;
    ratio = std::clamp(ratio, 0.42, 2.6);
    m_aspectRatio = ratio;
    const QRectF old = m_panel->targetFrame();
    double width = old.width() > 0 ? old.width() : VideoPlayerSizePresets::width(m_preset);
    if (ratio >= 1) width = std::max(std::min(width, 920.0), 360.0);
    const QSizeF size = videoTargetSize(width, ratio, std::min(visibleHeight(), 800.0));
    const QSizeF minimum = ratio >= 1 ? QSizeF(320, 320 / ratio) : QSizeF(std::max(ratio * 260, 220.0), 260);
    m_panel->setSizeLimits(rounded(minimum),
                           rounded(QSizeF(maximumWidth, maximumWidth / ratio)).boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)));
    m_panel->setResizeAspectRatio(size.width() / size.height());
    m_panel->animateFrame(QRectF(old.topLeft(), size).toRect(), 0.22, showCurve());
}
