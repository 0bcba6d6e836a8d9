// Moves the preview window to a result's place once it has opened the file:
// a PDF page after the first ("CurrentPage", counted from 0) or, otherwise, a
// moment of at least 1 s in a recording or video ("CurrentTime", seconds).
// Two attempts, 0.6 s and 1.2 s after the call, each only while the window
// is on screen and still shows the row's file, and only while no later call
// came; the first writes "quick look: {name} at {place}" ("?" without a
// place) to the log. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QString>
#include <optional>

class QObject;
class QuickLookPanel;

class QuickLookMoment {
public:
    struct State {
        QString key;  // "CurrentPage" or "CurrentTime"
        double value = 0;
        bool operator==(const State&) const = default;
    };

    // The place the window should move to for `row`, if it has one.
    static std::optional<State> displayState(const ResultRow& row);
    // Schedules the attempts; `context` bounds them (the panel's owner).
    static void show(const std::optional<ResultRow>& row, QuickLookPanel& panel, QObject* context,
                     int firstMilliseconds = 600, int secondMilliseconds = 1200);
};
