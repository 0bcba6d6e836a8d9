// The matched code lines.
#include "previewrender/CodeLines.h"

#include "components/AppTypography.h"
#include "components/Badges.h"
#include "components/ComponentPainter.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "previewrender/Previews.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>
#include <cmath>

namespace {

// Shows a result's code lines with line numbers, marked search words and a tinted focus line. Text
// arrives from the preview memory in the constructor or later through setText; either way
// linesToShow masks and splits it into m_lines, which Body paints. The line to bring up waits in
// m_pendingScroll until the widget is visible and the scroll area knows the body's height. Offsets
// count from 0 within the lines shown, while numbers are those printed beside them.
constexpr int padTop = 10, padSide = 8, rowSpacing = 1, columnSpacing = 10;

// Clamped before the cast, because converting a double beyond the range of qint64 is undefined.
// Clamping does not catch NaN, so callers check isfinite first.
qint64 whole(double value) { return qint64(std::trunc(std::clamp(value, -9e15, 9e15))); }

QFont codeFont() {
    return AppTypography::system(11, QFont::Normal, AppTypography::Design::monospaced);
}

} // namespace

// The painted rows inside the scroll area.
class CodeLines::Body : public QWidget {
public:
    explicit Body(CodeLines& owner) : m_owner(owner) { setAttribute(Qt::WA_TranslucentBackground); }

    int rowHeight() const { return QFontMetrics(codeFont()).height() + 1; }
    int rowTop(int offset) const { return padTop + offset * (rowHeight() + rowSpacing); }
    QSize sizeHint() const override {
        const int rows = int(m_owner.m_lines.size());
        // The gaps are one fewer than the rows: three rows of height 15 need 20 + 45 + 2 = 67. The
        // max keeps an empty list from counting -1 gaps.
        return {200, padTop * 2 + rows * rowHeight() + std::max(0, rows - 1) * rowSpacing};
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QFont font = codeFont();
        const QFontMetrics metrics(font);
        const int first = CodeLines::firstNumber(m_owner.m_row);
        const auto focus = CodeLines::focusOffset(m_owner.m_row);
        const int numberWidth = CodeLines::numberColumnWidth(first, int(m_owner.m_lines.size()));
        const QColor text = ComponentPainter::color(SystemColors::primary());
        const QColor tertiary = ComponentPainter::color(SystemColors::tertiary());
        QTextCharFormat mark;
        mark.setBackground(QColor::fromRgbF(1.0f, 0.86f, 0.2f));
        mark.setForeground(Qt::black);
        for (int offset = 0; offset < m_owner.m_lines.size(); ++offset) {
            const QRect row(0, rowTop(offset), width(), rowHeight());
            // Skips rows outside the exposed part, so a long passage lays out only the text that
            // is to be painted.
            if (!row.intersects(event->rect())) continue;
            // A focus before the first or past the last line equals no offset and tints nothing.
            if (focus && *focus == offset) painter.fillRect(row, ComponentPainter::color(Brand::amber(), 0.16));
            painter.setFont(font);
            painter.setPen(tertiary);
            painter.drawText(QRect(padSide, row.top(), numberWidth, row.height()), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(first + offset));
            const int left = padSide + numberWidth + columnSpacing;
            const int available = std::max(0, width() - left - padSide);
            QString line = m_owner.m_lines.at(offset);
            if (line.isEmpty()) line = QStringLiteral(" ");
            // Shortened before the words are marked, since the mark ranges must index the string
            // that is laid out; a word cut off by the ellipsis gets no mark.
            line = metrics.elidedText(line, Qt::ElideRight, available);
            QTextLayout layout(line, font);
            QList<QTextLayout::FormatRange> formats;
            for (const SearchText::Range& range : Previews::markRanges(line, m_owner.m_words))
                formats << QTextLayout::FormatRange{int(range.start), int(range.end - range.start), mark};
            layout.setFormats(formats);
            layout.beginLayout();
            QTextLine textLine = layout.createLine();
            // Wide enough that the text never wraps, as only this one layout line is created.
            textLine.setLineWidth(1e6);
            layout.endLayout();
            painter.setPen(text);
            layout.draw(&painter, QPointF(left, row.top() + (row.height() - textLine.height()) / 2));
        }
    }

private:
    CodeLines& m_owner;
};

CodeLines::CodeLines(const ResultRow& row, bool isPrivacyShieldActive, QWidget* parent)
    : QWidget(parent), m_row(row), m_shield(isPrivacyShieldActive), m_words(Previews::markingWords(row)),
      m_scroll(new QScrollArea(this)), m_body(new Body(*this)) {
    setObjectName(QStringLiteral("codeLines"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(m_body);
    m_body->setAutoFillBackground(false);  // the card's own ground shows through
    m_scroll->viewport()->installEventFilter(this);
    if (const auto span = row.span()) m_badge = new PlaceBadge(*span, true, this);
    // A remembered text is shown at once, scrolled as if it had just arrived.
    m_text = Previews::shared().rememberedPassage(row.segmentID, true);
    m_lines = linesToShow(m_text, m_shield);
    // The shield or its redaction switched: mask or unmask at once.
    PrivacyShieldStore& store = PrivacyShieldStore::shared();
    for (auto changed : {&PrivacyShieldStore::isActiveChanged, &PrivacyShieldStore::redactSensitiveTextChanged})
        connect(&store, changed, this, [this] {
            // Rebuilt from m_text, which stays unmasked; otherwise switching the shield off could
            // not bring the text back.
            m_lines = linesToShow(m_text, m_shield);
            layoutBody();
        });
    if (m_text) {
        // Only noted here: the widget is not visible yet, so showEvent does the scrolling.
        m_pendingScroll = scrollTarget(focusOffset(row), firstMarked(m_lines, m_words), int(m_lines.size()));
    } else if (row.segmentID > 0) {
        // The answer may come after this widget is gone, which the guarded pointer detects. The
        // key goes along so that setText can tell which row the text was asked for.
        QPointer<CodeLines> self(this);
        Previews::shared().passage(row.segmentID, true, [self, key = row.previewKey()](std::optional<QString> text) {
            if (self) self->setText(key, std::move(text));
        });
    }
}

QStringList CodeLines::lines(const QString& text) {
    QString unified = text;
    // Must come before the split, or each line of a CRLF file would keep its carriage return.
    // Empty text still gives one empty line, and "a\n" gives two.
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList result = unified.split(u'\n');
    for (QString& line : result) line.replace(u'\t', QStringLiteral("    "));
    return result;
}

QStringList CodeLines::linesToShow(const std::optional<QString>& text, bool isPrivacyShieldActive) {
    // While there is no text, one blank row is shown.
    if (!text) return lines(QString());
    return lines(Previews::masksText(isPrivacyShieldActive) ? PrivacyMasker::mask(*text) : *text);
}

int CodeLines::firstNumber(const ResultRow& row) {
    if (row.segment != SegmentKind::lines || !row.loc || !std::isfinite(*row.loc)) return 1;
    // Half the int range leaves room to add a row offset to an extreme value without overflow.
    return int(std::clamp<qint64>(whole(*row.loc), INT_MIN / 2, INT_MAX / 2));
}

std::optional<int> CodeLines::focusOffset(const ResultRow& row) {
    if (row.segment != SegmentKind::lines || !row.focus || !std::isfinite(*row.focus)) return std::nullopt;
    return int(std::clamp<qint64>(whole(*row.focus) - firstNumber(row), INT_MIN / 2, INT_MAX / 2));
}

int CodeLines::numberColumnWidth(int firstNumber, int lineCount) {
    // Reckons with the number after the last one shown: 41 with 12 lines gives 53, two digits and
    // a width of 16, while 98 with 2 lines gives 100 and so 23. The 64-bit sum cannot overflow.
    const qint64 last = qint64(firstNumber) + std::max(lineCount, 1);
    return 7 * int(QString::number(last).size()) + 2;
}

std::optional<int> CodeLines::firstMarked(const QStringList& lines, const QStringList& words) {
    for (int offset = 0; offset < lines.size(); ++offset)
        if (!Previews::markRanges(lines.at(offset), words).empty()) return offset;
    return std::nullopt;
}

std::optional<int> CodeLines::scrollTarget(std::optional<int> focusOffset, std::optional<int> firstMarked, int lineCount) {
    // The focus wins over the first marked line, even when it then turns out to need no scrolling.
    const std::optional<int> target = focusOffset ? focusOffset : firstMarked;
    // A focus past the stretch's end has no line to bring up.
    if (!target || *target < 4 || *target >= lineCount) return std::nullopt;
    // Keeps two lines of context above the target: offset 4 puts row 2 at the top. Offsets 0 to 3
    // stay where they are.
    return *target - 2;
}

int CodeLines::topLine() const {
    const int step = m_body->rowHeight() + rowSpacing;
    // Rounds to the nearest row, undoing rowTop: with a step of 16, a scroll value of 42 gives (42
    // - 10 + 8) / 16 = 2.
    return std::max(0, (m_scroll->verticalScrollBar()->value() - padTop + step / 2) / step);
}

void CodeLines::scrollToPending() {
    // A hidden widget keeps its target for showEvent.
    if (!m_pendingScroll || !isVisible()) return;
    const int value = m_body->rowTop(*m_pendingScroll);
    QScrollBar* bar = m_scroll->verticalScrollBar();
    // Only once the scroll area has taken in the body's size can it scroll
    // that far: until then, again on the next turn.
    if (bar->maximum() < std::min(value, m_body->height() - m_scroll->viewport()->height())) {
        QTimer::singleShot(0, this, &CodeLines::scrollToPending);
        return;
    }
    bar->setValue(value);
    m_pendingScroll.reset();
}

void CodeLines::showEvent(QShowEvent*) { scrollToPending(); }

void CodeLines::setText(const QString& key, std::optional<QString> text) {
    // The fetch cannot be called back: lines asked for another row are
    // dropped when they arrive.
    if (key != m_row.previewKey()) return;
    m_text = std::move(text);
    m_lines = linesToShow(m_text, m_shield);
    m_pendingScroll = scrollTarget(focusOffset(m_row), firstMarked(m_lines, m_words), int(m_lines.size()));
    layoutBody();
}

void CodeLines::layoutBody() {
    // The scroll area resizes its widget to the viewport, so only a minimum height makes it taller
    // and gives the bar a range.
    m_body->setMinimumHeight(m_body->sizeHint().height());
    m_body->update();
    scrollToPending();
}

void CodeLines::resizeEvent(QResizeEvent*) {
    // One pixel is left free on each side so that the card's outline is not covered.
    m_scroll->setGeometry(rect().adjusted(1, 1, -1, -1));
    layoutBody();
    if (m_badge) {
        const QSize size = m_badge->sizeHint();
        m_badge->setGeometry(width() - 8 - size.width(), height() - 8 - size.height(), size.width(), size.height());
        // Keeps the badge above the scroll area, which fills nearly the whole card.
        m_badge->raise();
    }
}

void CodeLines::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(rect());
    painter.fillPath(ComponentPainter::rounded(card, 8), ComponentPainter::color(SystemColors::primary(), 0.045));
    painter.setPen(QPen(ComponentPainter::color(SystemColors::primary(), 0.10), 0.5));
    // The inset of half the pen's width goes with a radius smaller by the same 0.25, which keeps
    // the outline parallel to the fill's corners.
    painter.drawPath(ComponentPainter::rounded(card.adjusted(0.25, 0.25, -0.25, -0.25), 7.75));
}

bool CodeLines::eventFilter(QObject* watched, QEvent* event) {
    // Body does not handle mouse events, so a double click on a row passes up to the viewport and
    // is caught here.
    if (watched == m_scroll->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        Q_EMIT doubleClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
