// The press, click, double click and drag rules of a result cell.
#include "components/FileDragGesture.h"

namespace {

// A drag starts only when the pointer moved more than this (squared pixels).
constexpr int dragThresholdSquared = 9;

} // namespace

void FileDragGesture::setFiles(const QString& url, const QStringList& selected) {
    m_url = url;
    m_selected = selected;
}

FileDragGesture::Answer FileDragGesture::press(const QPoint& position, int clickCount, Qt::KeyboardModifiers modifiers) {
    if (clickCount == 2) {
        // The first press of the double click was already a click.
        m_pendingPlainClickOnMarked = false;
        m_pressedAt.reset();
        return {Reaction::open, {}, {}};
    }
    m_pressedAt = position;
    const bool plain = !(modifiers & (Qt::ControlModifier | Qt::ShiftModifier));
    if (plain && !m_url.isEmpty() && m_selected.size() >= 2 && m_selected.contains(m_url)) {
        // Wait: a drag from here carries every marked file.
        m_pendingPlainClickOnMarked = true;
        return {};
    }
    m_pendingPlainClickOnMarked = false;
    return {Reaction::click, modifiers, {}};
}

FileDragGesture::Answer FileDragGesture::release(Qt::KeyboardModifiers modifiers) {
    m_pressedAt.reset();
    if (!m_pendingPlainClickOnMarked) return {};
    m_pendingPlainClickOnMarked = false;
    return {Reaction::click, modifiers, {}};
}

FileDragGesture::Answer FileDragGesture::move(const QPoint& position) {
    if (!m_pressedAt || m_url.isEmpty()) return {};
    const QPoint delta = position - *m_pressedAt;
    if (delta.x() * delta.x() + delta.y() * delta.y() <= dragThresholdSquared) return {};
    m_pendingPlainClickOnMarked = false;
    m_pressedAt.reset();
    const QStringList files = m_selected.size() >= 2 && m_selected.contains(m_url) ? m_selected : QStringList{m_url};
    return {Reaction::drag, {}, files};
}
