// The line that tells the user what to do while a screenshot waits for an
// area: the application's windows are hidden then and the selection tool
// draws nothing until the first drag, so without it the screen just seems to
// freeze. A small frameless capsule at the top of the screen under the
// pointer that takes no input and no focus. GUI thread.
#pragma once

#include <QWidget>

class ScreenshotAreaHint : public QWidget {
    Q_OBJECT
public:
    explicit ScreenshotAreaHint(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    // Shown at the top centre of the screen under the pointer.
    void present();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};
