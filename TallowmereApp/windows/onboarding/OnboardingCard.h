// The rounded card of the first-run window's steps: its content stacked
// vertically without spacing or inset of its own, on the control surface
// with a thin border (radius 10). The steps inset what they put on it.
// GUI thread.
#pragma once

#include <QWidget>

class QVBoxLayout;

class OnboardingCard : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingCard(QWidget* parent = nullptr);
    // Where the step puts the card's content, top to bottom.
    QVBoxLayout* content() const { return m_content; }

    static constexpr double cornerRadius = 10;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QVBoxLayout* m_content;
};
