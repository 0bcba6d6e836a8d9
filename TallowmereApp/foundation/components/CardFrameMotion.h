// The eased changes of the file cards' frames in a painted grid: when a
// card's hover or selection changes, its fill and border move from the
// colours they showed toward the new ones (ease-out 0.12 s for hover, 0.08 s
// for selection; 0.05 s and 0.04 s under reduce motion, read when the change
// starts). A change of the window's active state alone, and any change of a
// card that was not on screen, shows at once. The grid asks for each card's
// colours as it paints it; only cards painted in the last full pass are
// remembered. One per grid, owned by it; GUI thread.
#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>

struct MotionSpec;
class QVariantAnimation;
class QWidget;

class CardFrameMotion : public QObject {
    Q_OBJECT
public:
    // `surface` is repainted at every step.
    explicit CardFrameMotion(QWidget* surface);

    struct Frame {
        QColor fill;
        QColor border;
    };
    // The frame card `id` shows now, whose resting look for its flags is
    // `rest`; a change of `isSelected` or `isHovered` since the card was last
    // painted starts its motion.
    Frame frame(const QString& id, const Frame& rest, bool isSelected, bool isHovered);

    // Around one paint of every card on screen: cards not asked for in
    // between are forgotten (a later change of theirs shows at once).
    void beginPass();
    void endPass();

    // The running motion of card `id` (none when it rests), for tests.
    const QVariantAnimation* motionOf(const QString& id) const;

private:
    struct Card {
        Frame from;
        Frame to;
        double progress = 1;
        bool selected = false;
        bool hovered = false;
        bool seen = false;
        QVariantAnimation* motion = nullptr;
    };
    static Frame blend(const Frame& from, const Frame& to, double progress);
    void start(const QString& id, Card& card, const MotionSpec& motion);

    QWidget* m_surface;
    QHash<QString, Card> m_cards;
};
