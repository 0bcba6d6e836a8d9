// The fold header under the ranked code results when the search carries
// weaker matches: a chevron (turned down while unfolded), "3 weaker
// matches" or "Weaker matches", and "· below 50% relative score"; a click
// anywhere on it runs the host's toggle. Shows the host's `expanded` and
// keeps no state but the chevron's turn while it eases (0.15 s, or a
// 0.05 s ease-out under reduce motion). GUI thread.
#pragma once

#include <QAbstractButton>
#include <functional>

class QVariantAnimation;

class CodeWeakerToggle : public QAbstractButton {
    Q_OBJECT
public:
    CodeWeakerToggle(int count, bool expanded, std::function<void()> toggle, QWidget* parent = nullptr);

    void setState(int count, bool expanded);
    int count() const { return m_count; }
    bool expanded() const { return m_expanded; }
    double chevronAngle() const { return m_angle; }

    // "Weaker matches" while expanded, else "1 weaker match" or "N weaker matches".
    static QString title(int count, bool expanded);
    static QString caption();
    static QString tooltip(bool expanded);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }

private:
    int m_count;
    bool m_expanded;
    double m_angle;  // the chevron's turn, 0 folded, 90 unfolded
    QVariantAnimation* m_turn;
};
