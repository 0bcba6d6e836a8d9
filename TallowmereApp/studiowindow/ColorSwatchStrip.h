// A row of colour dots, one per colour family, the chosen one ringed: the
// filter popover's colour row. Clicking a dot reports its colour; the strip
// only shows the `selected` its host gives it. GUI thread.
#pragma once

#include "extract/ColorPalette.h"

#include <QWidget>
#include <optional>

class ColorSwatchStrip : public QWidget {
    Q_OBJECT
public:
    ColorSwatchStrip(double dotSize, double spacing, QWidget* parent = nullptr);
    std::optional<DominantColorName> selected() const { return m_selected; }
    void setSelected(std::optional<DominantColorName> colour);
    // The dot of `colour`, in the strip's coordinates.
    QRectF dotRect(DominantColorName colour) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void colourChosen(DominantColorName colour);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::optional<DominantColorName> colourAt(const QPointF& point) const;

    double m_dotSize;
    double m_spacing;
    std::optional<DominantColorName> m_selected;
};
