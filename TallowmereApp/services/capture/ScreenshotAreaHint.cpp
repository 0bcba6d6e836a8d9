// ScreenshotAreaHint: a translucent capsule with one line of text.
#include "capture/ScreenshotAreaHint.h"

#include "components/StringTable.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

// The tool tip window type also matters to the capture engine, which passes over such windows when
// it hides the application's own.
ScreenshotAreaHint::ScreenshotAreaHint(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput
                          | Qt::WindowDoesNotAcceptFocus),
      m_text(StringTable::localized(QStringLiteral("Drag across the area to capture. Press Esc to cancel.")))
{
    setObjectName(QStringLiteral("screenshotAreaHint"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Showing the hint must not activate it, so the window that has the keyboard keeps it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont bold = font();
    bold.setPointSizeF(bold.pointSizeF() * 1.1);
    bold.setWeight(QFont::Medium);
    setFont(bold);
    const QFontMetrics metrics(bold);
    setFixedSize(metrics.horizontalAdvance(m_text) + 36, metrics.height() + 18);
}

void ScreenshotAreaHint::present()
{
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    // The pointer may lie on no screen, so the primary one stands in; without that either, the
    // hint is shown unmoved.
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // On a screen whose free area starts at 0 and is 1920 wide, the centre is 959, so a hint
        // 400 wide starts at 759.
        move(area.center().x() - width() / 2, area.top() + 24);
    }
    show();
    raise();
}

void ScreenshotAreaHint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(capsule, QColor(20, 20, 22, 220));
    painter.setPen(QColor(255, 255, 255, 60));
    painter.drawPath(capsule);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}
