// The small indeterminate progress indicator of the panel: a turning arc in
// the secondary colour, 16 pixels square (32 for the state screens). Under
// reduce motion or low power the arc stands still. GUI thread.
#pragma once

#include <QWidget>

class QVariantAnimation;

class ChromeSpinner : public QWidget {
    Q_OBJECT
public:
    explicit ChromeSpinner(int side = 16, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    int m_side;
    double m_angle = 0;
    QVariantAnimation* m_turn;
};
