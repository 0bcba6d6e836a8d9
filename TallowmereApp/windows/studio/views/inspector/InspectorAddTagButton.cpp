// The add-tag menu's label.
#include "studio/views/inspector/InspectorAddTagButton.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"

#include <QFontMetricsF>
#include <cmath>

namespace {

constexpr double tagHorizontalMargin = 9;
constexpr double tagVerticalMargin = 4;
constexpr double gap = 4;

QFont titleFont() { return AppTypography::system(11, QFont::Medium); }
double plusSide() { return QFontMetricsF(AppTypography::system(10.5, QFont::DemiBold)).height() * 0.7; }

QSize sizeFor(const QString& title)
{
    const double width = tagHorizontalMargin + plusSide() + gap + ComponentPainter::textWidth(title, titleFont()) + tagHorizontalMargin;
    const double height = tagVerticalMargin + QFontMetricsF(titleFont()).height() + tagVerticalMargin;
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

} // namespace

QString InspectorAddTagButton::title(bool fileHasTags)
{
    return StringTable::localized(fileHasTags ? QStringLiteral("Add Tag…") : QStringLiteral("Add Tags…"));
}

InspectorAddTagButton::InspectorAddTagButton(QWidget* parent)
    : TactileButton(sizeFor(title(false)), TactileButtonStyle{}, {}, parent)
{
    setObjectName(QStringLiteral("inspectorAddTag"));
    setToolTip(StringTable::localized(QStringLiteral("Assign or remove macOS Finder tags")));
    setFileHasTags(false);
}

void InspectorAddTagButton::setFileHasTags(bool fileHasTags)
{
    m_hasTags = fileHasTags;
    const QString shown = title(fileHasTags);
    setFixedSize(sizeFor(shown));
    setAccessibleName(shown);
    setPainter([shown](QPainter& painter, const QRectF& rect, bool hovered) {
        using namespace ComponentPainter;
        fillAndStroke(painter, capsule(rect), color(Tokens::tokenCapsule(), hovered ? 0.8 : 1.0),
                      color(SystemColors::primary(), 0.12), 0.5);
        const QColor ink = color(SystemColors::secondary());
        const double plus = plusSide();
        ComponentPainter::symbol(painter, QStringLiteral("plus"), QRectF(rect.left() + tagHorizontalMargin, rect.top(), plus, rect.height()), plus,
               ink);
        const double left = rect.left() + tagHorizontalMargin + plus + gap;
        ComponentPainter::text(painter, QRectF(left, rect.top(), rect.right() - tagHorizontalMargin - left + 1, rect.height()), shown, titleFont(),
             ink);
    });
    updateGeometry();
}
