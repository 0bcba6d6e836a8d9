// Frosted surfaces, the sidebar backgrounds and scroller suppression.
#include "components/Surfaces.h"

#include "components/ComponentPainter.h"
#include "components/StudioAnimation.h"
#include "components/PlatformFlags.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace ComponentPainter;

// Paints frosted surfaces by rendering the window without the widget into an image, blurring that
// at a quarter of its size and laying a tint over it. Paint events pass a shape, a material and a
// blending to the static paintFrosted, which does the grabbing and blurring. A file-wide flag
// marks a grab in progress, so surfaces painted during it draw nothing and the render can't
// recurse; it is unguarded and relies on painting in one thread. The sidebar row background and
// the scroll bar suppression are independent of this path.
VisualEffectBlur::VisualEffectBlur(SurfaceMaterial material, QWidget* parent, SurfaceBlending blending)
    : QWidget(parent), m_material(material), m_blending(blending) {}

void VisualEffectBlur::setBlending(SurfaceBlending blending) {
    if (m_blending == blending)
        return;
    m_blending = blending;
    update();
}

void VisualEffectBlur::setMaterial(SurfaceMaterial material) {
    if (m_material == material)
        return;
    m_material = material;
    update();
}

TokenColor VisualEffectBlur::tint(SurfaceMaterial material) {
    switch (material) {
    case SurfaceMaterial::sidebar: return {Tokens::hex("#2B2B2D", 0.92), Tokens::hex("#EDEDEF", 0.92)};
    case SurfaceMaterial::hudWindow: return {Tokens::hex("#1E1E20", 0.88), Tokens::hex("#F3F3F5", 0.88)};
    case SurfaceMaterial::ultraThin: return {Tokens::hex("#3A3A3C", 0.55), Tokens::hex("#FAFAFC", 0.55)};
    case SurfaceMaterial::regular: return {Tokens::hex("#2A2A2C", 0.92), Tokens::hex("#F4F4F6", 0.92)};
    }
    return {};
}

void VisualEffectBlur::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPainterPath whole;
    whole.addRect(QRectF(rect()));
    paintFrosted(painter, this, whole, m_material, m_blending);
}

namespace {

// Set while a window renders itself for a backdrop: the frosted widgets
// (and everything else being grabbed) must not grab again.
bool grabbingBackdrop = false;

// One horizontal and one vertical box pass of `radius` over a premultiplied
// ARGB image, with the edges extended.
void boxPass(QImage& image, int radius) {
    if (radius < 1)
        return;
    const int w = image.width(), h = image.height();
    std::vector<QRgb> line(size_t(std::max(w, h)));
    // `at` turns an index into a pixel address, so the same code runs along rows and columns.
    auto run = [&](int length, auto at) {
        const int window = 2 * radius + 1;
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](QRgb p, int sign) {
            sum[0] += sign * qAlpha(p);
            sum[1] += sign * qRed(p);
            sum[2] += sign * qGreen(p);
            sum[3] += sign * qBlue(p);
        };
        // Fills the window for pixel 0, repeating the edge: radius 2 adds pixels 0, 0, 0, 1 and 2.
        for (int i = -radius; i <= radius; ++i)
            add(*at(std::clamp(i, 0, length - 1)), 1);
        for (int i = 0; i < length; ++i) {
            // Goes to a side buffer because later positions still have to subtract the unblurred
            // values. Averaging all four channels alike keeps each colour no greater than alpha,
            // as premultiplied pixels require.
            line[size_t(i)] = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            // Slides the window by one instead of summing afresh, so the cost per pixel doesn't
            // grow with the radius. With radius 1 at i = 4, the window 3 to 5 gains 6 and drops 3.
            add(*at(std::clamp(i + radius + 1, 0, length - 1)), 1);
            add(*at(std::clamp(i - radius, 0, length - 1)), -1);
        }
        for (int i = 0; i < length; ++i)
            *at(i) = line[size_t(i)];
    };
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        run(w, [row](int x) { return row + x; });
    }
    // Works on the result of the horizontal pass; the two together make a square box.
    for (int x = 0; x < w; ++x)
        run(h, [&image, x](int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)) + x; });
}

} // namespace

QImage VisualEffectBlur::blurred(const QImage& image, double radius) {
    if (image.isNull())
        return image;
    // Rounded up, so 101 px become 26 and a side never falls to 0.
    const QSize small((image.width() + 3) / 4, (image.height() + 3) / 4);
    QImage work = image.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three box passes of a third of the radius come close to a gaussian.
    const int box = std::max(1, int(std::lround(radius / 4.0 / 3.0 * 1.7)));
    for (int pass = 0; pass < 3; ++pass)
        boxPass(work, box);
    return work.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool VisualEffectBlur::isGrabbingBackdrop() { return grabbingBackdrop; }

void VisualEffectBlur::paintFrosted(QPainter& painter, QWidget* widget, const QPainterPath& shape,
                                    SurfaceMaterial material, SurfaceBlending blending) {
    // Not even the tint is drawn, so a frosted surface leaves no trace in another one's backdrop.
    if (grabbingBackdrop)
        return;  // this surface is itself behind another one being drawn
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QWidget* top = widget->window();
    double tintOpacity = 1.0;
    // A widget that is its own window has nothing of that window beneath it, so it gets the tint
    // alone at full strength.
    if (blending == SurfaceBlending::withinWindow && top != widget) {
        // What the window shows under the widget's shape, a margin around it
        // so the blur has something to pull in from the edges, with the
        // widget itself (and its children) hidden from the render.
        const int margin = int(blurRadius) * 2;
        const QRect mine = shape.boundingRect().toAlignedRect();
        // In window coordinates, widened by the margin and then cut to the window. At the window's
        // edge the margin is lost, and the blur repeats the edge pixels instead.
        const QRect area = QRect(widget->mapTo(top, mine.topLeft()), mine.size()).adjusted(-margin, -margin, margin, margin)
                               .intersected(top->rect());
        if (!area.isEmpty()) {
            const double ratio = widget->devicePixelRatioF();
            // Allocated in device pixels: an area of 100 by 40 at ratio 2 needs an image of 200 by
            // 80.
            QImage backdrop(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            backdrop.setDevicePixelRatio(ratio);
            backdrop.fill(Qt::transparent);
            const bool wasVisible = widget->testAttribute(Qt::WA_WState_Visible);
            const bool wasHidden = widget->testAttribute(Qt::WA_WState_Hidden);
            // Must be set before the render, which paints the other frosted widgets of the window;
            // without it each of them would start a render of its own.
            grabbingBackdrop = true;
            // Hidden for the render only, without hide and show events: the
            // window's picture must not include this widget, which is in the
            // middle of painting.
            widget->setAttribute(Qt::WA_WState_Visible, false);
            widget->setAttribute(Qt::WA_WState_Hidden, true);
            // The empty offset puts the area's top left corner at the image's origin, which the
            // mapping back below counts on.
            top->render(&backdrop, QPoint(), QRegion(area), QWidget::DrawWindowBackground | QWidget::DrawChildren);
            // Both attributes go back to their saved values right after the render, so Qt's own
            // record of the widget's visibility stays true.
            widget->setAttribute(Qt::WA_WState_Hidden, wasHidden);
            widget->setAttribute(Qt::WA_WState_Visible, wasVisible);
            grabbingBackdrop = false;
            // The radius is scaled like the image, so the blur looks equally wide at every pixel
            // ratio.
            const QImage soft = blurred(backdrop, blurRadius * ratio);
            // Intersecting keeps any clip the caller has set, and the restore() at the end takes
            // this one off again.
            painter.setClipPath(shape, Qt::IntersectClip);
            // Often negative, because the area reaches past the widget by the margin; the clip
            // hides that part.
            const QPoint origin = widget->mapFrom(top, area.topLeft());
            painter.drawImage(QRectF(origin, QSizeF(area.size())), soft);
            // Over a real blur the tint can be lighter and still read.
            tintOpacity = 0.8;
        }
    }
    painter.fillPath(shape, color(tint(material), tintOpacity));
    painter.restore();
}

FinderSidebarBackground::FinderSidebarBackground(QWidget* parent) : VisualEffectBlur(SurfaceMaterial::sidebar, parent) {}

void FinderSidebarBackground::paintEvent(QPaintEvent* event) {
    VisualEffectBlur::paintEvent(event);
    // Opened only after the base class has finished, since a widget can have just one active
    // painter at a time.
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, color(Tokens::finderSidebarTop(), 0.4));
    gradient.setColorAt(1, color(Tokens::finderSidebar(), 0.2));
    painter.fillRect(rect(), gradient);
}

StudioSidebarRowBackground::StudioSidebarRowBackground(double cornerRadius, QWidget* parent)
    : QWidget(parent), m_radius(cornerRadius) {}

void StudioSidebarRowBackground::setState(bool isSelected, bool isHovered, bool isDropTarget) {
    m_selected = isSelected;
    m_hovered = isHovered;
    m_dropTarget = isDropTarget;
    update();
}

// Chooses one fill by rank: drop target first, then hover, then none. Selection suppresses the
// hover look and is reported as a separate layer that paintEvent lays over the base fill.
SidebarRowLook StudioSidebarRowBackground::look(bool isSelected, bool isHovered, bool isDropTarget, bool reduceMotion) {
    SidebarRowLook look;
    if (isDropTarget)
        look.baseFill = SystemColors::accent().withAlpha(0.18);
    else if (isHovered && !isSelected)
        look.baseFill = SystemColors::primary().withAlpha(0.05);
    else
        look.baseFill = {QColor(0, 0, 0, 0), QColor(0, 0, 0, 0)};
    // Decided apart from the fill, so an unselected row that is both hovered and a drop target has
    // the accent fill and this border.
    if (isHovered && !isSelected)
        look.hoverBorder = SystemColors::primary().withAlpha(0.04);
    // Left out during a drop, so that the accent fill shows undimmed.
    look.selectionLayer = isSelected && !isDropTarget;
    look.seconds = StudioAnimation::of(StudioAnimation::Motion::hover, reduceMotion).seconds;
    return look;
}

void StudioSidebarRowBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const SidebarRowLook l = look(m_selected, m_hovered, m_dropTarget, PlatformFlags::shared().reduceMotion());
    const QPainterPath path = rounded(QRectF(rect()), m_radius);
    fillAndStroke(painter, path, color(l.baseFill), l.hoverBorder ? color(*l.hoverBorder) : QColor(Qt::transparent));
    if (l.selectionLayer)
        fillAndStroke(painter, path, color(SystemColors::primary(), 0.13), color(SystemColors::primary(), 0.06));
}

ScrollerSuppression* ScrollerSuppression::install(QAbstractScrollArea* area) {
    if (!area)
        return nullptr;
    // The area becomes the parent, so the filter lives exactly as long as the area unless it is
    // deleted earlier. Each call adds another filter.
    auto* suppression = new ScrollerSuppression(area);
    area->installEventFilter(suppression);
    suppression->suppress();
    return suppression;
}

ScrollerSuppression::ScrollerSuppression(QAbstractScrollArea* area) : QObject(area), m_area(area) {}

void ScrollerSuppression::suppress() {
    QPointer<QAbstractScrollArea> area(m_area);
    // After the current pass, like every request; a gone area does nothing.
    QTimer::singleShot(0, this, [area] {
        if (!area)
            return;
        // Written only when it differs, because a policy change can lay the area out again and
        // bring further events to eventFilter.
        if (area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    });
}

// Asks again after events that may follow a changed policy. Several in a row merely queue several
// checks, and the event itself is passed on to the area.
bool ScrollerSuppression::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_area && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize
                              || event->type() == QEvent::Show))
        suppress();
    return QObject::eventFilter(watched, event);
}
