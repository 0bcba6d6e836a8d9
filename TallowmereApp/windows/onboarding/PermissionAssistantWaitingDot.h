// The orange dot of the permission assistant's waiting strip: 8 x 8, at 0.75
// opacity when still, breathing between 0.75 and 1.0 over 1 s (ease-in-out,
// autoreversing, endless) while it pulses. It does not pulse under reduce
// motion or Low Power Mode, follows both flags while it is on screen, and
// stops when it leaves the screen. GUI thread.
#pragma once

#include <QWidget>

class PlatformFlags;
class QVariantAnimation;

class PermissionAssistantWaitingDot : public QWidget {
    Q_OBJECT
public:
    // `flags`: the shared platform flags unless a test gives its own.
    explicit PermissionAssistantWaitingDot(PlatformFlags* flags = nullptr, QWidget* parent = nullptr);

    bool isPulsing() const { return m_pulse; }
    bool suppressesAnimation() const { return m_suppress; }
    double dotOpacity() const { return m_opacity; }

    static constexpr double stillOpacity = 0.75;

    // Re-reads the two flags: suppress when either is on; pulse otherwise.
    void updateSuppression();

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void setPulse(bool pulse);

    PlatformFlags& m_flags;
    bool m_pulse = false;
    bool m_suppress = false;
    double m_opacity = stillOpacity;
    QVariantAnimation* m_loop = nullptr;
};
