// InlinePictureSurface: see InlinePictureSurface.h.
#include "integration/InlinePictureSurface.h"

#include "components/ActivitySpinner.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"
#include "components/PictureDrawing.h"
#include "previews/CheckerboardPattern.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

// Paints one of three contents over a checkerboard: the picture if there is one, else the file
// icon, else nothing but the spinner. The setters store their value and schedule a repaint. The
// spinner is a child widget that paintEvent() does not handle, so whatever changes m_image,
// m_iconSide or the widget's size must also call placeSpinner(). m_checkerboard holds the wanted
// state, while m_checkerboardOpacity is what is drawn and may lag behind it during a fade.
InlinePictureSurface::InlinePictureSurface(QWidget* parent)
    : QWidget(parent), m_spinner(new ActivitySpinner(ActivitySpinner::Size::small, this))
{
    placeSpinner();
}

void InlinePictureSurface::setImage(const QImage& image)
{
    m_image = image;
    placeSpinner();
    update();
}

void InlinePictureSurface::setPadding(double padding)
{
    m_padding = padding;
    update();
}

void InlinePictureSurface::setFallbackIcon(const QString& path, double side)
{
    m_iconPath = path;
    m_iconSide = side;
    placeSpinner();
    update();
}

void InlinePictureSurface::setCheckerboard(bool on, bool animated)
{
    // Compares with the wanted state, so repeating a request during a fade lets the fade run on.
    if (on == m_checkerboard) return;
    m_checkerboard = on;
    const double target = on ? 1.0 : 0.0;
    // A fade still running would overwrite the opacity set at once below.
    if (m_fade) m_fade->stop();
    if (!animated) {
        m_checkerboardOpacity = target;
        update();
        return;
    }
    if (!m_fade) {
        m_fade = new QVariantAnimation(this);
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_checkerboardOpacity = value.toDouble();
            update();
        });
    }
    const MotionSpec motion = StudioAnimation::easeInOutFor(0.15, PlatformFlags::shared().reduceMotion());
    m_fade->setDuration(motion.milliseconds());
    m_fade->setEasingCurve(motion.curve);
    // Starts from the opacity now drawn, so turning back at 0.4 fades from 0.4 without a jump.
    m_fade->setStartValue(m_checkerboardOpacity);
    m_fade->setEndValue(target);
    m_fade->start();
}

bool InlinePictureSurface::showsSpinner() const { return m_image.isNull() && m_iconSide <= 0; }

// Small pictures are enlarged too. A 200 x 120 widget with padding 10 leaves 180 x 100, so a
// square picture is drawn 100 x 100 at (50, 10). Padding that uses up the widget gives an empty
// rectangle.
QRectF InlinePictureSurface::pictureRect() const
{
    if (m_image.isNull()) return {};
    const QRectF area = QRectF(rect()).adjusted(m_padding, m_padding, -m_padding, -m_padding);
    if (area.isEmpty()) return {};
    const QSizeF size = m_image.deviceIndependentSize().scaled(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void InlinePictureSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_checkerboardOpacity > 0) {
        painter.setOpacity(m_checkerboardOpacity);
        CheckerboardPattern(8).paint(painter, rect());
        // Without this reset the picture or icon would fade along with the checkerboard.
        painter.setOpacity(1);
    }
    if (!m_image.isNull()) {
        painter.drawImage(pictureRect(), m_image);
        return;
    }
    if (m_iconSide > 0) {
        const QRectF box(QPointF(width() / 2.0 - m_iconSide / 2, height() / 2.0 - m_iconSide / 2),
                         QSizeF(m_iconSide, m_iconSide));
        PictureDrawing::drawFileIcon(painter, box, m_iconPath, false);
    }
}

void InlinePictureSurface::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Other buttons, or a double click with no action set, get QWidget's default handling.
    if (event->button() == Qt::LeftButton && m_onDoubleClick) {
        m_onDoubleClick();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void InlinePictureSurface::resizeEvent(QResizeEvent*) { placeSpinner(); }

// Sets position and visibility together, keeping the spinner's own size.
void InlinePictureSurface::placeSpinner()
{
    const QSize size = m_spinner->size();
    m_spinner->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    m_spinner->setVisible(showsSpinner());
}
