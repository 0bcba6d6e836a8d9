// The three faces of a document card.
#include "components/DocumentCardPreview.h"

#include "appcore/GuiThread.h"
#include "components/CardTextReader.h"
#include "components/ComponentPainter.h"
#include "components/Formatters.h"
#include "components/MarkedExcerpt.h"
#include "components/StringTable.h"
#include "Platform/PathText.h"
#include "prefs/PrivacyShieldStore.h"

#include <algorithm>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QIcon>
#include <QMimeDatabase>
#include <QPointer>
#include <QTextLayout>
#include <QThreadPool>

using namespace ComponentPainter;

namespace {

// Chooses one of three faces for a row and draws it. The static presentation() makes the choice,
// and the same answer steers both showEvent(), which may fetch text, and paintEvent(). On the text
// face the row's excerpt comes first; without a usable one, loadSnippet() reads the file on the
// thread pool and posts the result back, where it is stored and a repaint is requested. Row,
// picture and style are set by the constructor, so only m_snippet and m_loading change between
// paints. The remaining static helpers work on plain values and need no widget.
const QSet<QString>& textExtensions() {
    static const QSet<QString> set{"txt",  "text", "md",  "markdown", "mdown", "json", "csv",  "tsv", "xml",
                                   "yaml", "yml",  "log", "rtf",      "swift", "py",   "js",   "ts",  "jsx",
                                   "tsx",  "html", "css", "scss",     "c",     "cpp",  "h",    "hpp", "rs",
                                   "go",   "java", "kt",  "sh",       "zsh",   "bash", "sql",  "env"};
    return set;
}

using PathText::extensionOf;

} // namespace

DocumentCardPreview::DocumentCardPreview(ResultRow row, QImage image, GridCardStyle style, QWidget* parent)
    : QWidget(parent), m_row(std::move(row)), m_image(std::move(image)), m_style(style) {}

// Accepts an optional sign followed by ASCII digits only. "+12" gives 12, while an empty text, a
// lone sign, "3 of 9" or a number too large for 64 bits gives 1. A negative count such as "-4" is
// returned as it is, and paintPicture() treats it like a single page.
qint64 DocumentCardPreview::pageCount(const ResultRow& row) {
    const QString text = row.info.value(QStringLiteral("pages"));
    if (text.isEmpty())
        return 1;
    qsizetype start = (text[0] == u'+' || text[0] == u'-') ? 1 : 0;
    if (start == text.size())
        return 1;
    // The check comes before toLongLong() because that call would also accept surrounding white
    // space, and isDigit() alone accepts digits of other scripts.
    for (qsizetype i = start; i < text.size(); ++i)
        if (!text[i].isDigit() || text[i].unicode() > 127)
            return 1;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : 1;
}

bool DocumentCardPreview::isTextBased(const ResultRow& row) {
    return row.kind == FileKind::code || textExtensions().contains(extensionOf(row.url).toLower());
}

DocumentCardPreview::Presentation DocumentCardPreview::presentation(const ResultRow& row, bool hasImage,
                                                                   GridCardStyle style) {
    // For text files the picture plays no part: hasImage is looked at only on this branch.
    if (!isTextBased(row))
        return hasImage ? Presentation::picture : Presentation::icon;
    // In the finder style a text file without an excerpt shows its icon, so showEvent() starts no
    // read for it.
    if (style == GridCardStyle::finder && (!row.excerpt || row.excerpt->isEmpty()))
        return Presentation::icon;
    return Presentation::text;
}

std::optional<QString> DocumentCardPreview::bodyText(const ResultRow& row, const std::optional<QString>& snippet) {
    // White space is trimmed only for the test; the excerpt is returned with its indentation
    // intact.
    if (row.excerpt && !row.excerpt->trimmed().isEmpty())
        return row.excerpt;
    if (snippet && !snippet->isEmpty())
        return snippet;
    return std::nullopt;
}

int DocumentCardPreview::gutterLines(const QString& text) {
    int count = 0;
    for (const QString& line : text.split(u'\n')) {
        QString rest = line;
        // Spaces, tabs and carriage returns are taken out so that blank lines, including those of
        // files with CRLF endings, do not count. "a\n\n b\n" splits into four pieces, of which two
        // are counted.
        rest.remove(u' ');
        rest.remove(u'\t');
        rest.remove(u'\r');
        if (!rest.isEmpty())
            ++count;
    }
    // Blank text still gets the number 1, and the upper limit of 5 matches the five layout lines
    // that paintText() draws.
    return std::clamp(count, 1, 5);
}

std::optional<QString> DocumentCardPreview::headerNote(const ResultRow& row) {
    const QString lines = row.info.value(QStringLiteral("lines"));
    // A line count is used only if it is non-empty and made of ASCII digits throughout; otherwise
    // the size is tried, and a size of 0 gives no note.
    bool ok = !lines.isEmpty();
    for (const QChar c : lines)
        ok = ok && c.isDigit() && c.unicode() < 128;
    if (ok)
        return StringTable::formatted(QStringLiteral("%lld lines"), {lines.toLongLong()});
    if (row.size > 0)
        return Formatters::byteCount(row.size);
    return std::nullopt;
}

QString DocumentCardPreview::pillLabel(const ResultRow& row) {
    const QString extension = extensionOf(row.url);
    return extension.isEmpty() ? QStringLiteral("TXT") : extension.toUpper();
}

// Clearing m_loading together with storing the text keeps isLoadingSnippet() in step with what is
// shown.
void DocumentCardPreview::setSnippet(std::optional<QString> snippet) {
    m_snippet = std::move(snippet);
    m_loading = false;
    update();
}

void DocumentCardPreview::showEvent(QShowEvent*) {
    if (presentation() == Presentation::text)
        loadSnippet();
}

void DocumentCardPreview::loadSnippet() {
    // Once loaded, a snippet stays for the life of the card.
    if (m_snippet || m_loading || !QFileInfo(m_row.url).isAbsolute())
        return;
    // Passing no snippet asks about the excerpt alone. An excerpt of nothing but white space does
    // not count, so the file is read in that case.
    if (bodyText(m_row, std::nullopt))
        return;  // the excerpt is shown; no read needed
    m_loading = true;
    // The card may be destroyed while the read is running, so the worker holds a guarded pointer
    // instead of `this`.
    QPointer<DocumentCardPreview> self(this);
    const QString path = m_row.url;
    // Read here, before the task starts, so the worker uses the shield state from the moment of
    // the request.
    const bool shield = PrivacyShieldStore::shared().isActive();
    QThreadPool::globalInstance()->start([self, path, shield] {
        auto text = CardTextReader::read(path, CardTextReader::snippetBytes, shield);
        GuiThread::post(
            [self, text] {
                // The pointer is tested inside the posted function, right before the card's
                // members are touched; a test in the worker could be out of date by then.
                if (!self)
                    return;
                self->m_loading = false;
                self->m_snippet = text;
                self->update();
            });
    });
}

QRectF DocumentCardPreview::pageBadgeRect(const QRectF& page, const QRectF& bounds, const QSizeF& size) {
    // On the page, not in the card's corner: a portrait page in a wide card
    // leaves that corner empty, and the badge would float beside it.
    const QRectF corner = page.adjusted(0, 0, 3.5, 3.5);
    // The lower bound is applied last and therefore wins when the badge is larger than the bounds.
    // std::clamp would be undefined there, since its low limit would exceed the high one.
    const auto within = [](double value, double low, double high) { return std::max(low, std::min(value, high)); };
    // For a page from (50, 10) to (150, 150) in bounds of 200 by 160, a badge of 40 by 16 gets
    // left 153.5 - 6 - 40 = 107.5 and top 153.5 - 6 - 16 = 131.5. Both lie within the limits, so
    // neither is moved.
    const double left = within(corner.right() - 6 - size.width(), bounds.left() + 2, bounds.right() - 2 - size.width());
    const double top = within(corner.bottom() - 6 - size.height(), bounds.top() + 2, bounds.bottom() - 2 - size.height());
    return QRectF(QPointF(left, top), size);
}

void DocumentCardPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    switch (presentation()) {
    case Presentation::picture: paintPicture(painter); break;
    case Presentation::icon: paintIcon(painter); break;
    case Presentation::text: paintText(painter); break;
    }
}

void DocumentCardPreview::paintPicture(QPainter& painter) {
    const bool studio = m_style == GridCardStyle::studio;
    const QRectF full = QRectF(rect());
    if (studio) {
        QLinearGradient gradient(full.topLeft(), full.bottomLeft());
        gradient.setColorAt(0, color(SystemColors::primary(), 0.04));
        gradient.setColorAt(1, color(SystemColors::primary(), 0.015));
        painter.fillRect(full, gradient);
    }
    const double inset = studio ? 6 : 4;
    const QRectF area = full.adjusted(inset, inset, -inset, -inset);
    // Only the picture's proportions matter here, and small pictures are enlarged too. In the
    // studio style a 112 by 112 card leaves an area of 100 by 100, so a 200 by 100 picture is
    // drawn at 100 by 50 with its corner at (6, 31).
    const QSizeF fitted = QSizeF(m_image.size()).scaled(area.size(), Qt::KeepAspectRatio);
    const QRectF page(area.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    const qint64 pages = pageCount(m_row);
    if (pages >= 2) {
        // The sheet behind is the same picture moved by 3.5 both ways, the distance
        // pageBadgeRect() also adds. It is drawn first so that the page covers it.
        const QRectF back = page.translated(3.5, 3.5);
        // Without save and restore the half opacity would carry over to the page itself.
        painter.save();
        painter.setOpacity(0.5);
        painter.drawImage(back, m_image);
        painter.restore();
        fillAndStroke(painter, rounded(back, 3.5), Qt::transparent, color(SystemColors::primary(), 0.12));
    }
    shadow(painter, rounded(page, 3.5), Tokens::grey(0, 0.32), 6, QPointF(0, 2.5));
    painter.drawImage(page, m_image);
    fillAndStroke(painter, rounded(page, 3.5), Qt::transparent, color(SystemColors::primary(), 0.10));
    if (pages >= 2) {
        const QString label = StringTable::formatted(QStringLiteral("%lld pgs"), {pages});
        const QFont font = AppTypography::system(11, QFont::DemiBold, AppTypography::Design::rounded, true);
        // The width adds up as 6 of padding, the 9.5 symbol, a gap of 3.5, the label and 6 of
        // padding. The label therefore starts at 6 + 13 = 19, which is the amount taken off its
        // width below.
        const double w = 9.5 + 3.5 + textWidth(label, font) + 12;
        const double h = QFontMetricsF(font).height() + 5;
        const QRectF badge = pageBadgeRect(page, full, QSizeF(w, h));
        shadow(painter, capsule(badge), Tokens::grey(0, 0.18), 3, QPointF(0, 1));
        const TokenColor ultraThin{Tokens::hex("#3A3A3C", 0.7), Tokens::hex("#F2F2F4", 0.8)};
        fillAndStroke(painter, capsule(badge), color(ultraThin), color(SystemColors::primary(), 0.14));
        const QColor ink = color(SystemColors::primary(), 0.9);
        symbol(painter, QStringLiteral("doc.text.fill"), QRectF(badge.left() + 6, badge.top(), 9.5, h), 9.5, ink);
        text(painter, QRectF(badge.left() + 6 + 13, badge.top(), w - 19, h), label, font, ink,
             Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
    }
}

void DocumentCardPreview::paintIcon(QPainter& painter) {
    const double inset = m_style == GridCardStyle::studio ? 10 : 6;
    const QRectF area = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const double side = std::min(area.width(), area.height());
    const QRectF box(area.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    static const QMimeDatabase database;
    // Matching by extension alone looks at the name, so painting does not open the file.
    const QMimeType type = database.mimeTypeForFile(m_row.url, QMimeDatabase::MatchExtension);
    const QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    // The shadow has the outline of the fallback sheet and is drawn before either face: a side of
    // 100 gives 64 by 84.
    shadow(painter, rounded(box.adjusted(side * 0.18, side * 0.08, -side * 0.18, -side * 0.08), 4),
           Tokens::grey(0, 0.2), 4, QPointF(0, 2));
    if (!icon.isNull()) {
        icon.paint(&painter, box.toRect());
        return;
    }
    // No icon theme: a sheet of paper with the kind's symbol.
    const QRectF sheet = box.adjusted(side * 0.18, side * 0.08, -side * 0.18, -side * 0.08);
    fillAndStroke(painter, rounded(sheet, 4), color({Tokens::hex("#3A3A3C"), Tokens::hex("#FFFFFF")}),
                  color(SystemColors::primary(), 0.15));
    symbol(painter, m_row.isFolder ? QStringLiteral("folder.fill") : QStringLiteral("doc.text"), sheet,
           side * 0.3, color(Tokens::tokenIconMono()));
}

void DocumentCardPreview::paintText(QPainter& painter) {
    const QRectF card = QRectF(rect()).adjusted(5, 5, -5, -5);
    const QPainterPath shape = rounded(card, 7);
    fillAndStroke(painter, shape, color(SystemColors::controlBackground(), 0.65), color(SystemColors::primary(), 0.09));
    // The clip keeps bars and text inside the rounded card. Each way out below has to restore the
    // painter.
    painter.save();
    painter.setClipPath(shape);
    const QString extension = extensionOf(m_row.url).toUpper();
    const QColor language = MarkedExcerpt::codeLanguageColor(extension).value_or(color(SystemColors::accent()));
    const QFont pillFont = AppTypography::system(8.5, QFont::Bold, AppTypography::Design::monospaced);
    const QString label = pillLabel(m_row);
    const double pillH = QFontMetricsF(pillFont).height() + 4;
    // The parts are 5 of padding, the 5.5 dot, a gap of 4, the label and 5 of padding, so the
    // label starts at 14.5.
    const QRectF pill(card.left() + 8, card.top() + 7, 5 + 5.5 + 4 + textWidth(label, pillFont) + 5, pillH);
    QColor pillFill = language;
    pillFill.setAlphaF(0.12f);
    painter.fillPath(rounded(pill, 3.5), pillFill);
    painter.setPen(Qt::NoPen);
    painter.setBrush(language);
    painter.drawEllipse(QRectF(pill.left() + 5, pill.center().y() - 2.75, 5.5, 5.5));
    text(painter, QRectF(pill.left() + 14.5, pill.top(), pill.width() - 14.5, pillH), label, pillFont, language,
         Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
    if (auto note = headerNote(m_row))
        text(painter, QRectF(pill.right() + 5, pill.top(), card.right() - 8 - pill.right() - 5, pillH), *note,
             AppTypography::system(8.5, QFont::Medium, AppTypography::Design::monospaced),
             color(SystemColors::secondary()), Qt::AlignVCenter | Qt::AlignRight);
    const double dividerY = pill.bottom() + 5;
    painter.fillRect(QRectF(card.left(), dividerY, card.width(), 0.5), color(SystemColors::primary(), 0.12));
    const double top = dividerY + 0.5;
    const auto body = bodyText(m_row, m_snippet);
    if (!body) {
        // Placeholder lines stand in while there is no body text. A width of -1 means all the room
        // there is: in a card 200 wide the second bar gets 200 - 18 - 8 = 174. Fixed widths are
        // cut to that room in narrow cards.
        struct Bar { double opacity; double width; double indent; bool accent; };
        const Bar bars[] = {{0.35, 44, 0, true}, {0.12, -1, 8, false}, {0.09, 120, 8, false},
                            {0.08, 80, 8, false}, {0.10, 30, 0, false}};
        double y = top + 9;
        for (const Bar& bar : bars) {
            const double available = card.width() - 18 - bar.indent;
            const double w = bar.width < 0 ? available : std::min(bar.width, available);
            painter.fillPath(rounded(QRectF(card.left() + 9 + bar.indent, y, w, 4), 1.5),
                             bar.accent ? color(SystemColors::accent(), bar.opacity)
                                        : color(SystemColors::primary(), bar.opacity));
            y += 4 + 3.5;
        }
        painter.restore();
        return;
    }
    const QFont gutterFont = AppTypography::system(8, QFont::Normal, AppTypography::Design::monospaced);
    const QFont bodyFont = AppTypography::system(8.5, QFont::Normal, AppTypography::Design::monospaced);
    const int lines = gutterLines(*body);
    const double lineStep = QFontMetricsF(gutterFont).height() + 2.5;
    // Measured from the highest number so that the right-aligned numbers share one column, from
    // which the body's left edge is derived below.
    double gutterWidth = textWidth(QString::number(lines), gutterFont);
    for (int i = 1; i <= lines; ++i)
        text(painter, QRectF(card.left() + 8, top + 5 + (i - 1) * lineStep, gutterWidth, lineStep),
             QString::number(i), gutterFont, color(SystemColors::tertiary()), Qt::AlignTop | Qt::AlignRight,
             Qt::ElideNone);
    const auto runs = MarkedExcerpt::highlighted(*body);
    // Line breaks of the text are hard breaks of the layout.
    QString shown = MarkedExcerpt::plainText(runs);
    // QTextLayout does not break at a newline. Replacing one character by one keeps the positions
    // in the formats valid.
    shown.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(shown, bodyFont);
    layout.setFormats(MarkedExcerpt::formats(runs, 8.5, color(SystemColors::primary())));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const double left = card.left() + 8 + gutterWidth + 6;
    const double width = card.right() - 8 - left;
    layout.beginLayout();
    double y = 0;
    for (int n = 0; n < 5; ++n) {
        // createLine() returns an invalid line once the text is used up. The width has to be set
        // before the height is read, because wrapping decides what the line holds.
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height() + 2;
    }
    layout.endLayout();
    painter.setPen(color(SystemColors::primary(), 0.85 / 0.85));
    layout.draw(&painter, QPointF(left, top + 5));
    painter.restore();
}
