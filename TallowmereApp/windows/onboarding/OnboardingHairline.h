// The thin separator of the first-run window: a line 0.5 high in the
// separator colour at half opacity, as wide as its container less an
// optional leading inset (the folder list starts its lines past the icons).
// It takes one whole pixel of layout height and draws the line at its top.
// GUI thread.
#pragma once

#include <QWidget>

class OnboardingHairline : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingHairline(int leadingInset = 0, QWidget* parent = nullptr);
    int leadingInset() const { return m_inset; }

    static constexpr double thickness = 0.5;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_inset;
};
