// The application's widget style: Fusion, with check-box and radio-button
// frames and menu dividers that stay visible on dark backgrounds (Fusion
// derives them from the window colour, which in the dark palette leaves an
// unticked box or a divider nearly invisible against its fill), and the
// prominent push button: a
// QPushButton whose "prominent" property is true (`markProminent`) is drawn
// filled with the accent colour and white text, the look of a sheet's main
// action.
#pragma once

#include <QProxyStyle>

class QPushButton;

class ApplicationStyle final : public QProxyStyle {
public:
    // Takes ownership of `base` (Fusion).
    explicit ApplicationStyle(QStyle* base);

    // Gives `button` the prominent look.
    static void markProminent(QPushButton* button);
    static bool isProminent(const QWidget* widget);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};
