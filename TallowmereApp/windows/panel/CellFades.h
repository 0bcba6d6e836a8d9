// The short fades of painted cells: for each cell id, how far its hover and
// selection looks have come (0 … 1) toward their present state, eased out
// over 0.12 s for hover and 0.08 s for selection (0.05 s and 0.04 s under
// Reduce Motion, read when a fade starts); and the weaker fold's chevron
// turn, eased in and out over 0.15 s (an ease-out of 0.05 s). A cell seen
// for the first time, or after a long while unpainted, shows its state at
// once. The owner's viewport is repainted while anything moves. GUI thread.
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>

class QWidget;

class CellFades : public QObject {
    Q_OBJECT
public:
    explicit CellFades(QWidget* viewport);

    double hover(const QString& id, bool on);
    double selection(const QString& id, bool on);
    // The chevron's quarter turn: 0 pointing right, 1 pointing down.
    double chevron(bool expanded);

private:
    struct Fade {
        bool target = false;
        double from = 0;
        qint64 startedAt = 0;
        qint64 paintedAt = 0;
        double seconds = 0;
        bool easeInOut = false;
    };
    double advance(Fade& fade, bool on, double seconds, double reducedSeconds, bool easeInOut, bool fresh);
    static double value(const Fade& fade, qint64 now);

    QWidget* m_viewport;
    QElapsedTimer m_clock;
    QTimer m_tick;
    QHash<QString, Fade> m_hover;
    QHash<QString, Fade> m_selection;
    Fade m_chevron;
    bool m_chevronSeen = false;
    qint64 m_lastMotion = -1;
};
