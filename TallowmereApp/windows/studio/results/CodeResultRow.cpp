// CodeResultRow: see CodeResultRow.h.
#include "studio/results/CodeResultRow.h"

#include "components/AppTypography.h"
#include "components/Badges.h"
#include "components/ComponentPainter.h"
#include "components/MarkedExcerpt.h"
#include "components/StringTable.h"
#include "components/StudioCardFamily.h"
#include "components/PictureDrawing.h"
#include "prefs/PrivacyMasker.h"

#include <QTextLayout>
#include <cmath>

using namespace ComponentPainter;

namespace CodeResultRow {

namespace {

// Measures and paints one code result row from shared helpers, with no state of its own. An
// excerpt passes through excerptRuns, which prepares and redacts its text, and then through
// layOut, which breaks it into lines; excerptLines and paint both take that path, and height
// counts the lines excerptLines returns. The measuring functions are given the whole row's width
// and take off padding and icon themselves, while paint derives the same space from its rectangle.
// A change to a font, gap or padding therefore has to suit both the measuring and the painting
// side.
constexpr double columnGap = 10;   // icon to texts
constexpr double lineGap = 3;      // name line to excerpt
constexpr double itemGap = 6;      // between the parts of the name line
// Used for the font that breaks the lines and for the formats paint lays over them, so both keep
// one size.
constexpr double excerptPixels = 11;

QFont nameFont(bool selected)
{
    return AppTypography::system(13, selected ? QFont::DemiBold : QFont::Medium);
}
QFont folderFont()
{
    return AppTypography::system(11);
}
QFont excerptFont()
{
    return AppTypography::system(excerptPixels, QFont::Normal, AppTypography::Design::monospaced);
}

double nameLineHeight()
{
    // Measured in the heavier selected font whatever the row's state, so that selecting a row does
    // not change its height.
    return std::max(QFontMetricsF(nameFont(true)).height(), 18.0);
}

double textWidth(double rowWidth)
{
    // A row 400 wide leaves 400 - 20 - 30 - 10 = 340 for the texts. The floor of 1 keeps the line
    // width positive in a very narrow list.
    return std::max(1.0, rowWidth - 2 * paddingX - iconSide - columnGap);
}

// The excerpt's runs, the marks removed, redacted when the shield redacts
// sensitive text; code lines break where the excerpt breaks.
std::vector<ExcerptRun> excerptRuns(const ResultRow& row, const ShieldState& shield)
{
    // The excerpt is dereferenced without a test: callers check first that it is present and not
    // empty.
    std::vector<ExcerptRun> runs = MarkedExcerpt::highlighted(*row.excerpt);
    for (ExcerptRun& run : runs) {
        if (shield.active && shield.redactSensitiveText) run.text = PrivacyMasker::mask(run.text);
        // QTextLayout does not break a line at a newline character, but it does at a line
        // separator.
        run.text.replace(u'\n', QChar::LineSeparator);
        // Tabs are expanded in the runs themselves, before the plain text and the formats are
        // derived from them, so both describe the same characters.
        run.text.replace(u'\t', QStringLiteral("    "));
    }
    return runs;
}

// The excerpt laid out into `width`: at most two lines, the second cut
// short for a trailing "…" when more text follows. Answers whether it was cut.
bool layOut(QTextLayout& layout, double width, const QString& ellipsis)
{
    // Measured in the layout's own font, which therefore has to be set before this call.
    const double ellipsisWidth = QFontMetricsF(layout.font()).horizontalAdvance(ellipsis);
    layout.beginLayout();
    double y = 0;
    bool cut = false;
    for (int index = 0; index < 2; ++index) {
        QTextLine line = layout.createLine();
        // No line is created once the text is used up, so a short excerpt ends after one.
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // The second line is first filled to the full width. Only if text remains after it is it
        // broken again, narrower: with a width of 340 and an ellipsis of 7, at 333. Text that ends
        // exactly with this line stays uncut.
        if (index == 1 && line.textStart() + line.textLength() < layout.text().size()) {
            line.setLineWidth(std::max(1.0, width - ellipsisWidth));
            cut = true;
        }
        line.setPosition(QPointF(0, y));
        // The line's height is known only after setLineWidth has filled it, so the offset for the
        // next line is added last.
        y += line.height();
    }
    layout.endLayout();
    return cut;
}

QString ellipsis()
{
    return QString(QChar(0x2026));
}

// A badge widget as a cached picture.
QPixmap placePicture(const QString& place, double ratio)
{
    // The prefix keeps a place from sharing a cache key with a reason of the same text.
    return PictureDrawing::widgetPicture(QStringLiteral("place:") + place, ratio,
                                        [&] { return new PlaceBadge(place, false); });
}
QPixmap reasonPicture(const MatchBadge& badge, double ratio)
{
    // Label and symbol are both part of the key, so reasons that differ only in their symbol get
    // separate pictures.
    return PictureDrawing::widgetPicture(QStringLiteral("reason:") + badge.label + u'|' + badge.systemImage, ratio,
                                        [&] { return new MatchReasonBadge(badge, false); });
}

} // namespace

QString title(const ResultRow& row, const ShieldState& shield)
{
    return PanelRowRules::title(row, shield);
}

QString folder(const ResultRow& row, const ShieldState& shield)
{
    return PanelRowRules::displayFolder(row, shield);
}

QString accessibleLabel(const ResultRow& row, const ShieldState& shield)
{
    const QString name = shield.active && shield.maskTitles ? PrivacyMasker::mask(row.name) : row.name;
    return StringTable::formatted(QStringLiteral("Code, %@, %@"), {name, row.reason()});
}

QStringList excerptLines(const ResultRow& row, const ShieldState& shield, double width)
{
    if (!row.excerpt || row.excerpt->isEmpty()) return {};
    QTextLayout layout(MarkedExcerpt::plainText(excerptRuns(row, shield)), excerptFont());
    // The width given here is the row's, so textWidth reduces it to the space paint has for the
    // excerpt.
    const bool cut = layOut(layout, textWidth(width), ellipsis());
    QStringList lines;
    for (int index = 0; index < layout.lineCount(); ++index) {
        const QTextLine line = layout.lineAt(index);
        QString text = layout.text().mid(line.textStart(), line.textLength());
        // A line that ends at a forced break still counts the separator among its characters.
        text.remove(QChar::LineSeparator);
        // The ellipsis is never part of the layout's text; paint draws it separately, so it is
        // added here to match.
        if (cut && index == layout.lineCount() - 1) text += ellipsis();
        lines.append(text);
    }
    return lines;
}

double height(const ResultRow& row, const ShieldState& shield, double width)
{
    double texts = nameLineHeight();
    const qsizetype lines = excerptLines(row, shield, width).size();
    // With a name line of 18 and two excerpt lines of 14, the texts take 18 + 3 + 28 = 49 and the
    // row 49 + 14 = 63. Without an excerpt the gap goes too, the icon's 30 decides, and the row is
    // 44 high.
    if (lines > 0) texts += lineGap + double(lines) * QFontMetricsF(excerptFont()).height();
    return std::ceil(std::max(iconSide, texts) + 2 * paddingY);
}

std::pair<QColor, QColor> restingFrame(const CodeRowLook& look)
{
    const CardLook card = StudioCardFamily::selectableFile(look.selected, look.hovered, look.windowActive, false,
                                                           cornerRadius);
    // The inactive window's selection: the desktop's unemphasized colour.
    const bool inactiveSelection = look.selected && !look.windowActive;
    // Only the fill is replaced; the border still comes from the card look.
    return {inactiveSelection ? color(SystemColors::unemphasizedSelectedContentBackground()) : color(card.fill),
            color(card.border)};
}

void paint(QPainter& painter, const QRectF& rect, const ResultRow& row, const CodeRowLook& look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const auto [fill, border] = restingFrame(look);
    // Fill and border fall back separately, so one may be eased while the other rests.
    fillAndStroke(painter, rounded(rect, cornerRadius), look.frameFill.value_or(fill), look.frameBorder.value_or(border));

    const QRectF content = rect.adjusted(paddingX, paddingY, -paddingX, -paddingY);
    // The icon is fixed to the top of the content, so it stays beside the name line when an
    // excerpt makes the row taller.
    PictureDrawing::drawFileIcon(painter, QRectF(content.left(), content.top(), iconSide, iconSide), row.url,
                                row.isFolder);

    const double left = content.left() + iconSide + columnGap;
    const double right = content.right();
    const double lineMiddle = content.top() + nameLineHeight() / 2;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;

    // The name line: the name and the folder share what the badges leave.
    const auto place = row.place();
    const auto reason = row.matchBadge();
    const QPixmap placeBadge = place ? placePicture(*place, ratio) : QPixmap();
    const QPixmap reasonBadge = reason ? reasonPicture(*reason, ratio) : QPixmap();
    double badges = 0;
    // Each badge reserves its width and one gap, matching the steps by which x advances when they
    // are drawn.
    if (place) badges += placeBadge.deviceIndependentSize().width() + itemGap;
    if (reason) badges += reasonBadge.deviceIndependentSize().width() + itemGap;
    const QString name = title(row, look.shield);
    const QString where = folder(row, look.shield);
    const QFont font = nameFont(look.selected);
    const double nameNatural = ComponentPainter::textWidth(name, font) + 1;
    const double folderNatural = where.isEmpty() ? 0 : ComponentPainter::textWidth(where, folderFont()) + 1;
    // What the name and folder may share. The gap taken off for a folder is the one between the
    // name and whatever follows it.
    const double room = std::max(0.0, right - left - badges - (where.isEmpty() ? 0 : itemGap));
    double nameWidth = nameNatural;
    // When both do not fit, the name gets what the folder leaves, but at least 60 percent of the
    // room if it needs that much. With a room of 300, a name of 250 and a folder of 200, the name
    // gets max(100, 180) = 180 and the folder the remaining 120.
    if (nameNatural + folderNatural > room) nameWidth = std::min(nameNatural, std::max(room - folderNatural, room * 0.6));
    const double folderWidth = std::max(0.0, std::min(folderNatural, room - nameWidth));
    double x = left;
    const QColor primary = color(SystemColors::primary());
    ComponentPainter::text(painter, QRectF(x, lineMiddle - nameLineHeight() / 2, nameWidth, nameLineHeight()), name,
                           font, primary, Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideMiddle);
    x += nameWidth + itemGap;
    for (const QPixmap* badge : {place ? &placeBadge : nullptr, reason ? &reasonBadge : nullptr}) {
        if (!badge) continue;
        const QSizeF size = badge->deviceIndependentSize();
        painter.drawPixmap(QPointF(x, lineMiddle - size.height() / 2), *badge);
        x += size.width() + itemGap;
    }
    if (folderWidth > 0)
        ComponentPainter::text(painter, QRectF(x, lineMiddle - nameLineHeight() / 2, folderWidth, nameLineHeight()),
                               where, folderFont(), color(Tokens::tokenMetadata()), Qt::AlignVCenter | Qt::AlignLeft,
                               Qt::ElideLeft);

    // The excerpt, bold where the query's words were found.
    if (row.excerpt && !row.excerpt->isEmpty()) {
        const std::vector<ExcerptRun> runs = excerptRuns(row, look.shield);
        QTextLayout layout(MarkedExcerpt::plainText(runs), excerptFont());
        // The formats are set before layOut, because lines are broken with the formats in force at
        // that time.
        layout.setFormats(MarkedExcerpt::formats(runs, excerptPixels, primary));
        const double width = right - left;
        const bool cut = layOut(layout, width, ellipsis());
        const QPointF origin(left, content.top() + nameLineHeight() + lineGap);
        // Text whose format sets no foreground of its own is drawn in this pen.
        painter.setPen(color(Tokens::tokenMetadata()));
        layout.draw(&painter, origin);
        if (cut && layout.lineCount() > 0) {
            const QTextLine last = layout.lineAt(layout.lineCount() - 1);
            painter.setFont(excerptFont());
            // drawText takes a baseline while the line's y is its top, hence the added ascent. The
            // ellipsis starts where the text ends, within the width layOut kept free for it.
            painter.drawText(QPointF(origin.x() + last.naturalTextWidth(), origin.y() + last.y() + last.ascent()),
                             ellipsis());
        }
    }
    painter.restore();
}

} // namespace CodeResultRow
