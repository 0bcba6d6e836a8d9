// The push buttons of the canvas's message pages: bordered or bordered
// prominent (accent fill, white label), in the regular or the large control
// size, with an optional symbol before the title. The colours are those of
// the smooth action pill, so the pages match the rest of the window. GUI
// thread.
#pragma once

#include <QAbstractButton>

class CanvasActionButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Size { regular, large };

    CanvasActionButton(const QString& title, bool isProminent, QWidget* parent = nullptr);
    // A symbol drawn before the title, 4 points from it.
    void setSymbol(const QString& name);
    QString symbol() const { return m_symbol; }
    void setControlSize(Size size);
    bool isProminent() const { return m_prominent; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    bool m_prominent;
    bool m_hovered = false;
    Size m_size = Size::regular;
    QString m_symbol;
};
