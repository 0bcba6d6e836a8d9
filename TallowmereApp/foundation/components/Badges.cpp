// Painting of the small labels.
#include "components/Badges.h"

#include "components/ComponentPainter.h"
#include "components/Formatters.h"
#include "components/StringTable.h"

#include <QFontMetricsF>
#include <algorithm>

using namespace ComponentPainter;

namespace {
// Both appearances get the same value, so inks and fills laid over a picture do not change between
// light and dark.
TokenColor white(double opacity) { return {Tokens::grey(1, opacity), Tokens::grey(1, opacity)}; }
TokenColor black(double opacity) { return {Tokens::grey(0, opacity), Tokens::grey(0, opacity)}; }
} // namespace

// --- Keycaps

Keycaps::Keycaps(QStringList caps, double size, QWidget* parent) : QWidget(parent), m_caps(std::move(caps)), m_size(size) {
    setAccessibleName(accessibleText());
    setAttribute(Qt::WA_TranslucentBackground);
    // Caps are drawn whole or not at all: a layout short of room must not
    // squeeze them into cut-off shapes.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The word and the open-box sign U+2423 both count as the space bar, and both are measured and
// painted as the word "Space".
bool Keycaps::isWideCap(const QString& cap) {
    return cap == QLatin1String("Space") || cap == QString(QChar(0x2423));
}

// Lays the caps out from left to right for both sizeHint and paintEvent, so the space asked for
// matches what is drawn. At size 10 a cap is 13 + 5.6 = 18.6 high; a narrow one is at least 16 + 9
// = 25 wide, so the next starts at 0.5 + 25 + 3 = 28.5. A wide cap is at least 28 + 9 = 37.
QList<QRectF> Keycaps::capRects() const {
    QList<QRectF> rects;
    double x = 0.5;
    const double height = m_size * 1.3 + m_size * 0.28 * 2;
    for (const QString& cap : m_caps) {
        const bool wide = isWideCap(cap);
        const QFont font = AppTypography::system(wide ? m_size * 0.95 : m_size, QFont::Medium);
        const double inner = std::max(textWidth(wide ? QStringLiteral("Space") : cap, font),
                                      m_size * (wide ? 2.8 : 1.6));
        const double width = inner + m_size * 0.45 * 2;
        rects << QRectF(x, 0.5, width, height);
        x += width + m_size * 0.3;
    }
    return rects;
}

QSize Keycaps::sizeHint() const {
    const auto rects = capRects();
    if (rects.isEmpty())
        return {0, 0};
    // The last cap reaches furthest right and all share one height, so it alone gives the size. A
    // single minimum-width cap at size 10 ends at 25.5 and 19.1, which gives 27 by 21.
    return QSize(int(std::ceil(rects.last().right() + 1)), int(std::ceil(rects.last().bottom() + 1)));
}

void Keycaps::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const auto rects = capRects();
    // The rectangles come in the order of m_caps, one for each, so one index serves both lists.
    for (int i = 0; i < rects.size(); ++i) {
        const bool wide = isWideCap(m_caps[i]);
        fillAndStroke(painter, rounded(rects[i], m_size * 0.38), color(SystemColors::primary(), 0.07),
                      color(SystemColors::primary(), 0.14));
        text(painter, rects[i], wide ? QStringLiteral("Space") : m_caps[i],
             AppTypography::system(wide ? m_size * 0.95 : m_size, QFont::Medium), color(SystemColors::primary()),
             Qt::AlignCenter, Qt::ElideNone);
    }
}

// --- PlaceBadge

PlaceBadge::PlaceBadge(QString text, bool onImage, QWidget* parent)
    : QWidget(parent), m_text(std::move(text)), m_onImage(onImage) {}

// The extra 12 and 4 become 6 pixels at each side and 2 above and below, because the text is
// painted centred. The font must stay the one paintEvent uses: the text is never elided, so a
// wider face would run out of the capsule.
QSize PlaceBadge::sizeHint() const {
    const QFont font = AppTypography::system(11, QFont::Medium, AppTypography::Design::standard, true);
    return QSize(int(std::ceil(textWidth(m_text, font) + 12)), int(std::ceil(QFontMetricsF(font).height() + 4)));
}

void PlaceBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF box = QRectF(rect());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(capsule(box), m_onImage ? color(black(0.6)) : color(SystemColors::quaternary()));
    text(painter, box, m_text, AppTypography::system(11, QFont::Medium, AppTypography::Design::standard, true),
         m_onImage ? QColor(Qt::white) : color(SystemColors::primary()), Qt::AlignCenter, Qt::ElideNone);
}

// --- MatchReasonBadge

MatchReasonBadge::MatchReasonBadge(MatchBadge badge, bool onImage, QWidget* parent)
    : QWidget(parent), m_badge(std::move(badge)), m_onImage(onImage) {}

QSize MatchReasonBadge::sizeHint() const {
    const QFont font = AppTypography::system(11, QFont::Medium);
    // Room for a 10-pixel symbol, a 3.5 gap, the label and 6 pixels of padding at each end.
    // paintEvent repeats these numbers, so change them together.
    return QSize(int(std::ceil(10 + 3.5 + textWidth(m_badge.label, font) + 12)),
                 int(std::ceil(QFontMetricsF(font).height() + 4)));
}

void MatchReasonBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF box = QRectF(rect());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(capsule(box), m_onImage ? color(black(0.5)) : color(SystemColors::quaternary(), 0.7));
    const QColor ink = m_onImage ? color(white(0.95)) : color(SystemColors::secondary());
    symbol(painter, m_badge.systemImage, QRectF(6, 0, 10, box.height()), 10, ink);
    // The label starts at 6 + 10 + 3.5 = 19.5, and taking the same 19.5 off the width ends its
    // rectangle at the right edge of the badge.
    text(painter, QRectF(6 + 10 + 3.5, 0, box.width() - 19.5, box.height()), m_badge.label,
         AppTypography::system(11, QFont::Medium), ink, Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
}

// --- MomentBar

MomentBar::MomentBar(double start, double end, double duration, bool onImage, std::optional<double> playhead,
                     QWidget* parent)
    : QWidget(parent), m_start(start), m_end(end), m_duration(duration), m_onImage(onImage), m_playhead(playhead) {
    setAccessibleName(accessibleText());
    // Nine pixels is the diameter of the playhead disc, the tallest thing drawn here.
    setFixedHeight(9);
}

// Turns times into pixels along the bar. With start 30, end 45, duration 60 and width 200, the
// moment begins at 100 and is 50 wide, and a playhead at 30 gives 95.5. An end before the start
// counts as the start.
MomentBar::Geometry MomentBar::geometry(double start, double end, double duration, double width,
                                        std::optional<double> playhead) {
    // A quotient that is not a number counts as 1 when capped at 1.
    auto capped = [](double q) { return std::isnan(q) ? 1.0 : std::min(q, 1.0); };
    // The NaN test has to come first, since std::min would hand a NaN on. A zero duration with a
    // zero start gives 0/0 and so counts as 1.
    double s = capped(start / duration);
    if (s < 0)
        s = 0;
    double e = capped(end / duration);
    if (e < s)
        e = s;
    Geometry g;
    g.momentX = width * s;
    // At least 4 pixels, the thickness of the bar, so a very short moment still shows as a dot.
    g.momentWidth = std::max(width * (e - s), 4.0);
    if (playhead) {
        double p = *playhead / duration;
        p = std::isnan(p) ? 1.0 : std::clamp(p, 0.0, 1.0);
        // This is the left edge of the 9-pixel disc, so half its width is taken off to centre it
        // on the playing time.
        g.playheadX = width * p - 4.5;
    }
    return g;
}

QString MomentBar::accessibleText() const {
    return QStringLiteral("At ") + ResultRow::clock(m_start) + QStringLiteral(" of ") + ResultRow::clock(m_duration);
}

void MomentBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = this->width();
    // At the fixed height of 9 the bar starts at 2.5. The disc's top then comes to 2.5 + 2 - 4.5 =
    // 0, which centres it on the bar.
    const double top = (height() - 4) / 2.0;
    const Geometry g = geometry(m_start, m_end, m_duration, width, m_playhead);
    painter.fillPath(capsule(QRectF(0, top, width, 4)),
                     m_onImage ? color(white(0.3)) : color(SystemColors::primary(), 0.12));
    painter.fillPath(capsule(QRectF(g.momentX, top, g.momentWidth, 4)),
                     m_onImage ? QColor(Qt::white) : color(SystemColors::accent()));
    if (g.playheadX) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color(SystemColors::primary()));
        painter.drawEllipse(QRectF(*g.playheadX, top + 2 - 4.5, 9, 9));
    }
}

// --- KindCounts

KindCounts::KindCounts(QMap<FileKind, int> counts, QWidget* parent) : QWidget(parent), m_counts(std::move(counts)) {
    // Reads the member because the parameter has already been moved from.
    setToolTip(description(m_counts));
    setAccessibleName(description(m_counts));
}

QString KindCounts::counted(FileKind kind, qint64 count) {
    // Indexed by the numeric value of the kind, so the order must follow FileKind, here and in the
    // table in symbol. A new kind needs an entry in both, or the lookup reads past the end.
    static const char* keys[] = {"%lld screenshots", "%lld images", "%lld PDFs", "%lld documents",
                                 "%lld audio files", "%lld videos", "%lld code files"};
    return StringTable::formatted(QString::fromLatin1(keys[int(kind)]), {count});
}

QString KindCounts::symbol(FileKind kind) {
    static const char* symbols[] = {"camera.viewfinder", "photo", "doc.richtext", "doc.text",
                                    "waveform", "film", "chevron.left.forwardslash.chevron.right"};
    return QString::fromLatin1(symbols[int(kind)]);
}

QString KindCounts::description(const QMap<FileKind, int>& counts) {
    QStringList parts;
    // Follows the order of allFileKinds. A kind missing from the map reads as 0 and is left out,
    // so with no positive counts the text is empty.
    for (FileKind kind : allFileKinds)
        if (counts.value(kind) > 0)
            parts << counted(kind, counts.value(kind));
    return parts.join(QStringLiteral(", "));
}

QSize KindCounts::sizeHint() const {
    const QFont font = AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true);
    double width = 0;
    for (FileKind kind : allFileKinds)
        if (m_counts.value(kind) > 0)
            width += 10 + 3 + textWidth(Formatters::groupedInteger(m_counts.value(kind)), font) + 10;
    // Each entry adds a trailing gap of 10, and the last one is taken off again. Numbers 14 and 7
    // wide give 37 + 30 - 10 = 57. With nothing to show the difference would be -10, hence the
    // floor at 0.
    return QSize(int(std::ceil(std::max(0.0, width - 10))), int(std::ceil(QFontMetricsF(font).height())));
}

void KindCounts::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFont font = AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true);
    const QColor ink = color(SystemColors::secondary());
    double x = 0;
    for (FileKind kind : allFileKinds) {
        const int count = m_counts.value(kind);
        if (count <= 0)
            continue;
        const QString title = Formatters::groupedInteger(count);
        // Qualified because the class's own symbol, which only returns a name, hides the painting
        // function.
        ComponentPainter::symbol(painter, symbol(kind), QRectF(x, 0, 10, height()), 10, ink);
        const double w = textWidth(title, font);
        text(painter, QRectF(x + 13, 0, w + 1, height()), title, font, ink, Qt::AlignVCenter | Qt::AlignLeft,
             Qt::ElideNone);
        // The same advance as in sizeHint: 13 for symbol and gap, the number, then 10. The spare
        // pixel in the text's rectangle is not counted.
        x += 13 + w + 10;
    }
}
