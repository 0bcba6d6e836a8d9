// Painting and texts of the weaker-matches fold.
#include "panel/WeakerRow.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"

#include <QFontMetricsF>
#include <algorithm>

using namespace ComponentPainter;
using StringTable::formatted;
using StringTable::localized;

namespace WeakerRow {

// Supplies the wording and the painting of the weaker-matches fold, both as a list row and as a
// grid toggle. The functions keep no state: count, expansion, selection and chevron turn arrive
// with each call, so an animation is driven by the caller repainting with a new turn. Both forms
// draw their text through label() and their arrow through paintChevron(). The painting functions
// save and restore the painter, so their changes do not leak into the caller's drawing.
QString label(qint64 count, bool expanded) {
    return expanded ? localized(QStringLiteral("Weaker matches"))
                    : formatted(QStringLiteral("%lld weaker matches"), {count});
}

QString accessibleLabel(qint64 count, bool expanded) {
    return expanded ? localized(QStringLiteral("Weaker matches, expanded"))
                    : formatted(QStringLiteral("%lld weaker matches, collapsed"), {count});
}

QString accessibleHint() { return localized(QStringLiteral("Double click to toggle weaker matches")); }

QString tooltip(bool expanded) {
    return expanded
               ? localized(QStringLiteral("Items scoring below 50% of the top match's score. Click or press Return to collapse."))
               : localized(QStringLiteral("Items scoring below 50% of the top match's score. Click or press Return to unfold."));
}

void paintChevron(QPainter& painter, const QRectF& box, double turn, const QColor& colour) {
    // The symbol set draws the chevron pointing down; a quarter turn back
    // makes it point right.
    painter.save();
    painter.translate(box.center());
    // A turn of 0 gives -90 degrees, 0.5 gives -45 and 1 gives 0; values beyond that range are
    // clamped. The translations on either side make the box centre the pivot, so the chevron spins
    // in place.
    painter.rotate(-90 * (1 - std::clamp(turn, 0.0, 1.0)));
    painter.translate(-box.center());
    symbol(painter, QStringLiteral("chevron.down"), box, box.height(), colour);
    painter.restore();
}

void paint(QPainter& painter, const QRectF& rect, qint64 count, bool expanded, bool selected, double turn) {
    painter.save();
    const QPainterPath shape = rounded(rect, 8);
    fillAndStroke(painter, shape, selected ? color(Tokens::hudRowSelectedFill()) : QColor(Qt::transparent),
                  selected ? color(Tokens::hudRowSelectedBorder()) : QColor(Qt::transparent), 0.5);
    const QColor ink = selected ? color(SystemColors::primary()) : color(SystemColors::secondary());
    // For a row from 0 to 300 the chevron spans 10 to 20 and the label 28 to 290, which leaves 10
    // free at both ends.
    const QRectF chevron(rect.left() + 10, rect.center().y() - 5, 10, 10);
    // A negative turn means no animation is running, so the chevron takes its end position from
    // the expanded flag.
    paintChevron(painter, chevron, turn >= 0 ? turn : (expanded ? 1.0 : 0.0), ink);
    const QFont font = AppTypography::system(12, QFont::Medium, AppTypography::Design::standard, true);
    text(painter, QRectF(chevron.right() + 8, rect.top(), rect.right() - 10 - chevron.right() - 8, rect.height()),
         label(count, expanded), font, ink);
    painter.restore();
}

namespace {
// Measuring and painting both use these helpers; a font or text changed in only one of them would
// no longer fit the capsule.
QFont toggleFont() { return AppTypography::system(11, QFont::Medium, AppTypography::Design::standard, true); }
QFont scoreFont() { return AppTypography::system(11); }
QString scoreText() { return localized(QStringLiteral("· <50% score")); }
} // namespace

QRectF gridToggleButton(const QRectF& rect, qint64 count, bool expanded) {
    // Chevron, gap, label, gap and score, in painting order; the 20 added next is 10 of padding at
    // each end. Texts 110 and 60 wide give 188, so the button is 208 wide. These numbers must
    // match the steps of x in paintGridToggle.
    const double labelWidth = 10 + 4 + textWidth(label(count, expanded), toggleFont()) + 4 + textWidth(scoreText(), scoreFont());
    const double width = labelWidth + 20;
    const double height = QFontMetricsF(toggleFont()).height() + 8;
    return QRectF(rect.center().x() - width / 2, rect.center().y() - height / 2, width, height);
}

void paintGridToggle(QPainter& painter, const QRectF& rect, qint64 count, bool expanded, bool pressed, double turn) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF button = gridToggleButton(rect, count, expanded);
    const QColor hairline = color(SystemColors::primary(), 0.08);
    const double y = rect.center().y() - 0.25;
    // Each hairline stops 8 short of the capsule. If the button leaves no room, the width is held
    // at 0 rather than going negative.
    painter.fillRect(QRectF(rect.left(), y, std::max(0.0, button.left() - 8 - rect.left()), 0.5), hairline);
    painter.fillRect(QRectF(button.right() + 8, y, std::max(0.0, rect.right() - button.right() - 8), 0.5), hairline);
    // The hairlines are already drawn, so only the button shrinks, about its own centre. The
    // rectangle from gridToggleButton is unaffected, so the click target keeps its size while
    // pressed.
    if (pressed) {
        painter.translate(button.center());
        painter.scale(0.96, 0.96);
        painter.translate(-button.center());
        painter.setOpacity(painter.opacity() * 0.88);
    }
    fillAndStroke(painter, capsule(button), color(Tokens::tokenCapsule()), color(SystemColors::primary(), 0.08), 0.5);
    const QColor ink = color(SystemColors::secondary());
    double x = button.left() + 10;
    paintChevron(painter, QRectF(x, button.center().y() - 5, 10, 10), turn >= 0 ? turn : (expanded ? 1.0 : 0.0), ink);
    x += 10 + 4;
    const QString main = label(count, expanded);
    const double mainWidth = textWidth(main, toggleFont());
    // The extra 1 is slack for the measured width; x advances by the plain width, so the score
    // keeps its place.
    text(painter, QRectF(x, button.top(), mainWidth + 1, button.height()), main, toggleFont(), ink,
         Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
    x += mainWidth + 4;
    text(painter, QRectF(x, button.top(), button.right() - x, button.height()), scoreText(), scoreFont(),
         color(SystemColors::tertiary()), Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
    painter.restore();
}

} // namespace WeakerRow
