// FeatureGuideShortcutCard: see FeatureGuideShortcutCard.h.
#include "onboarding/FeatureGuideShortcutCard.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/StringTable.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

using StringTable::localized;
using ComponentPainter::color;
using ComponentPainter::lineHeight;

namespace {

constexpr double inset = 12;

QFont capFont() { return AppTypography::system(11.5, QFont::DemiBold, AppTypography::Design::monospaced); }
QFont labelFont() { return AppTypography::system(12, QFont::DemiBold); }
QFont descFont() { return AppTypography::system(11.5); }
double capHeight() { return lineHeight(capFont()) + 7; }

} // namespace

FeatureGuideShortcutCard::FeatureGuideShortcutCard(FeatureGuideContent::ShortcutCard card, QWidget* parent)
    : FeatureGuideSurface(10, parent), m_card(std::move(card))
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    policy.setHorizontalStretch(1);
    setSizePolicy(policy);
}

QList<QRectF> FeatureGuideShortcutCard::capRects() const { return capRects(width()); }

QList<QRectF> FeatureGuideShortcutCard::capRects(double cardWidth) const
{
    // Caps that do not fit beside the ones before them start a new row.
    QList<QRectF> rects;
    double x = inset;
    double y = inset;
    for (const QString& key : m_card.keys) {
        const double width = ComponentPainter::textWidth(key, capFont()) + 14;
        if (x > inset && x + width > cardWidth - inset) {
            x = inset;
            y += capHeight() + 4;
        }
        rects << QRectF(x, y, width, capHeight());
        x += width + 4;
    }
    return rects;
}

QStringList FeatureGuideShortcutCard::labelLines(double width) const
{
    return ComponentPainter::wrappedLines(localized(m_card.label), labelFont(), std::max(1.0, width - 2 * inset), 4);
}

QStringList FeatureGuideShortcutCard::descriptionLines(double width) const
{
    return ComponentPainter::wrappedLines(localized(m_card.desc), descFont(), std::max(1.0, width - 2 * inset), 12);
}

int FeatureGuideShortcutCard::heightForWidth(int width) const
{
    const QList<QRectF> caps = capRects(width);
    const double capsBottom = caps.isEmpty() ? inset : caps.last().bottom();
    const double content = capsBottom - inset + 8 + labelLines(width).size() * lineHeight(labelFont()) + 2 +
                           descriptionLines(width).size() * lineHeight(descFont());
    return int(std::ceil(std::max(floorHeight, content + 2 * inset)));
}

QSize FeatureGuideShortcutCard::sizeHint() const { return {180, heightForWidth(180)}; }

QSize FeatureGuideShortcutCard::minimumSizeHint() const { return {100, int(floorHeight)}; }

void FeatureGuideShortcutCard::paintEvent(QPaintEvent* event)
{
    FeatureGuideSurface::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QRectF> caps = capRects();
    for (int index = 0; index < caps.size(); ++index) {
        ComponentPainter::fillAndStroke(painter, ComponentPainter::rounded(caps[index], 5),
                                        color(SystemColors::primary(), 0.07), color(SystemColors::primary(), 0.10));
        ComponentPainter::text(painter, caps[index], m_card.keys[index], capFont(), color(SystemColors::primary()),
                               Qt::AlignCenter, Qt::ElideNone);
    }
    const double textWidth = std::max(0.0, width() - 2 * inset);
    double y = (caps.isEmpty() ? inset : caps.last().bottom()) + 8;
    for (const QString& line : labelLines(width())) {
        ComponentPainter::text(painter, QRectF(inset, y, textWidth, lineHeight(labelFont())), line, labelFont(),
                               color(SystemColors::primary()));
        y += lineHeight(labelFont());
    }
    y += 2;
    for (const QString& line : descriptionLines(width())) {
        ComponentPainter::text(painter, QRectF(inset, y, textWidth, lineHeight(descFont())), line, descFont(),
                               color(SystemColors::secondary()));
        y += lineHeight(descFont());
    }
}
