// ColorPaletteBar: see ColorPaletteBar.h.
#include "components/ColorPaletteBar.h"

#include "appcore/GuiThread.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "components/HexColor.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QThreadPool>
#include <QToolTip>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <utility>

namespace {

// Shared by the dots' positions, the width hint and the room for the hover text, so that they stay
// in line.
constexpr double sidePadding = 8;

} // namespace

// Uses empty services: the real extractor is filled in below, and the shared shield and toasts are
// chosen at copy time.
ColorPaletteBar::ColorPaletteBar(const QString& url, QWidget* parent) : ColorPaletteBar(url, parent, Services{}) {}

ColorPaletteBar::ColorPaletteBar(const QString& url, QWidget* parent, Services services)
    : QWidget(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("colorPaletteBar"));
    // Without tracking, move events would come only while a button is held, and hovering would
    // show nothing.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Has to be set before setUrl, which may start a load with it at once.
    if (!m_services.extract)
        m_services.extract = [](const QString& path) { return ColorPaletteExtractor::extract(path); };
    applyHeight();
    setUrl(url);
}

// Starts over for another picture. Each accepted call counts the generation up, and that is what
// makes results still under way out of date.
void ColorPaletteBar::setUrl(const QString& url)
{
    // The generation test lets the very first call through, even when an empty url equals the
    // still empty m_url.
    if (url == m_url && m_generation > 0) return;
    m_url = url;
    // A new picture: the old colours go at once, whatever the old load does.
    ++m_generation;
    m_palette.reset();
    m_hovered.reset();
    m_loading = false;
    // An empty url loads nothing and the bar collapses, yet the generation has moved on, so an
    // older load cannot fill it.
    if (!m_url.isEmpty()) startLoad();
    applyHeight();
    update();
    Q_EMIT shownChanged();
}

// Extracts on a pool thread and hands the result back through GuiThread::post. The worker gets
// copies of all it needs and does not touch the bar's members.
void ColorPaletteBar::startLoad()
{
    m_loading = true;
    const std::uint64_t generation = m_generation;
    const QString url = m_url;
    const auto extract = m_services.extract;
    // The bar may be destroyed while the load runs; the pointer is tested only in the posted
    // function, just before use.
    QPointer<ColorPaletteBar> self(this);
    (void)QtConcurrent::run(QThreadPool::globalInstance(), [self, generation, url, extract] {
        // Runs off the GUI thread, so an extractor passed in through the services must allow that.
        std::optional<ColorPalette> palette = extract(url);
        GuiThread::post(
            [self, generation, url, palette = std::move(palette)]() mutable {
                if (self) self->finishLoad(generation, url, std::move(palette));
            });
    });
}

// The url alone would not tell loads apart: after A, B and A again, the first result for A matches
// the url but carries an older generation, so it is dropped.
void ColorPaletteBar::finishLoad(std::uint64_t generation, const QString& url, std::optional<ColorPalette> palette)
{
    // A load for an earlier picture: its result is dropped, and the loading
    // state stays with the load that is current.
    if (generation != m_generation || url != m_url) return;
    // None is a valid result: with loading over, the bar then shows nothing and takes no height.
    m_palette = std::move(palette);
    m_loading = false;
    applyHeight();
    update();
    Q_EMIT shownChanged();
}

// The one place that decides the state; height, hit testing and painting all ask here. A palette
// without buckets counts as nothing.
ColorPaletteBar::Shown ColorPaletteBar::shown() const
{
    if (m_palette && !m_palette->buckets.empty()) return Shown::palette;
    if (m_loading) return Shown::placeholder;
    return Shown::nothing;
}

// At most the first maxDots buckets, in palette order. A dot's index is its index in this list,
// which dotAt, copyBucket and the painting rely on.
std::vector<ColorBucket> ColorPaletteBar::dotBuckets() const
{
    if (!m_palette) return {};
    const auto& buckets = m_palette->buckets;
    return {buckets.begin(), buckets.begin() + std::min<std::ptrdiff_t>(maxDots, std::ptrdiff_t(buckets.size()))};
}

// The dots run in one row from the left padding, centred in the strip's height. Painting and hit
// testing share this, so what is seen is what is hit.
QRectF ColorPaletteBar::dotRect(int index) const
{
    const double top = (stripHeight - dotSize) / 2;
    return {sidePadding + double(index) * (dotSize + dotSpacing), top, dotSize, dotSize};
}

int ColorPaletteBar::dotAt(const QPointF& point) const
{
    if (shown() != Shown::palette) return -1;
    const int count = int(dotBuckets().size());
    for (int index = 0; index < count; ++index)
        if (dotRect(index).contains(point)) return index;
    return -1;
}

// Cuts off rather than rounds: 0.129 gives 12. The percentages shown may therefore add up to less
// than 100.
int ColorPaletteBar::percent(float ratio)
{
    return int(ratio * 100.0f);
}

QString ColorPaletteBar::hoverText(const ColorBucket& bucket)
{
    return bucket.hex + QStringLiteral(" \u00B7 ") + QString::number(percent(bucket.ratio)) + QLatin1Char('%');
}

QString ColorPaletteBar::dotToolTip(const ColorBucket& bucket)
{
    return StringTable::formatted(QStringLiteral("%@: %@ (%lld%%) \u00B7 Click to copy"),
                                  {StringTable::localized(DominantColorNames::rawValue(bucket.name)), bucket.hex,
                                   qint64(percent(bucket.ratio))});
}

void ColorPaletteBar::copyBucket(int index)
{
    const auto buckets = dotBuckets();
    // Guards the access below; -1, the answer for no dot, ends here too.
    if (index < 0 || index >= int(buckets.size())) return;
    const QString hex = buckets[std::size_t(index)].hex;
    // Services that were not passed in fall back to the shared ones.
    const PrivacyShieldStore& shield = m_services.shield ? *m_services.shield : PrivacyShieldStore::shared();
    // The text goes out as it is, also when it is no colour the bar can draw.
    SafeClipboard::copy(hex, shield.isActive(), m_services.pasteboard, &shield);
    ToastManager& toasts = m_services.toasts ? *m_services.toasts : ToastManager::shared();
    toasts.show(StringTable::formatted(QStringLiteral("Copied %@ to clipboard"), {hex}),
                QStringLiteral("paintpalette.fill"));
}

void ColorPaletteBar::setHovered(std::optional<ColorBucket> bucket)
{
    // Buckets are told apart by name, here and in paintEvent. When both are empty or the names
    // agree nothing happens, so moving within one dot causes no repaint or signal.
    const bool same = (m_hovered.has_value() == bucket.has_value()) && (!bucket || m_hovered->name == bucket->name);
    if (same) return;
    m_hovered = std::move(bucket);
    update();
    Q_EMIT shownChanged();
}

void ColorPaletteBar::applyHeight()
{
    // A fixed height of 0 makes the bar give up its row when it has nothing to show.
    setFixedHeight(shown() == Shown::nothing ? 0 : stripHeight);
}

QSize ColorPaletteBar::sizeHint() const
{
    const int dots = int(dotBuckets().size());
    // The max keeps the spacing from going negative without dots: the width is then 16 + 120 =
    // 136.
    const int width = int(2 * sidePadding + dots * dotSize + std::max(0, dots - 1) * dotSpacing) + 120;
    return {width, shown() == Shown::nothing ? 0 : stripHeight};
}

void ColorPaletteBar::paintEvent(QPaintEvent*)
{
    const Shown now = shown();
    if (now == Shown::nothing) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath backing = ComponentPainter::rounded(QRectF(rect()), 6);
    // While loading, a fainter backing of the same height holds the place, so the layout does not
    // jump when the colours arrive.
    if (now == Shown::placeholder) {
        painter.fillPath(backing, ComponentPainter::color(SystemColors::primary(), 0.025));
        return;
    }
    painter.fillPath(backing, ComponentPainter::color(SystemColors::primary(), 0.035));
    const auto buckets = dotBuckets();
    for (int index = 0; index < int(buckets.size()); ++index) {
        const ColorBucket& bucket = buckets[std::size_t(index)];
        const bool hovered = m_hovered && m_hovered->name == bucket.name;
        const QRectF dot = dotRect(index);
        QPainterPath circle;
        circle.addEllipse(dot);
        ComponentPainter::shadow(painter, circle, QColor(0, 0, 0, int(255 * (hovered ? 0.3 : 0.08))),
                                 hovered ? 2.5 : 1.0, {0, 0});
        // Text that cannot be parsed as a colour still gets a dot, in grey, and can be hovered and
        // copied.
        painter.fillPath(circle, HexColor::parseOr(bucket.hex, QColor(Qt::gray)));
        const double ring = hovered ? 1.5 : 1.0;
        QColor white(Qt::white);
        if (!hovered) white.setAlphaF(0.4f);
        painter.setPen(QPen(white, ring));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the circle is inset by half the ring's width, 0.75 for
        // the hovered 1.5, to keep the ring within the dot.
        painter.drawEllipse(dot.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
    }
    if (m_hovered) {
        painter.setFont(AppTypography::system(11, QFont::Medium, AppTypography::Design::monospaced, true));
        painter.setPen(ComponentPainter::color(SystemColors::secondary()));
        // The text sits at the right end, inside the same padding the dots start from.
        const QRectF room = QRectF(rect()).adjusted(sidePadding, 0, -sidePadding, 0);
        painter.drawText(room, Qt::AlignRight | Qt::AlignVCenter, hoverText(*m_hovered));
    }
}

void ColorPaletteBar::mouseMoveEvent(QMouseEvent* event)
{
    const int index = dotAt(event->position());
    // The index is tested before the list is read, as -1 would be out of range.
    setHovered(index < 0 ? std::nullopt : std::optional<ColorBucket>(dotBuckets()[std::size_t(index)]));
    setCursor(index < 0 ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void ColorPaletteBar::mousePressEvent(QMouseEvent* event)
{
    // Only remembers the dot; copying waits for the release. A press of another button clears it.
    m_pressedDot = event->button() == Qt::LeftButton ? dotAt(event->position()) : -1;
}

void ColorPaletteBar::mouseReleaseEvent(QMouseEvent* event)
{
    // Taken and cleared in one step, so a release without a press of its own copies nothing.
    const int pressed = std::exchange(m_pressedDot, -1);
    // The release must be on the dot that was pressed; dragging off it cancels the copy.
    if (event->button() == Qt::LeftButton && pressed >= 0 && dotAt(event->position()) == pressed) copyBucket(pressed);
}

void ColorPaletteBar::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // No move event comes once the pointer is outside, so the highlight has to be cleared here.
    setHovered(std::nullopt);
}

bool ColorPaletteBar::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = dotAt(help->pos());
        // The rectangle passed along makes Qt hide the tip once the pointer leaves that dot.
        // Between dots a tip still showing is hidden.
        if (index >= 0)
            QToolTip::showText(help->globalPos(), dotToolTip(dotBuckets()[std::size_t(index)]), this,
                               dotRect(index).toRect());
        else
            QToolTip::hideText();
        // Handled in either case, so QWidget's own tooltip handling does not run.
        return true;
    }
    return QWidget::event(event);
}
