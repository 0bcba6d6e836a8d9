// Cell looks and keys, text runs and tag dots for painted cells; the result
// scroll bar.
#include "components/PanelPainting.h"

#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/TagDotsView.h"
#include "tags/FinderTag.h"

#include <QFontMetricsF>
#include <QScrollBar>
#include <cmath>

using namespace ComponentPainter;

namespace PanelPainting {

// Works out how a result cell looks and which string names that look, fits its texts to a width,
// and styles a scroll bar. lookWeights divides one whole between three looks, and cellKey takes
// the caller's flags and weights in as `look`, so anything that changes a cell's picture has to
// reach the key. The text helpers measure with the font they draw with. Nothing lasts between
// calls except the connection followAppearance makes, which restyles its bar at each appearance
// change.
LookWeights lookWeights(bool selected, double selectedFade, bool hovered, double hoverFade) {
    LookWeights weights;
    weights.selected = selectedFade >= 0 ? selectedFade : (selected ? 1.0 : 0.0);
    // Hover gets only what selection leaves, so the weights add up to 1 for fades up to 1: a
    // selected fade of 0.5 with a hover fade of 0.5 gives 0.5, 0.25 and 0.25.
    weights.hovered = (hoverFade >= 0 ? hoverFade : (hovered ? 1.0 : 0.0)) * (1 - weights.selected);
    weights.resting = std::max(0.0, 1 - weights.selected - weights.hovered);
    return weights;
}

bool fadesSettled(double selectedFade, double hoverFade) {
    const auto settled = [](double fade) { return fade <= 0 || fade >= 1; };
    return settled(selectedFade) && settled(hoverFade);
}

QString cellKey(const ResultRow& row, const ShieldState& shield, const CellContent& content, const QImage& picture,
                const QString& look) {
    // The separator keeps neighbouring fields apart, so "ab" then "c" doesn't give the same key as
    // "a" then "bc".
    const QChar gap(0x1f);
    QString key = row.id + gap + row.url + gap + QString::number(int(row.kind)) + gap +
                  QString::number(picture.cacheKey()) + gap + look + gap;
    // One digit per switch, in a fixed order. Masking or blurring changes the cell without
    // changing the row, so a key without these would bring back the unmasked picture.
    for (bool flag : {row.isFolder, row.isApplication(), shield.active, shield.maskTitles, shield.maskPaths,
                      shield.redactSensitiveText, shield.blurThumbnails, shield.strictThumbnailCloaking,
                      shield.hideVisualSearchPreviews})
        key += flag ? u'1' : u'0';
    const DetailParts& detail = content.detail;
    // Absent parts become empty strings but keep their separator, so a size can't be taken for an
    // excerpt.
    key += gap + content.title + gap + detail.kind + gap + detail.size.value_or(QString()) + gap +
           detail.excerpt.value_or(QString()) + gap + detail.folder.value_or(QString()) + gap +
           row.place().value_or(QString()) + gap + row.info.value(QStringLiteral("duration"));
    for (const FileTag& tag : content.tags)
        key += gap + tag.name + u'=' + QString::number(tag.colorIndex);
    return key;
}

QString cardTitle(const QString& compact, const QString& whole, const QFont& font, double width) {
    if (whole.isEmpty() || textWidth(compact, font) <= width) return compact;
    return whole;
}

QString wholeFacts(const QString& line, const QFont& font, double width) {
    static const QString separator = QStringLiteral(" · ");
    if (textWidth(line, font) <= width) return line;
    QStringList facts = line.split(separator);
    // "PDF · 2 MB · Work" is tried as "PDF · 2 MB", then as "PDF". If even the first fact is too
    // wide, the loop ends with it alone and it gets the ellipsis below.
    while (facts.size() > 1) {
        facts.removeLast();
        const QString shorter = facts.join(separator);
        if (textWidth(shorter, font) <= width) return shorter;
    }
    return QFontMetricsF(font).elidedText(facts.value(0), Qt::ElideRight, width);
}

double textRun(QPainter& painter, double x, double right, double centreY, const QString& text, const QFont& font,
               const QColor& colour, Qt::TextElideMode elide) {
    const double width = std::max(0.0, std::min(textWidth(text, font), right - x));
    const double lineHeight = QFontMetricsF(font).height();
    // The extra pixel keeps rounding from cutting a text that just fits; it is not part of the
    // width returned.
    ComponentPainter::text(painter, QRectF(x, centreY - lineHeight / 2, width + 1, lineHeight), text, font, colour,
                           Qt::AlignVCenter | Qt::AlignLeft, elide);
    return width;
}

// One painter for every tag-dot row: the list rows, the panel rows and the cards.
double tagDotsWidth(int count, double dotSize, int maxDots) {
    return TagDotsView::width(count, dotSize, maxDots);
}

double tagDots(QPainter& painter, QPointF leftCentre, const QList<FileTag>& tags, double dotSize, int maxDots) {
    return TagDotsView(tags, dotSize, maxDots).paint(painter, leftCentre);
}

ScrollBarColours scrollBarColours(bool dark) {
    if (dark)
        return {QColor(255, 255, 255, int(255 * 0.28)), QColor(255, 255, 255, int(255 * 0.45)), Qt::transparent};
    return {QColor(0, 0, 0, int(255 * 0.25)), QColor(0, 0, 0, int(255 * 0.42)), Qt::transparent};
}

void followAppearance(QScrollBar* bar) {
    if (!bar)
        return;
    const auto apply = [bar] {
        // Style sheets win over the application's palette, which stays light
        // when only the panel's appearance is dark.
        const ScrollBarColours colours = scrollBarColours(PlatformFlags::shared().isDark());
        bar->setStyleSheet(
            QStringLiteral("QScrollBar:vertical { background: %1; width: 10px; margin: 2px 2px 2px 0; border: none; }"
                           "QScrollBar::handle:vertical { background: %2; border-radius: 3px; min-height: 28px; margin: 0 1px; }"
                           "QScrollBar::handle:vertical:hover { background: %3; }"
                           "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; background: none; }"
                           "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
                .arg(colours.track.name(QColor::HexArgb), colours.handle.name(QColor::HexArgb),
                     colours.handleHover.name(QColor::HexArgb)));
    };
    apply();
    // `bar` is the connection's context, so the connection ends with the bar and `apply` is not
    // called on a deleted one.
    QObject::connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, bar, apply);
}

} // namespace PanelPainting
