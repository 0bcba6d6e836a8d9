// The mouse handling a result cell shares with its file drag: a press on one
// of several marked files waits for the release before it counts as a click
// (so that a drag from it carries them all), a second press of a double
// click opens, and a drag starts only once the pointer moved more than 3
// pixels from the press. The view feeds it its mouse events and acts on the
// answers; it keeps only the press in progress. GUI thread.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

class FileDragGesture {
public:
    enum class Reaction { none, click, open, drag };

    struct Answer {
        Reaction reaction = Reaction::none;
        Qt::KeyboardModifiers modifiers;  // of a click
        QStringList files;                // of a drag
        bool operator==(const Answer&) const = default;
    };

    // The cell's file and the caller's marked files, in order.
    void setFiles(const QString& url, const QStringList& selected);

    Answer press(const QPoint& position, int clickCount, Qt::KeyboardModifiers modifiers);
    Answer release(Qt::KeyboardModifiers modifiers);
    Answer move(const QPoint& position);

    bool pressed() const { return m_pressedAt.has_value(); }

private:
    QString m_url;
    QStringList m_selected;
    std::optional<QPoint> m_pressedAt;
    bool m_pendingPlainClickOnMarked = false;
};
