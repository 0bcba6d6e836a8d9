// SettingsSwitch: a painted on/off capsule.
#include "settings/SettingsSwitch.h"

#include <QPainter>

// Paints a checkable button as a 32 by 18 capsule, centred in whatever size it gets. The base
// class holds the on/off state, and checkStateSet copies it into the knob position that paintEvent
// reads.
SettingsSwitch::SettingsSwitch(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize SettingsSwitch::sizeHint() const { return {32, 18}; }

void SettingsSwitch::checkStateSet()
{
    m_knob = isChecked() ? 1 : 0;
    update();
}

void SettingsSwitch::nextCheckState()
{
    QAbstractButton::nextCheckState();
    // Qt does not call checkStateSet while a click flips the state, so without this the knob would
    // stay at its old end.
    checkStateSet();
}

void SettingsSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(0, 0, 32, 18).translated((width() - 32) / 2.0, (height() - 18) / 2.0);
    QColor off = palette().color(QPalette::WindowText);
    off.setAlphaF(0.18);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? palette().color(QPalette::Highlight) : off);
    painter.drawRoundedRect(track, 9, 9);
    painter.setBrush(Qt::white);
    // The knob is 14 wide, so its offset runs from 2 (off) to 2 + 14 = 16 (on), 2 short of either
    // edge.
    const double x = track.left() + 2 + m_knob * (track.width() - 18);
    painter.drawEllipse(QRectF(x, track.top() + 2, 14, 14));
}
