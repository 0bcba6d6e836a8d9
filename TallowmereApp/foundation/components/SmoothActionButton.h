// A text button in the smooth action style: a small rounded pill, plain
// (faint fill and border that darken on hover) or prominent (accent fill,
// white text), shrinking a little while pressed. Sized to its text. GUI
// thread.
#pragma once

#include "components/TactileButtonStyle.h"

#include <QAbstractButton>

class QVariantAnimation;

class SmoothActionButton : public QAbstractButton {
    Q_OBJECT
public:
    SmoothActionButton(const QString& title, bool isProminent, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    bool isHovered() const { return m_hovered; }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    SmoothActionButtonStyle m_style;
    bool m_hovered = false;
    double m_pressProgress = 0;
    QVariantAnimation* m_press;
};
