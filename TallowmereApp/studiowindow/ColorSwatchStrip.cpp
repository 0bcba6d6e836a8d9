// ColorSwatchStrip: see ColorSwatchStrip.h.
#include "studiowindow/ColorSwatchStrip.h"

#include "components/ComponentPainter.h"
#include "components/StringTable.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {
// Shows the palette's colours as a row of dots and turns clicks and tooltips back into colours.
// Painting, hit testing and the size hint share one geometry, built from the order of allCases(),
// the dot size and the spacing, so a change to one must be carried to the others. A click only
// emits colourChosen; the ring moves once the host answers with setSelected().
constexpr double ringInset = 2;  // room for the ring around the chosen dot
}

ColorSwatchStrip::ColorSwatchStrip(double dotSize, double spacing, QWidget* parent)
    : QWidget(parent), m_dotSize(dotSize), m_spacing(spacing)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(StringTable::localized(QStringLiteral("Color")));
}

void ColorSwatchStrip::setSelected(std::optional<DominantColorName> colour)
{
    // Nothing is emitted here, so a host can call this from its colourChosen handler without a
    // loop.
    if (m_selected == colour) return;
    m_selected = colour;
    update();
}

QRectF ColorSwatchStrip::dotRect(DominantColorName colour) const
{
    const auto& all = DominantColorNames::allCases();
    const auto index = std::find(all.begin(), all.end(), colour) - all.begin();
    // With dots of 16 and a spacing of 6, the colour at index 2 starts at x = 2 + 2 * 22 = 46.
    return {ringInset + double(index) * (m_dotSize + m_spacing), ringInset, m_dotSize, m_dotSize};
}

QSize ColorSwatchStrip::sizeHint() const
{
    const auto count = double(DominantColorNames::allCases().size());
    // n dots have n - 1 gaps: five dots of 16 with a spacing of 6 need 80 + 24 + 4 = 108.
    return {int(std::ceil(count * m_dotSize + (count - 1) * m_spacing + 2 * ringInset)),
            int(std::ceil(m_dotSize + 2 * ringInset))};
}

std::optional<DominantColorName> ColorSwatchStrip::colourAt(const QPointF& point) const
{
    // Each hit area takes half the gap on both sides, so neighbours meet without a dead strip; a
    // point on the shared edge goes to the earlier colour.
    for (const DominantColorName colour : DominantColorNames::allCases())
        if (dotRect(colour).adjusted(-m_spacing / 2, -ringInset, m_spacing / 2, ringInset).contains(point))
            return colour;
    return std::nullopt;
}

void ColorSwatchStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const DominantColorName colour : DominantColorNames::allCases()) {
        const QRectF dot = dotRect(colour);
        painter.setPen(QPen(ComponentPainter::color(SystemColors::primary(), 0.15), 0.5));
        painter.setBrush(QColor(DominantColorNames::hex(colour)));
        painter.drawEllipse(dot);
        if (m_selected == colour) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(ComponentPainter::color(SystemColors::accent()), 1.5));
            painter.drawEllipse(dot.adjusted(-1.5, -1.5, 1.5, 1.5));
        }
    }
}

void ColorSwatchStrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    if (const auto colour = colourAt(event->position())) Q_EMIT colourChosen(*colour);
}

bool ColorSwatchStrip::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const auto colour = colourAt(help->pos()))
            QToolTip::showText(help->globalPos(), StringTable::localized(DominantColorNames::shortTitle(*colour)), this);
        else
            QToolTip::hideText();
        // The tooltip event counts as handled between dots too, so QWidget adds no tooltip of its
        // own.
        return true;
    }
    return QWidget::event(event);
}
