// The segmented picker of the sheets.
#include "components/SegmentedPicker.h"

#include "components/ComponentPainter.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {
// Draws the titles as segments and turns clicks and arrow keys into a choice. Painting and hit
// testing both take their boxes from segmentRect, which in turn measures through titleRoom, so
// what is drawn is what can be clicked. User input ends in choose, which emits a signal, while
// setCurrentIndex moves the same index silently. Sizes are measured in the chosen, heavier weight
// so that the segments keep their widths when the choice moves.
QFont segmentFont(bool chosen) { return AppTypography::system(12, chosen ? QFont::Medium : QFont::Normal); }
// Clear space either side of a title inside its segment.
constexpr double titleMargin = 8;
} // namespace

SegmentedPicker::SegmentedPicker(const QStringList& titles, QWidget* parent) : QWidget(parent), m_titles(titles) {
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void SegmentedPicker::setCurrentIndex(int index) {
    // An index out of range is ignored and the earlier choice stays.
    if (index == m_index || index < 0 || index >= m_titles.size()) return;
    m_index = index;
    update();
}

QSize SegmentedPicker::sizeHint() const {
    double widest = 0;
    for (const QString& title : m_titles) widest = std::max(widest, ComponentPainter::textWidth(title, segmentFont(true)));
    // The final 4 pays for the 2 left free at each end of the track: three titles, the widest 50,
    // ask for (50 + 24) * 3 + 4 = 226. Each share is then 74, above the 66 that titleRoom wants,
    // so the equal layout applies.
    return {int(std::ceil((widest + 24) * m_titles.size())) + 4, 26};
}

QSize SegmentedPicker::minimumSizeHint() const { return {int(m_titles.size()) * 40, 26}; }

double SegmentedPicker::titleRoom(int index) const {
    return ComponentPainter::textWidth(m_titles.value(index), segmentFont(true)) + 2 * titleMargin;
}

QRectF SegmentedPicker::segmentRect(int index) const {
    // At least 1, so that a picker without titles does not divide by zero.
    const qsizetype count = std::max<qsizetype>(1, m_titles.size());
    const double track = std::max(0.0, double(width()) - 4);
    const double height = double(this->height()) - 4;
    double widest = 0, needed = 0;
    for (int each = 0; each < m_titles.size(); ++each) {
        widest = std::max(widest, titleRoom(each));
        needed += titleRoom(each);
    }
    // Equal shares while every title fits its share.
    if (widest * double(count) <= track) return {2 + index * (track / double(count)), 2, track / double(count), height};
    // Otherwise each title's room, and the rest (or the shortfall) spread in
    // proportion to those rooms.
    const double scale = needed > 0 ? track / needed : 0;
    // Rooms of 100 and 40 on a track of 180 fail the equal test, as 2 * 100 is over 180. The scale
    // is 180 / 140, about 1.29, and the segments become about 128.6 and 51.4 wide, filling the
    // track exactly.
    double left = 2;
    for (int each = 0; each < index; ++each) left += titleRoom(each) * scale;
    return {left, 2, titleRoom(index) * scale, height};
}

void SegmentedPicker::paintEvent(QPaintEvent*) {
    using namespace ComponentPainter;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double opacity = isEnabled() ? 1.0 : 0.45;
    painter.setOpacity(opacity);
    fillAndStroke(painter, rounded(QRectF(rect()), 7), color(SystemColors::primary(), 0.06), Qt::transparent);
    for (int index = 0; index < m_titles.size(); ++index) {
        const QRectF box = segmentRect(index);
        if (index == m_index) {
            shadow(painter, rounded(box, 5), color(SystemColors::primary(), 0.12), 2, {0, 0.5});
            fillAndStroke(painter, rounded(box, 5), color(Tokens::tokenSegmentActive()),
                          color(SystemColors::primary(), 0.08));
        } else if (index > 0 && index - 1 != m_index) {
            // A separator is left out on both sides of the raised segment: with four titles and
            // the second chosen, only the line between the third and fourth is drawn.
            painter.fillRect(QRectF(box.left() - 0.5, box.top() + 5, 1, box.height() - 10),
                             color(SystemColors::separator()));
        }
        ComponentPainter::text(painter, box.adjusted(3, 0, -3, 0), m_titles[index], segmentFont(index == m_index),
                               color(SystemColors::primary()), Qt::AlignCenter);
    }
    if (hasFocus()) {
        painter.setOpacity(1);
        // Half a point inward keeps the whole 1-wide stroke inside the widget.
        fillAndStroke(painter, rounded(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7), Qt::transparent,
                      color(SystemColors::accent(), 0.5), 1);
    }
}

void SegmentedPicker::mousePressEvent(QMouseEvent* event) {
    for (int index = 0; index < m_titles.size(); ++index)
        if (segmentRect(index).contains(event->position())) choose(index);
}

void SegmentedPicker::keyPressEvent(QKeyEvent* event) {
    // At either end the neighbour's index is out of range and choose drops it, so the arrows do
    // not wrap around.
    if (event->key() == Qt::Key_Left) choose(m_index - 1);
    else if (event->key() == Qt::Key_Right) choose(m_index + 1);
    else QWidget::keyPressEvent(event);
}

void SegmentedPicker::choose(int index) {
    if (index < 0 || index >= m_titles.size() || index == m_index) return;
    // Stored before the signal, so a slot that asks for currentIndex gets the new one.
    m_index = index;
    update();
    Q_EMIT chosen(index);
}
