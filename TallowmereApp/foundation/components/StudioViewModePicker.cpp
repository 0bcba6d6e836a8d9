// The view-mode capsule and its segments.
#include "components/StudioViewModePicker.h"

#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/TactileButton.h"

#include <QHBoxLayout>

using namespace ComponentPainter;

// Builds one button for each entry of `modes`, and each button paints itself from the picker's
// current mode, so a switch only stores the mode and repaints. A click and the host both go
// through setViewMode, but only the click emits viewModeChosen, so a host may call setViewMode
// from its slot without starting a loop. The list of modes is fixed at construction; a mode
// outside it leaves every segment unchecked.
StudioViewModePicker::StudioViewModePicker(StudioViewMode viewMode, std::vector<StudioViewMode> modes,
                                           double segmentWidth, double segmentHeight, double iconSize,
                                           QWidget* parent)
    : QWidget(parent), m_viewMode(viewMode), m_modes(std::move(modes)) {
    auto* row = new QHBoxLayout(this);
    // 2.5 pt all round, kept by rounding the odd half into the right and
    // bottom edges.
    row->setContentsMargins(2, 2, 3, 3);
    row->setSpacing(2);
    const QSize size(qRound(segmentWidth), qRound(segmentHeight));
    for (const StudioViewMode mode : m_modes) {
        auto* segment = new TactileButton(size, TactileButtonStyle{0.96, 0.88}, {});
        segment->setObjectName(StudioViewModes::rawValue(mode));
        segment->setPainter([this, mode, iconSize](QPainter& painter, const QRectF& rect, bool hovered) {
            // Read at paint time through `this`, not captured, so an update() is enough to move
            // the highlight.
            const bool selected = m_viewMode == mode;
            const QPainterPath shape = capsule(rect);
            if (selected) {
                shadow(painter, shape, QColor(0, 0, 0, int(0.14 * 255)), 2, QPointF(0, 0.5));
                fillAndStroke(painter, shape, color(Tokens::tokenSegmentActive()), color(Tokens::hudTileBorder()));
            } else if (hovered) {
                painter.fillPath(shape, color(SystemColors::primary(), 0.06));
            }
            symbol(painter, StudioViewModes::symbol(mode), rect, iconSize,
                   color(SystemColors::primary(), selected || hovered ? 1.0 : 0.62));
        });
        segment->setToolTip(StudioViewModes::tooltip(mode));
        segment->setAccessibleName(StudioViewModes::accessibleName(mode));
        connect(segment, &QAbstractButton::clicked, this, [this, mode] {
            // Runs before the signal, so a slot that asks viewMode() gets the new mode. It also
            // puts the check back when the chosen segment is clicked again, since a click toggles
            // a checkable button.
            setViewMode(mode);
            Q_EMIT viewModeChosen(mode);
        });
        row->addWidget(segment);
        // Keeps m_segments index for index with m_modes; setViewMode and segment() depend on it.
        m_segments.push_back(segment);
    }
    // The 5 is the top and bottom margin together: segments 24 high give a capsule of 29.
    setFixedHeight(qRound(segmentHeight + 5));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setViewMode(m_viewMode);
}

void StudioViewModePicker::setViewMode(StudioViewMode mode) {
    m_viewMode = mode;
    for (size_t i = 0; i < m_modes.size(); ++i) {
        // The selected trait for assistive tools.
        m_segments[i]->setCheckable(true);
        m_segments[i]->setChecked(m_modes[i] == mode);
        m_segments[i]->update();
    }
}

TactileButton* StudioViewModePicker::segment(StudioViewMode mode) const {
    for (size_t i = 0; i < m_modes.size(); ++i)
        if (m_modes[i] == mode)
            return m_segments[i];
    return nullptr;
}

MotionSpec StudioViewModePicker::selectionMotion(bool reduceMotion) {
    return StudioAnimation::easeInOutFor(0.15, reduceMotion);
}

void StudioViewModePicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    fillAndStroke(painter, capsule(QRectF(rect())), color(SystemColors::primary(), 0.07), color(Tokens::hudTileBorder()));
}
