// The indeterminate spinner of the shared views: twelve fading spokes turning
// once a second, at the regular (32 px) or small (16 px) control size. It is
// progress, not decoration, so it keeps turning under reduce motion, but it
// only runs while shown. GUI thread.
#pragma once

#include <QBasicTimer>
#include <QWidget>

class ActivitySpinner : public QWidget {
    Q_OBJECT
public:
    enum class Size { regular, small };
    explicit ActivitySpinner(Size size = Size::regular, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    void timerEvent(QTimerEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QBasicTimer m_timer;
    int m_step = 0;
};
