// The fold header that the result views place under their ranked results
// when the search also found weaker matches: a chevron (turned down while
// open), how many there are ("1 weaker match", "12 weaker matches", or
// "Weaker matches" while open) and the caption "· below 50% relative
// score". The whole row is one flat button; it only draws `expanded` and
// leaves the state to its host, which flips the window model's showWeaker
// in `toggle`. The chevron turns in 0.15 s, or 0.05 s with reduced motion.
// GUI thread.
#pragma once

#include <QAbstractButton>
#include <functional>

class QVariantAnimation;

class WeakerToggle : public QAbstractButton {
    Q_OBJECT
public:
    WeakerToggle(int count, bool expanded, std::function<void()> toggle, QWidget* parent = nullptr);

    // The title and tooltip for a count and a fold state.
    static QString title(int count, bool expanded);
    static QString caption();
    static QString toolTipText(bool expanded);

    // A new count or state from the host (the chevron turns to it).
    void setState(int count, bool expanded);
    int count() const { return m_count; }
    bool expanded() const { return m_expanded; }
    // The chevron's present turn in degrees (0 closed, 90 open).
    double chevronAngle() const { return m_angle; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_count;
    bool m_expanded;
    double m_angle;
    std::function<void()> m_toggle;
    QVariantAnimation* m_turn;
};
