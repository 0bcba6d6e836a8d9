// Mouse gestures of the panel's result views.
#include "panel/PanelGestures.h"

#include <QMouseEvent>

// Turns raw mouse events into signals of the view state, using the entry index that the view's
// callback gives for a point. A press records the entry and usually reports the click at once;
// move may turn it into a drag, and release reports what the press held back. The flags m_dragged,
// m_doubleClicked and m_reported keep release from reporting a gesture twice, and each press
// resets them.
PanelGestures::PanelGestures(PanelEntryModel& model, QWidget* view, std::function<int(const QPoint&)> entryAt)
    : m_model(model), m_view(view), m_entryAt(std::move(entryAt)) {}

void PanelGestures::press(const QMouseEvent& event) {
    m_pressed = -1;
    m_dragged = false;
    m_doubleClicked = false;
    if (event.button() != Qt::LeftButton)
        return;
    m_pressPoint = event.position().toPoint();
    m_pressed = m_entryAt(m_pressPoint);
    m_reported = false;
    // The fold stops here with m_pressed set and m_reported false, which leaves its tap to
    // release().
    if (m_pressed < 0 || m_pressed >= m_model.count() || m_model.entry(m_pressed).kind != PanelEntryKind::file)
        return;
    // A click is reported at the press, except a plain press on one of two or
    // more marked files: that one waits for the release, so that a drag can
    // still carry the marked files.
    const PanelEntry& item = m_model.entry(m_pressed);
    const PanelViewState& state = m_model.state();
    const bool plain = !(event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
    if (plain && state.markedIDs().size() >= 2 && state.markedIDs().contains(item.id))
        return;
    // Set before the signal, so the flag is already right while connected slots run.
    m_reported = true;
    Q_EMIT m_model.state().rowClicked(item.row, event.modifiers());
}

void PanelGestures::move(const QMouseEvent& event) {
    // The index is checked against the count again because the model may have shrunk since the
    // press.
    if (m_pressed < 0 || m_dragged || !(event.buttons() & Qt::LeftButton) || m_pressed >= m_model.count())
        return;
    // The distance is the sum of both axes: 2 across and 2 down makes 4 and drags, 3 straight
    // across does not.
    if ((event.position().toPoint() - m_pressPoint).manhattanLength() <= dragDistance)
        return;
    const PanelEntry& item = m_model.entry(m_pressed);
    if (item.kind != PanelEntryKind::file)
        return;
    m_dragged = true;
    PanelViewState& state = m_model.state();
    Q_EMIT state.dragRequested(item.row, state.dragURLs(item.row), m_view);
}

void PanelGestures::release(const QMouseEvent& event) {
    // Taken and cleared first, so pressedEntry() answers -1 after a release, whichever return is
    // taken.
    const int pressed = m_pressed;
    m_pressed = -1;
    if (event.button() != Qt::LeftButton || pressed < 0 || m_dragged || m_doubleClicked || m_reported ||
        pressed >= m_model.count())
        return;
    // A release over another entry cancels the held-back click.
    if (m_entryAt(event.position().toPoint()) != pressed)
        return;
    // A copy, so the row stays valid even if a slot changes the model during the signal.
    const PanelEntry item = m_model.entry(pressed);
    PanelViewState& state = m_model.state();
    if (item.kind == PanelEntryKind::weakerFold)
        Q_EMIT state.weakerToggleRequested();
    else if (item.kind == PanelEntryKind::file)
        Q_EMIT state.rowClicked(item.row, event.modifiers());
}

void PanelGestures::doubleClick(const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton)
        return;
    const int at = m_entryAt(event.position().toPoint());
    if (at < 0 || at >= m_model.count())
        return;
    const PanelEntry item = m_model.entry(at);
    PanelViewState& state = m_model.state();
    // Makes release() ignore the button coming up after the double click; the next press clears
    // it.
    m_doubleClicked = true;
    if (item.kind == PanelEntryKind::file)
        Q_EMIT state.rowOpenRequested(item.row);
    else if (item.kind == PanelEntryKind::weakerFold)
        Q_EMIT state.weakerToggleRequested();  // every tap on the fold toggles it
}

void PanelGestures::contextMenu(const QPoint& point, const QPoint& globalPoint) {
    const int at = m_entryAt(point);
    if (at >= 0 && at < m_model.count() && m_model.entry(at).kind == PanelEntryKind::file)
        Q_EMIT m_model.state().contextMenuRequested(m_model.entry(at).row, globalPoint, m_view);
}
