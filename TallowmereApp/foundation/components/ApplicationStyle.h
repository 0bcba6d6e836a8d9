// The application's widget style: Fusion, with check-box and radio-button
// frames and menu dividers that stay visible on dark backgrounds (Fusion
// derives them from the window colour, which in the dark palette leaves an
// unticked box or a divider nearly invisible against its fill), and the
// prominent push button: a
// QPushButton whose "prominent" property is true (`markProminent`) is drawn
// filled with the accent colour and white text, the look of a sheet's main
// action. And the one wheel rule for every pop-up (QComboBox) of the
// application: the wheel changes one only while it has the keyboard
// focus (the wheel no longer gives it the focus); otherwise the wheel goes
// on to the pane that scrolls it, so scrolling past a Format pop-up never
// changes the format. The bars' overflow icons are made when first drawn.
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
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    // The overflow buttons' icons of menu and tool bars are read from their
    // files when first drawn, not when the bar is made (DeferredIcon).
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;

    // Whether the wheel may change the pop-up `widget` now.
    static bool takesWheel(const QWidget* widget);
};
