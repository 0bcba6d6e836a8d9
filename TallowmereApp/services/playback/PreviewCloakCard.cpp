// PreviewCloakCard: see PreviewCloakCard.h.
#include "playback/PreviewCloakCard.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/Surfaces.h"
#include "playback/GlassSurface.h"
#include "previewrender/Previews.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr double shadowRoom = 10;

QString cloakedText() { return StringTable::localized(QStringLiteral("Preview Cloaked")); }
QString revealText() { return StringTable::localized(QStringLiteral("Reveal")); }
QFont cloakTitleFont() { return AppTypography::system(11.5, QFont::DemiBold); }
QFont revealFont() { return AppTypography::system(11, QFont::Medium); }
double buttonWidth() { return 10 + 4 + ComponentPainter::textWidth(revealText(), revealFont()) + 20; }
} // namespace

PreviewCloakCard::PreviewCloakCard(Look look, std::function<void()> onReveal, QWidget* parent)
    : QWidget(parent), m_look(look), m_onReveal(std::move(onReveal))
{
    Previews::ensureSymbols();
    setObjectName(QStringLiteral("cloakCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    resize(sizeHint());
}

QSize PreviewCloakCard::sizeHint() const
{
    const double inner = std::max(ComponentPainter::textWidth(cloakedText(), cloakTitleFont()), buttonWidth());
    return QSize(int(inner + 24 + 2 * shadowRoom + 1), int(18 + 8 + 15 + 8 + 22 + 24 + 2 * shadowRoom + 1));
}

QRectF PreviewCloakCard::cardRect() const
{
    return QRectF(rect()).adjusted(shadowRoom, shadowRoom, -shadowRoom, -shadowRoom);
}

QRectF PreviewCloakCard::revealButtonRect() const
{
    const QRectF card = cardRect();
    const double w = buttonWidth();
    return {card.center().x() - w / 2, card.bottom() - 12 - 22, w, 22};
}

void PreviewCloakCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect();
    const bool glass = m_look == Look::glass;
    const QPainterPath shape = ComponentPainter::rounded(card, glass ? 12 : 10);
    ComponentPainter::shadow(painter, shape, QColor(0, 0, 0, glass ? 51 : 38), glass ? 8 : 6, QPointF(0, 2));
    if (glass) {
        GlassSurface::paint(painter, this, shape, false);
    } else {
        VisualEffectBlur::paintFrosted(painter, this, shape, SurfaceMaterial::ultraThin, SurfaceBlending::withinWindow);
        painter.setPen(QPen(ComponentPainter::color(SystemColors::primary(), 0.12), 0.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(ComponentPainter::rounded(card.adjusted(0.25, 0.25, -0.25, -0.25), 10));
    }
    double y = card.top() + 12;
    const QColor eye = glass ? QColor(255, 255, 255, 230) : ComponentPainter::color(SystemColors::accent());
    ComponentPainter::symbol(painter, QStringLiteral("eye.slash.fill"), QRectF(card.left(), y, card.width(), 18), 18, eye);
    y += 18 + 8;
    const QColor label = glass ? QColor(255, 255, 255) : ComponentPainter::color(SystemColors::primary());
    ComponentPainter::text(painter, QRectF(card.left(), y, card.width(), 15), cloakedText(), cloakTitleFont(), label,
                           Qt::AlignCenter);
    const QRectF button = revealButtonRect();
    painter.fillPath(ComponentPainter::rounded(button, 6), ComponentPainter::color(SystemColors::accent()));
    const double textW = ComponentPainter::textWidth(revealText(), revealFont());
    const double left = button.center().x() - (10 + 4 + textW) / 2;
    ComponentPainter::symbol(painter, QStringLiteral("eye.fill"), QRectF(left, button.top(), 10, button.height()), 10, Qt::white);
    ComponentPainter::text(painter, QRectF(left + 14, button.top(), textW + 2, button.height()), revealText(), revealFont(),
                           Qt::white, Qt::AlignVCenter | Qt::AlignLeft);
}

void PreviewCloakCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (revealButtonRect().contains(event->position()) && m_onReveal) m_onReveal();
}
