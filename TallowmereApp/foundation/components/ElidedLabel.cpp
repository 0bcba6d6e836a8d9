// The token-coloured text label.
#include "components/ElidedLabel.h"

#include "components/ComponentPainter.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <cmath>

// Draws one text in a token's colour, in a mode that wraps() decides: a single elided line of
// fixed height, or a block whose height may follow its width. The setters return early when
// nothing changes. Text, alignment and wrap changes call updateGeometry() so that layouts ask for
// sizes again, while a colour change only repaints. In the wrapping mode textSize() is the one
// measure behind the size hint, the minimum and the height for a width.
ElidedLabel::ElidedLabel(const QString& text, const QFont& font, TokenColor color, double opacity,
                         Qt::TextElideMode elide, QWidget* parent)
    : QWidget(parent), m_text(text), m_color(std::move(color)), m_opacity(opacity), m_elide(elide),
      m_wrap(elide == Qt::ElideNone) {
    setFont(font);
    if (wraps()) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred, QSizePolicy::Label);
        policy.setHeightForWidth(m_wrap);
        setSizePolicy(policy);
    } else {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
}

void ElidedLabel::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    updateGeometry();
    update();
}

// The elided form depends on the current contents width, so the answer changes when the label is
// resized.
QString ElidedLabel::shownText() const {
    if (wraps()) return m_text;
    return QFontMetricsF(font()).elidedText(m_text, m_elide, contentsRect().width());
}

void ElidedLabel::setColor(const TokenColor& color, double opacity) {
    if (color == m_color && opacity == m_opacity) return;
    m_color = color;
    m_opacity = opacity;
    update();
}

QColor ElidedLabel::paintedColor() const {
    return ComponentPainter::color(m_color, m_opacity);
}

void ElidedLabel::setAlignment(Qt::Alignment alignment) {
    if (alignment == m_alignment) return;
    m_alignment = alignment;
    updateGeometry();
    update();
}

void ElidedLabel::setWordWrap(bool wrap) {
    if (wrap == m_wrap) return;
    m_wrap = wrap;
    if (wraps()) {
        QSizePolicy policy = sizePolicy();
        // Keeps the policy's flag in step with hasHeightForWidth().
        policy.setHeightForWidth(wrap);
        setSizePolicy(policy);
    }
    updateGeometry();
}

// Measured as a wrapping text label measures itself: at a given width, or
// without one at a width of about 80 average characters narrowed while the
// text stays short, so short texts do not ask for one long line.
QSize ElidedLabel::textSize(int width) const {
    // A minimum width replaces the "no width given" value of -1, so the narrowing steps below are
    // then skipped.
    if (minimumWidth() > 0) width = std::max(width, minimumWidth());
    const QMargins margins = contentsMargins();
    const QFontMetrics metrics(font());
    int flags = int(m_alignment & ~(Qt::AlignVCenter | Qt::AlignHCenter));
    const bool wrap = wraps() && m_wrap;
    if (wrap) flags |= Qt::TextWordWrap;
    const bool tryWidth = width < 0 && wrap;
    if (tryWidth)
        width = std::min(metrics.averageCharWidth() * 80, maximumSize().width());
    else if (width < 0)
        width = 2000;
    width -= margins.left() + margins.right();
    QRect box = metrics.boundingRect(0, 0, width, 2000, flags, m_text);
    if (tryWidth && box.height() < 4 * metrics.lineSpacing() && box.width() > width / 2)
        box = metrics.boundingRect(0, 0, width / 2, 2000, flags, m_text);
    if (tryWidth && box.height() < 2 * metrics.lineSpacing() && box.width() > width / 4)
        box = metrics.boundingRect(0, 0, width / 4, 2000, flags, m_text);
    const QSize size(box.width() + margins.left() + margins.right(), box.height() + margins.top() + margins.bottom());
    return size.expandedTo(minimumSize());
}

QSize ElidedLabel::sizeHint() const {
    if (wraps()) return textSize(-1);
    const QFontMetricsF metrics(font());
    // Rounding up and adding a pixel keeps the text from being elided at its own hint: an advance
    // of 41.2 asks for 43.
    return {int(std::ceil(metrics.horizontalAdvance(m_text))) + 1, int(std::ceil(metrics.height()))};
}

QSize ElidedLabel::minimumSizeHint() const {
    if (wraps()) {
        const QSize preferred = textSize(-1);
        // Width 0 breaks at every chance and so yields the widest unbreakable piece; the huge
        // width yields the height with the fewest lines.
        QSize least(textSize(0).width(), textSize(QWIDGETSIZE_MAX).height());
        least.setHeight(std::min(least.height(), preferred.height()));
        return least;
    }
    // Long texts may shrink to 24 pixels, while a shorter one keeps its full width as the minimum.
    return {std::min(sizeHint().width(), 24), sizeHint().height()};
}

bool ElidedLabel::hasHeightForWidth() const { return wraps() && m_wrap; }

int ElidedLabel::heightForWidth(int width) const {
    if (wraps()) return textSize(width).height();
    return QWidget::heightForWidth(width);
}

void ElidedLabel::changeEvent(QEvent* event) {
    // Every hint is measured with the font, so a new font makes the old ones stale.
    if (event->type() == QEvent::FontChange) updateGeometry();
    QWidget::changeEvent(event);
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor colour = paintedColor();
    const int horizontal = int(m_alignment & Qt::AlignHorizontal_Mask);
    if (wraps()) {
        painter.setFont(font());
        painter.setPen(colour);
        // The vertical alignment takes effect only in this mode; the elided line is always centred
        // vertically.
        painter.drawText(contentsRect(), horizontal | int(m_alignment & Qt::AlignVertical_Mask) | Qt::TextWordWrap,
                         m_text);
        return;
    }
    ComponentPainter::text(painter, QRectF(contentsRect()), m_text, font(), colour,
                           Qt::Alignment(horizontal) | Qt::AlignVCenter, m_elide);
}
