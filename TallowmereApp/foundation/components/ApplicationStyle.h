// The application's widget style: Fusion, with check-box and radio-button
// frames that stay visible on dark backgrounds (Fusion derives them from
// the window colour, which in the dark palette leaves an unticked box
// nearly invisible against its fill).
#pragma once

#include <QProxyStyle>

class ApplicationStyle final : public QProxyStyle {
public:
    // Takes ownership of `base` (Fusion).
    explicit ApplicationStyle(QStyle* base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
