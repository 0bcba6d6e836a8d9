// A row of the eleven colour-family swatches, from which the filter popover
// picks its colour filter. Each swatch is its own small button with a
// tooltip ("Filter visual files by Magenta / Pink") and an accessible name
// ("Color Pink"); the chosen one wears an accent ring, a hovered one grows a
// little. A click only reports the family (also when it is the one shown as
// chosen, which the window model reads as clearing the filter): the strip
// shows whatever `selected` its host gives it. GUI thread.
#pragma once

#include "extract/ColorPalette.h"

#include <QAbstractButton>
#include <QWidget>
#include <optional>
#include <vector>

class ColorSwatchStrip : public QWidget {
    Q_OBJECT
public:
    // One swatch of the strip.
    class Swatch : public QAbstractButton {
    public:
        Swatch(ColorSwatchStrip& strip, DominantColorName colour);
        DominantColorName colour() const { return m_colour; }
        QSize sizeHint() const override;
        // How the swatch draws now, for the strip's tests.
        struct Look {
            QColor fill;          // the family's colour, gray when its hex is no colour
            double ringWidth;     // the ring inside the dot's edge
            double ringOpacity;   // of the primary colour
            bool accentRing;      // the outer accent ring of the chosen swatch
            double scale;
            bool operator==(const Look&) const = default;
        };
        Look look() const;
        // The scale drawn now: it eases toward look().scale over 0.12 s
        // (0.05 s under reduce motion) when hover or selection change.
        double shownScale() const { return m_shownScale; }
        void retarget();

    protected:
        void paintEvent(QPaintEvent*) override;
        bool hitButton(const QPoint& pos) const override;
        void enterEvent(QEnterEvent* event) override;
        void leaveEvent(QEvent* event) override;

    private:
        ColorSwatchStrip& m_strip;
        DominantColorName m_colour;
        double m_shownScale = 1.0;
        class QVariantAnimation* m_motion = nullptr;
    };

    ColorSwatchStrip(double dotSize, double spacing, QWidget* parent = nullptr);
    std::optional<DominantColorName> selected() const { return m_selected; }
    void setSelected(std::optional<DominantColorName> colour);
    std::optional<DominantColorName> hovered() const { return m_hovered; }
    double dotSize() const { return m_dotSize; }
    // The dot of `colour`, in the strip's coordinates.
    QRectF dotRect(DominantColorName colour) const;
    Swatch* swatch(DominantColorName colour) const;

Q_SIGNALS:
    void colourChosen(DominantColorName colour);

private:
    friend class Swatch;
    void setHovered(std::optional<DominantColorName> colour);

    double m_dotSize;
    double m_spacing;
    std::optional<DominantColorName> m_selected;
    std::optional<DominantColorName> m_hovered;
    std::vector<Swatch*> m_swatches;
};
