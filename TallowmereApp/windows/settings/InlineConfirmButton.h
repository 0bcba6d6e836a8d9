// A button in the smooth action style that runs its action and then shows
// its confirmation with a check mark for 1.5 s after the last click, in place
// and without changing width (both layers always take part in the size).
// The confirmation is announced to screen readers; leaving the screen drops
// the pending reset and the confirmation with it. GUI thread.
#pragma once

#include "components/TactileButtonStyle.h"

#include <QAbstractButton>
#include <functional>

class QTimer;
class QVariantAnimation;

class InlineConfirmButton : public QAbstractButton {
    Q_OBJECT
public:
    InlineConfirmButton(const QString& title, const QString& confirmation, bool isProminent,
                        std::function<void()> action, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    bool isConfirmed() const { return m_confirmed; }
    // 0 shows the title, 1 the confirmation; in between while it fades.
    double confirmProgress() const { return m_progress; }
    // The pending reset (tests read its remaining time).
    const QTimer* resetTimer() const { return m_reset; }
    QString confirmationText() const { return m_confirmation; }
    static constexpr int confirmMs = 1500;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void run();
    void fadeTo(double target, const MotionSpec& motion);

    QString m_title;
    QString m_confirmation;
    SmoothActionButtonStyle m_style;
    std::function<void()> m_action;
    bool m_confirmed = false;
    bool m_hovered = false;
    double m_progress = 0;
    QTimer* m_reset;
    QVariantAnimation* m_fade;
};
