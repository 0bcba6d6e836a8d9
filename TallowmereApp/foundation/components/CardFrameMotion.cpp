// CardFrameMotion: see CardFrameMotion.h.
#include "components/CardFrameMotion.h"

#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"
#include "components/StudioCardFamily.h"

#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>

namespace {

// Colours mix with their alpha applied first, so a clear end fades the other
// colour out instead of darkening it on the way.
QColor mixPremultiplied(const QColor& from, const QColor& to, double t)
{
    // The mixed alpha, which also divides the channels below. From clear black to opaque red at t
    // = 0.5 it is 0.5, and red comes out as (0 + (1 - 0) * 0.5) / 0.5 = 1: full red at half
    // strength, not a dark red.
    const double a = from.alphaF() + (to.alphaF() - from.alphaF()) * t;
    // At a clear end, or between two clear colours, there is no alpha to divide by.
    if (a <= 0) return QColor(0, 0, 0, 0);
    const auto channel = [&](double f, double g) {
        return (f * from.alphaF() + (g * to.alphaF() - f * from.alphaF()) * t) / a;
    };
    QColor out;
    out.setRgbF(float(std::clamp(channel(from.redF(), to.redF()), 0.0, 1.0)),
                float(std::clamp(channel(from.greenF(), to.greenF()), 0.0, 1.0)),
                float(std::clamp(channel(from.blueF(), to.blueF()), 0.0, 1.0)), float(a));
    return out;
}

} // namespace

CardFrameMotion::CardFrameMotion(QWidget* surface) : QObject(surface), m_surface(surface) {}

CardFrameMotion::Frame CardFrameMotion::blend(const Frame& from, const Frame& to, double progress)
{
    // A finished motion gives the resting colours exactly as passed in, with no rounding from the
    // mix.
    if (progress >= 1) return to;
    return {mixPremultiplied(from.fill, to.fill, progress), mixPremultiplied(from.border, to.border, progress)};
}

// Called while a card is painted. The flags are compared with those of the card's last paint, so
// the paint itself is what notices a change and starts the motion.
CardFrameMotion::Frame CardFrameMotion::frame(const QString& id, const Frame& rest, bool isSelected, bool isHovered)
{
    auto found = m_cards.find(id);
    if (found == m_cards.end()) {
        // Newly on screen: the card shows its state at once.
        Card card;
        card.from = card.to = rest;
        card.selected = isSelected;
        card.hovered = isHovered;
        card.seen = true;
        m_cards.insert(id, card);
        return rest;
    }
    Card& card = *found;
    card.seen = true;
    const bool selectionChanged = card.selected != isSelected;
    const bool hoverChanged = card.hovered != isHovered;
    card.selected = isSelected;
    card.hovered = isHovered;
    if (selectionChanged || hoverChanged) {
        const CardLook look = StudioCardFamily::selectableFile(isSelected, isHovered, true,
                                                               PlatformFlags::shared().reduceMotion());
        // When both flags change between two paints, the selection's time is used.
        const double seconds = selectionChanged ? look.selectionSeconds : look.hoverSeconds;
        // Must come before `to` and the progress are replaced: a motion broken off halfway
        // continues from the half-mixed colour on screen instead of jumping.
        card.from = blend(card.from, card.to, card.progress);
        card.to = rest;
        start(id, card, {seconds, StudioAnimation::easeOut()});
    } else if (card.to.fill != rest.fill || card.to.border != rest.border) {
        // Neither animated flag changed (the window's active state did).
        if (card.motion) card.motion->stop();
        // With both ends equal, the blend gives `rest` at any progress.
        card.from = card.to = rest;
        card.progress = 1;
    }
    return blend(card.from, card.to, card.progress);
}

// Each card gets one animation at its first change and reuses it for later ones.
void CardFrameMotion::start(const QString& id, Card& card, const MotionSpec& motion)
{
    if (!card.motion) {
        card.motion = new QVariantAnimation(this);
        card.motion->setStartValue(0.0);
        card.motion->setEndValue(1.0);
        connect(card.motion, &QVariantAnimation::valueChanged, this, [this, id](const QVariant& value) {
            // Looked up by id at every step, as the hash may move its entries when it grows and
            // endPass may have erased the card.
            auto found = m_cards.find(id);
            if (found == m_cards.end()) return;
            found->progress = value.toDouble();
            if (m_surface) m_surface->update();
        });
    }
    // Reset before the run, so that a step reported during the call is not overwritten.
    card.progress = 0;
    StudioAnimation::run(*card.motion, motion);
}

void CardFrameMotion::beginPass()
{
    for (Card& card : m_cards) card.seen = false;
}

void CardFrameMotion::endPass()
{
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (it->seen) {
            ++it;
            continue;
        }
        // Deleted later, not at once; a step that still arrives finds no card and returns.
        if (it->motion) it->motion->deleteLater();
        it = m_cards.erase(it);
    }
}

const QVariantAnimation* CardFrameMotion::motionOf(const QString& id) const
{
    const auto found = m_cards.constFind(id);
    if (found == m_cards.constEnd() || !found->motion) return nullptr;
    // A stopped animation stays with its card for reuse, so the pointer alone does not mean
    // motion.
    return found->motion->state() == QAbstractAnimation::Running ? found->motion : nullptr;
}
