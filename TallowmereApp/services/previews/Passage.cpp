// The matched passage card.
#include "previews/Passage.h"

#include "components/AppTypography.h"
#include "components/Badges.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "appcore/DebugLogSwitches.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "previewrender/Previews.h"
#include "previews/SelectionCopy.h"
#include "appcore/AppLog.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextEdit>
#include <cmath>
#include <unicode/uchar.h>

namespace {

constexpr double inset = 8;  // room for the card's shadow below and beside it

// The grapheme boundaries of `text`: 0, ..., text.size().
std::vector<qsizetype> graphemeBoundaries(const QString& text) {
    // Positions count UTF-16 units, so "a", an emoji made of a surrogate pair and "b" give 0, 1,
    // 3, 4. Empty text gives just 0, meaning no characters.
    std::vector<qsizetype> bounds{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0) bounds.push_back(finder.position());
    if (bounds.back() != text.size()) bounds.push_back(text.size());
    return bounds;
}

} // namespace

// Shows something at once: the remembered passage if there is one, otherwise the row's excerpt.
// Only when nothing is remembered and the segment id is positive is the passage requested, and
// setText then renders again.
Passage::Passage(const ResultRow& row, bool isPrivacyShieldActive, QWidget* parent)
    : QWidget(parent), m_row(row), m_shield(isPrivacyShieldActive), m_view(new QTextEdit(this)) {
    setObjectName(QStringLiteral("passage"));
    m_view->setReadOnly(true);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_view->viewport()->setAutoFillBackground(false);
    m_view->setStyleSheet(QStringLiteral("QTextEdit{background:transparent;}"));
    m_view->document()->setDocumentMargin(14);
    // A text edit receives its mouse events through the viewport, so a filter on the edit itself
    // would miss the double click.
    m_view->viewport()->installEventFilter(this);
    SelectionCopy::install(m_view, isPrivacyShieldActive);
    if (const auto label = partLabel(row)) m_badge = new PlaceBadge(*label, true, this);

    m_text = Previews::shared().rememberedPassage(row.segmentID, false);
    render();
    // The shield or its redaction switched: mask or unmask at once.
    PrivacyShieldStore& store = PrivacyShieldStore::shared();
    connect(&store, &PrivacyShieldStore::isActiveChanged, this, &Passage::render);
    connect(&store, &PrivacyShieldStore::redactSensitiveTextChanged, this, &Passage::render);
    if (!m_text && row.segmentID > 0) {
        // The card may be deleted before the answer arrives; the guarded pointer then reads null
        // and the text is dropped.
        QPointer<Passage> self(this);
        Previews::shared().passage(row.segmentID, false, [self, key = row.previewKey()](std::optional<QString> text) {
            if (self) self->setText(key, std::move(text));
        });
    }
}

// A loaded passage wins even when it is empty. The excerpt loses its « and » because shown works
// out the marks afresh from the search words.
QString Passage::sourceText(const ResultRow& row, const std::optional<QString>& loaded) {
    if (loaded) return *loaded;
    if (!row.excerpt) return QString();
    QString text = *row.excerpt;
    text.remove(u'«').remove(u'»');
    return text;
}

// Cuts a window of at most windowCharacters graphemes around the earliest match and marks the
// words in it. A match at character 500 starts the search for an opening at 340 and moves forward
// to the next space; a match at 200 or earlier, or none, leaves the window at the beginning.
Passage::Shown Passage::shown(const QString& text, const QStringList& words) {
    std::optional<qsizetype> earliest;
    for (const QString& word : words) {
        // One-unit words do not decide where the window opens, though they are still handed to
        // markRanges below.
        if (word.size() < 2) continue;
        const auto found = SearchText::matches(word, text);
        if (!found.empty() && (!earliest || found.front().start < *earliest)) earliest = found.front().start;
    }
    const std::vector<qsizetype> bounds = graphemeBoundaries(text);
    const qsizetype characters = qsizetype(bounds.size()) - 1;
    qsizetype start = 0;  // in characters
    if (earliest) {
        // Turns the match's UTF-16 offset into a character index: with boundaries 0, 1, 3, 4,
        // offset 3 is character 2.
        const qsizetype before = qsizetype(std::lower_bound(bounds.begin(), bounds.end(), *earliest) - bounds.begin());
        if (before > 200) {
            // The 160 characters kept before the match give it context. If they hold no space, the
            // loop below stops at the match itself, so the match is never skipped.
            start = before - 160;
            while (start < before && !text.at(bounds[std::size_t(start)]).isSpace()) ++start;
        }
    }
    const qsizetype end = std::min(characters, start + windowCharacters);
    Shown result;
    if (start > 0) result.text += u'…';
    result.text += text.mid(bounds[std::size_t(start)], bounds[std::size_t(end)] - bounds[std::size_t(start)]);
    if (characters - start > windowCharacters) result.text += u'…';
    // Marks are searched in the finished text, since the cut and the leading "…" have shifted
    // every offset of the source.
    result.marks = Previews::markRanges(result.text, words);
    return result;
}

// Gives a label only for a finite position and a whole count above 1: position 3.7 with "12"
// chunks reads "Part 3 of 12", while a count of "1" gives none.
std::optional<QString> Passage::partLabel(const ResultRow& row) {
    if (!row.loc || !std::isfinite(*row.loc)) return std::nullopt;
    const auto chunks = row.info.constFind(QStringLiteral("chunks"));
    if (chunks == row.info.constEnd()) return std::nullopt;
    bool ok = false;
    // toLongLong accepts surrounding spaces, so the comparison with the trimmed text is what
    // rejects " 12".
    const qlonglong count = chunks->trimmed() == *chunks ? chunks->toLongLong(&ok) : 0;
    if (!ok || count <= 1) return std::nullopt;
    // Converting a double beyond the range of qint64 is undefined, hence the clamp just inside its
    // limits.
    return StringTable::formatted(QStringLiteral("Part %lld of %lld"),
                                  {qint64(std::trunc(std::clamp(*row.loc, -9e18, 9e18))), qint64(count)});
}

// The first letter decides, and digits or punctuation before it are skipped: "123 שלום" is right
// to left, "PDF שלום" is not. Text without letters counts as left to right.
bool Passage::isRightToLeft(const QString& text) {
    for (const char32_t scalar : text.toUcs4()) {
        if (!u_isUAlphabetic(UChar32(scalar))) continue;
        return (scalar >= 0x0590 && scalar <= 0x08FF) || (scalar >= 0xFB1D && scalar <= 0xFDFC);
    }
    return false;
}

QString Passage::markedText() const { return Previews::withMarks(m_shown.text, m_shown.marks); }

void Passage::setText(const QString& key, std::optional<QString> text) {
    // The fetch cannot be called back: a passage asked for another row is
    // dropped when it arrives.
    if (key != m_row.previewKey()) return;
    m_text = std::move(text);
    render();
}

// Runs source, mask, window and marks in that order. Masking comes first so that the masker sees
// the whole text rather than a piece cut by the window.
void Passage::render() {
    const QString source = sourceText(m_row, m_text);
    const QString shownSource = Previews::masksText(m_shield) ? PrivacyMasker::mask(source) : source;
    const Shown next = shown(shownSource, Previews::markingWords(m_row));
    // The empty-document test lets the first render through even when the text is empty and equals
    // the initial m_shown.
    const bool changed = !(next == m_shown) || m_view->document()->isEmpty();
    m_shown = next;
    if (DebugLogSwitches::previews()) {
        // The host rebuilds the column often; only a new picture is logged.
        static QString lastLogged;
        const QString line = QStringLiteral("debug: preview passage of %1%2: %3")
                                 .arg(m_row.name, m_text ? QString() : QStringLiteral(" (excerpt)"), markedText().simplified());
        if (line != lastLogged) AppLog::shared().write(lastLogged = line);
    }
    if (!changed) return;

    QTextDocument* document = m_view->document();
    document->clear();
    QTextOption option = document->defaultTextOption();
    // Judged on the unmasked source, so the characters put in by masking cannot turn the
    // direction.
    const bool rightToLeft = isRightToLeft(source);
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(rightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    document->setDefaultTextOption(option);
    document->setDefaultFont(AppTypography::system(12));
    QTextCursor cursor(document);
    QTextBlockFormat block;
    block.setLineHeight(3, QTextBlockFormat::LineDistanceHeight);
    QTextCharFormat plain;
    // A fixed dark ink rather than a theme colour, because the card stays white in dark mode too.
    plain.setForeground(QColor::fromRgbF(0, 0, 0, 0.85f));
    cursor.setBlockFormat(block);
    cursor.insertText(m_shown.text, plain);
    // Line breaks in the text create further blocks; selecting the whole document gives them all
    // the same line spacing.
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(block);
    QTextCharFormat mark;
    mark.setBackground(QColor::fromRgbF(1.0f, 0.86f, 0.2f));
    mark.setForeground(Qt::black);
    for (const SearchText::Range& range : m_shown.marks) {
        QTextCursor marked(document);
        marked.setPosition(int(range.start));
        marked.setPosition(int(range.end), QTextCursor::KeepAnchor);
        // Merging changes only the two colours and leaves the rest of the plain format in place.
        marked.mergeCharFormat(mark);
    }
    // The view's own cursor was carried to the end by the insertion; left
    // there, every resize would scroll the passage to its last line.
    m_view->setTextCursor(QTextCursor(document));
    m_view->verticalScrollBar()->setValue(0);
    setAccessibleName(StringTable::localized(QStringLiteral("Matched passage")));
    setAccessibleDescription(markedText());
}

void Passage::resizeEvent(QResizeEvent*) {
    // The same card rectangle as in paintEvent; the two must change together. A widget 300 by 108
    // has a card 300 by 100, and a badge 60 by 18 lands at 232, 74.
    const QRectF card = QRectF(rect()).adjusted(0, 0, 0, -inset);
    // One unit is left free on each side so that the text view does not cover the card's border.
    m_view->setGeometry(card.toRect().adjusted(1, 1, -1, -1));
    if (m_badge) {
        const QSize size = m_badge->sizeHint();
        m_badge->setGeometry(int(card.right()) - 8 - size.width(), int(card.bottom()) - 8 - size.height(), size.width(),
                             size.height());
        m_badge->raise();
    }
}

void Passage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(0, 0, 0, -inset);
    const QPainterPath shape = ComponentPainter::rounded(card, 8);
    ComponentPainter::shadow(painter, shape, QColor::fromRgbF(0, 0, 0, 0.15f), 5, QPointF(0, 2));
    // White in light and dark alike: a sheet of paper.
    painter.fillPath(shape, Qt::white);
    painter.setPen(QPen(ComponentPainter::color(SystemColors::primary(), 0.12), 0.5));
    // The 0.5 pen is centred 0.25 inside the card, with the radius reduced to match, so the line
    // stays on the sheet.
    painter.drawPath(ComponentPainter::rounded(card.adjusted(0.25, 0.25, -0.25, -0.25), 7.75));
}

bool Passage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The host gets the double click as a signal, and consuming the event keeps the text view
        // from selecting a word.
        Q_EMIT doubleClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
