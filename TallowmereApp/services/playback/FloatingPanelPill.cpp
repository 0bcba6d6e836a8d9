// FloatingPanelPill: see FloatingPanelPill.h.
#include "playback/FloatingPanelPill.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/Surfaces.h"
#include "previewrender/Previews.h"

#include <QPainter>
#include <algorithm>

namespace {
constexpr int pillHeight = 32;
constexpr int widest = 260;
QFont pillTitleFont() { return AppTypography::system(11.5, QFont::Medium); }
} // namespace

FloatingPanelPill::FloatingPanelPill(QWidget* parent) : WindowDragTouchArea(parent)
{
    Previews::ensureSymbols();
    setObjectName(QStringLiteral("floatingPanelPill"));
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setToolTip(StringTable::localized(QStringLiteral("Click to restore the pinned reference")));
}

void FloatingPanelPill::setTitle(const QString& title)
{
    m_title = title;
    update();
}

QSize FloatingPanelPill::sizeHint() const
{
    // Pin, title, restore arrow; the title is cut in the middle past 260.
    const double wanted = 12 + 12 + 6 + ComponentPainter::textWidth(m_title, pillTitleFont()) + 8 + 12 + 12;
    return {int(std::clamp(wanted, 120.0, double(widest))), pillHeight};
}

void FloatingPanelPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QPainterPath shape = ComponentPainter::capsule(area);
    VisualEffectBlur::paintFrosted(painter, this, shape, SurfaceMaterial::hudWindow, SurfaceBlending::behindWindow);
    const QColor accent = ComponentPainter::color(SystemColors::accent());
    const QColor primary = ComponentPainter::color(SystemColors::primary());
    ComponentPainter::symbol(painter, QStringLiteral("pin.fill"), QRectF(area.left() + 12, area.top(), 12, area.height()), 11,
                             accent);
    const QRectF restore(area.right() - 12 - 12, area.top(), 12, area.height());
    const QRectF titleBox(area.left() + 12 + 12 + 6, area.top(), std::max(0.0, restore.left() - 8 - (area.left() + 30)),
                          area.height());
    ComponentPainter::text(painter, titleBox,
                           QFontMetricsF(pillTitleFont()).elidedText(m_title, Qt::ElideMiddle, titleBox.width()), pillTitleFont(),
                           primary, Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
    ComponentPainter::symbol(painter, QStringLiteral("arrow.up.left.and.arrow.down.right"), restore, 11,
                             ComponentPainter::color(SystemColors::secondary()));
    painter.setPen(QPen(ComponentPainter::color(SystemColors::primary(), 0.14), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(ComponentPainter::capsule(area.adjusted(0.25, 0.25, -0.25, -0.25)));
}
