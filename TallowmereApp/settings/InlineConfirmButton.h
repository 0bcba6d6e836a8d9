// A button that runs its action and then shows its confirmation with a check
// mark for 1.5 s, in place and without changing width; the confirmation is
// announced to screen readers. GUI thread.
#pragma once

#include <QAbstractButton>
#include <functional>

class QTimer;

class InlineConfirmButton : public QAbstractButton {
    Q_OBJECT
public:
    InlineConfirmButton(const QString& title, const QString& confirmation, bool isProminent,
                        std::function<void()> action, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    bool isConfirmed() const { return m_confirmed; }
    static constexpr int confirmMs = 1500;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void run();

    QString m_title;
    QString m_confirmation;
    bool m_prominent;
    std::function<void()> m_action;
    bool m_confirmed = false;
    QTimer* m_reset;
};
