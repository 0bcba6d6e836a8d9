// The thin linear progress bar of the companion's status rows (the engine
// row of the panel and the menu header): a faint track and an accent fill
// for a fraction from 0 to 1, at the small control size. Draws only what it
// is told. Main thread.
#pragma once

#include <QWidget>

class CompanionProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit CompanionProgressBar(QWidget* parent = nullptr);

    // Clamped into 0…1; not a number counts as 0.
    void setFraction(double fraction);
    double fraction() const { return m_fraction; }
    QSize sizeHint() const override;

    // The height of the drawn bar; the widget is this high.
    static constexpr int barHeight = 4;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double m_fraction = 0;
};
