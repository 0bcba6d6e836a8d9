// KindFilterChip: see KindFilterChip.h.
#include "studio/results/KindFilterChip.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"

#include <QPainter>
#include <cmath>

namespace {

// sizeHint() and paintEvent() both lay the chip out from these four values; a part added to one
// must be added to the other, or the text no longer fits the chip.
constexpr double padX = 9;
constexpr double padY = 4;
constexpr double gap = 5;
constexpr double symbolSide = 11;

QFont titleFont(bool selected)
{
    return AppTypography::system(11.5, selected ? QFont::DemiBold : QFont::Medium);
}

QFont countFont()
{
    return AppTypography::system(11, QFont::Normal, AppTypography::Design::monospaced, true);
}

QString countText(const KindChipFace& face)
{
    // No count gives an empty text, while a count of zero gives "0".
    return face.count ? QString::number(*face.count) : QString();
}

} // namespace

KindFilterChip::KindFilterChip(TokenColor iconColor, QWidget* parent)
    : QAbstractButton(parent), m_iconColor(std::move(iconColor))
{
    setObjectName(QStringLiteral("kindChip"));
    // setChecked() has no effect on a button that is not checkable.
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void KindFilterChip::setFace(const KindChipFace& face)
{
    // A click flips the check by itself; the check only ever shows the model.
    setChecked(face.selected);
    // Stands after setChecked(): a click can flip the check while the face stays equal, and
    // returning earlier would leave the flipped check in place.
    if (face == m_face) return;
    m_face = face;
    setText(face.title);
    setToolTip(face.tooltip);
    setAccessibleName(face.count ? face.title + u' ' + countText(face) : face.title);
    // The width depends on title, weight, symbol and count, so the layout must ask for sizeHint()
    // again.
    updateGeometry();
    update();
}

QSize KindFilterChip::sizeHint() const
{
    // A title 40 wide with a symbol and a count 14 wide gives 18 + 40 + 16 + 19 = 93.
    double width = padX * 2 + ComponentPainter::textWidth(m_face.title, titleFont(m_face.selected));
    if (!m_face.symbol.isEmpty()) width += symbolSide + gap;
    if (m_face.count) width += gap + ComponentPainter::textWidth(countText(m_face), countFont());
    // Measures the selected title font, the count font and the symbol whether or not they are
    // shown, so chips keep one height in every state.
    const double line = std::max({QFontMetricsF(titleFont(true)).height(), QFontMetricsF(countFont()).height(), symbolSide});
    return {int(std::ceil(width)), int(std::ceil(line + padY * 2))};
}

bool KindFilterChip::hitButton(const QPoint& position) const
{
    // The same rounded shape as the fill, so a click in the cut-off corners misses the chip.
    return ComponentPainter::rounded(QRectF(rect()), 6).contains(position);
}

void KindFilterChip::paintEvent(QPaintEvent*)
{
    using namespace ComponentPainter;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = m_face.selected;
    if (selected) painter.fillPath(rounded(QRectF(rect()), 6), color(SystemColors::primary(), 0.12));
    const QColor ink = color(selected ? SystemColors::primary() : SystemColors::secondary());
    double x = padX;
    const double middle = height() / 2.0;
    if (!m_face.symbol.isEmpty()) {
        symbol(painter, m_face.symbol, QRectF(x, middle - symbolSide / 2, symbolSide, symbolSide), symbolSide,
               selected ? color(SystemColors::primary()) : color(m_iconColor));
        x += symbolSide + gap;
    }
    const QFont font = titleFont(selected);
    const double titleWidth = textWidth(m_face.title, font);
    // The title keeps its whole width; the chip is sized for it.
    ComponentPainter::text(painter, QRectF(x, 0, titleWidth + 1, height()), m_face.title, font, ink, Qt::AlignVCenter | Qt::AlignLeft,
         Qt::ElideNone);
    // Moves on by the measured width, without the spare point given to the text box, to stay in
    // step with sizeHint().
    x += titleWidth;
    if (m_face.count) {
        x += gap;
        const QString number = countText(m_face);
        QColor faded = ink;
        // Scales the ink's own alpha instead of setting 0.85, so the number stays fainter than its
        // title in either state.
        faded.setAlphaF(faded.alphaF() * 0.85);
        ComponentPainter::text(painter, QRectF(x, 0, textWidth(number, countFont()) + 1, height()), number, countFont(), faded,
             Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
    }
}
