// The first-run keycap.
#include "onboarding/OnboardingKeycap.h"

#include "components/ComponentPainter.h"

#include <QPainter>
#include <cmath>

// Measures and paints one text in a rounded cap. metrics() holds the figures for both sizes: the
// constructor takes the font size from it, sizeHint() the insets and minimums. The size policy is
// fixed, so the hint decides the size, and setText() has to ask for a new layout as well as a
// repaint.
OnboardingKeycap::OnboardingKeycap(const QString& text, bool compact, QWidget* parent)
    : QWidget(parent), m_text(text), m_compact(compact) {
    setFont(AppTypography::system(metrics(compact).fontPixels, QFont::Medium, AppTypography::Design::standard, true));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void OnboardingKeycap::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

OnboardingKeycap::Metrics OnboardingKeycap::metrics(bool compact) {
    return compact ? Metrics{11, 6, 28, 20} : Metrics{13, 9, 0, 26};
}

QSize OnboardingKeycap::sizeHint() const {
    const Metrics m = metrics(m_compact);
    const QFontMetricsF fm(font());
    // A compact text 9 wide needs 9 + 2 * 6 = 21 and gets the minimum of 28; one 20 wide gets 32.
    const double width = std::max(m.minimumWidth, fm.horizontalAdvance(m_text) + 2 * m.horizontalInset);
    const double height = std::max(m.minimumHeight, fm.height());
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void OnboardingKeycap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn 0.25 in, so the 0.5 outline is not clipped at the widget's edge.
    const QPainterPath shape = ComponentPainter::rounded(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 6);
    painter.fillPath(shape, ComponentPainter::color(SystemColors::primary(), 0.06));
    painter.strokePath(shape, QPen(ComponentPainter::color(SystemColors::primary(), 0.10), 0.5));
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
}
