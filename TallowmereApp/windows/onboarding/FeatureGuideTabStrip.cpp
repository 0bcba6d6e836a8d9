// FeatureGuideTabStrip: see FeatureGuideTabStrip.h.
#include "onboarding/FeatureGuideTabStrip.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "onboarding/FeatureGuideMockupGeometry.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

using StringTable::localized;
using ComponentPainter::color;
namespace Geometry = FeatureGuideMockupGeometry;

namespace {

constexpr double symbolSize = 11;

QFont tabTitleFont(bool active) { return AppTypography::system(11.5, active ? QFont::DemiBold : QFont::Medium); }

} // namespace

FeatureGuideTabStrip::FeatureGuideTabStrip(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, qOverload<>(&QWidget::update));
}

void FeatureGuideTabStrip::setHighlight(VisualDemoTab active, std::optional<VisualDemoTab> previous, double progress)
{
    m_active = active;
    m_previous = progress >= 1 ? std::nullopt : previous;
    m_progress = progress;
    update();
}

void FeatureGuideTabStrip::setCompact(bool compact)
{
    if (compact == m_compact) return;
    m_compact = compact;
    updateGeometry();
    update();
}

int FeatureGuideTabStrip::fullWidth() const
{
    return int(std::ceil(Geometry::stripSize(labelWidths(false), labelHeight()).width()));
}

QList<double> FeatureGuideTabStrip::labelWidths(bool compact) const
{
    // Sized for the semibold title, so a tab keeps its width when it turns active.
    QList<double> widths;
    for (const auto& tab : FeatureGuideContent::demoTabs())
        widths << (compact ? symbolSize
                           : std::ceil(symbolSize + Geometry::tabSymbolGap +
                                       ComponentPainter::textWidth(localized(tab.title), tabTitleFont(true))));
    return widths;
}

double FeatureGuideTabStrip::labelHeight() const { return std::ceil(QFontMetricsF(tabTitleFont(true)).height()); }

QList<QRectF> FeatureGuideTabStrip::tabRects() const
{
    return Geometry::tabRects(labelWidths(m_compact), labelHeight());
}

QSize FeatureGuideTabStrip::sizeHint() const
{
    const QSizeF size = Geometry::stripSize(labelWidths(m_compact), labelHeight());
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

int FeatureGuideTabStrip::tabAt(QPointF point) const
{
    const QList<QRectF> rects = tabRects();
    for (int index = 0; index < rects.size(); ++index)
        if (rects[index].contains(point)) return index;
    return -1;
}

void FeatureGuideTabStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color(Tokens::tokenCapsule()));
    painter.drawPath(ComponentPainter::rounded(QRectF(rect()), 8));
    const QList<QRectF> rects = tabRects();
    const auto& tabs = FeatureGuideContent::demoTabs();
    for (int index = 0; index < tabs.size(); ++index) {
        const VisualDemoTab tab = tabs[index].tab;
        // How far this tab is highlighted: the new one fades in as the old one fades out.
        double lit = 0;
        if (tab == m_active) lit = m_previous ? m_progress : 1;
        else if (m_previous && tab == *m_previous) lit = 1 - m_progress;
        const QRectF r = rects[index];
        if (lit > 0) {
            painter.save();
            painter.setOpacity(lit);
            ComponentPainter::fillAndStroke(painter, ComponentPainter::rounded(r, 6), color(Tokens::tokenSegmentActive()),
                                            color(SystemColors::primary(), 0.10));
            painter.restore();
        }
        const bool active = lit >= 0.5;
        const QColor ink = active ? color(SystemColors::primary()) : color(SystemColors::secondary());
        const QRectF label = r.adjusted(Geometry::tabInsetX, Geometry::tabInsetY, -Geometry::tabInsetX, -Geometry::tabInsetY);
        ComponentPainter::symbol(painter, tabs[index].symbol,
                                 QRectF(label.left(), label.center().y() - symbolSize / 2, symbolSize, symbolSize),
                                 symbolSize, ink);
        if (!m_compact)
            ComponentPainter::text(painter, label.adjusted(symbolSize + Geometry::tabSymbolGap, 0, 2, 0),
                                   localized(tabs[index].title), tabTitleFont(active), ink);
    }
}

void FeatureGuideTabStrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const int index = tabAt(event->position());
    if (index >= 0) Q_EMIT tabClicked(FeatureGuideContent::demoTabs()[index].tab);
}

bool FeatureGuideTabStrip::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = m_compact ? tabAt(help->pos()) : -1;
        if (index >= 0) QToolTip::showText(help->globalPos(), localized(FeatureGuideContent::demoTabs()[index].title), this);
        else QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
