// The first-run progress marks.
#include "onboarding/OnboardingProgressMarks.h"

#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/StudioAnimation.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

// Draws one capsule per step from a single fractional position, m_shown. setCurrent() brings it to
// the new step, by animation while the widget is visible and at once otherwise, and paintEvent()
// derives the width and colour of each mark from its distance to that position. m_current is the
// step asked for and m_shown the place drawn, so the two differ while a slide runs.
OnboardingProgressMarks::OnboardingProgressMarks(int count, QWidget* parent)
    : QWidget(parent), m_count(count), m_move(new QVariantAnimation(this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_move, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shown = value.toDouble();
        update();
    });
    setAccessibleName(StringTable::formatted(QStringLiteral("Step %lld of %lld"), {qint64(1), qint64(m_count)}));
}

void OnboardingProgressMarks::setCurrent(int current) {
    if (current == m_current) return;
    m_current = current;
    // Steps count from 0 in the code and from 1 in the accessible name.
    setAccessibleName(StringTable::formatted(QStringLiteral("Step %lld of %lld"), {qint64(current + 1), qint64(m_count)}));
    // Stopped ahead of the hidden case too, or a running slide would overwrite the position set
    // there.
    m_move->stop();
    if (!isVisible()) {
        m_shown = current;
        update();
        return;
    }
    const MotionSpec motion = PlatformFlags::shared().reduceMotion() ? StudioAnimation::easeOutFor(0.12, 0.12, true)
                                                                     : StudioAnimation::spring(0.32, 0.86);
    // A change during a slide goes on from the place now drawn, not from the last whole step.
    m_move->setStartValue(m_shown);
    m_move->setEndValue(double(current));
    m_move->setDuration(motion.milliseconds());
    m_move->setEasingCurve(motion.curve);
    m_move->start();
}

QList<QRectF> OnboardingProgressMarks::marks(int count, double current) {
    QList<QRectF> rects;
    double x = 0;
    for (int i = 0; i < count; ++i) {
        // A mark widens as the current position comes within one step of it.
        const double nearness = std::max(0.0, 1.0 - std::abs(current - i));
        // At position 1.25 mark 1 has nearness 0.75 and is 15 wide, mark 2 has 0.25 and is 9, and
        // the others stay at 6.
        const double width = narrow + (wide - narrow) * nearness;
        rects << QRectF(x, 0, width, markHeight);
        x += width + spacing;
    }
    return rects;
}

QSize OnboardingProgressMarks::sizeHint() const {
    // Between the first and last step two neighbours share one unit of nearness, so the total
    // width stays the same during a slide: four marks take 18 + 3 * 12 = 54.
    return QSize(int(std::ceil(wide + (m_count - 1) * (narrow + spacing))), int(markHeight));
}

void OnboardingProgressMarks::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QRectF> rects = marks(m_count, m_shown);
    const double top = (height() - markHeight) / 2;
    for (int i = 0; i < rects.size(); ++i) {
        // The same nearness as in marks(), so colour and width change together; alpha is blended
        // like the other channels.
        const double nearness = std::max(0.0, 1.0 - std::abs(m_shown - i));
        QColor fill = ComponentPainter::color(SystemColors::tertiary());
        const QColor accent = ComponentPainter::color(Tokens::finderBlue());
        fill = QColor::fromRgbF(fill.redF() + (accent.redF() - fill.redF()) * nearness,
                                fill.greenF() + (accent.greenF() - fill.greenF()) * nearness,
                                fill.blueF() + (accent.blueF() - fill.blueF()) * nearness,
                                fill.alphaF() + (accent.alphaF() - fill.alphaF()) * nearness);
        painter.fillPath(ComponentPainter::capsule(rects[i].translated(0, top)), fill);
    }
}
