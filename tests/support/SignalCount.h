// Counts the emissions of one signal while it lives, without Qt Test's spy:
// the inspector checks use it to see that an edit is announced once.
#pragma once

#include <QObject>

struct SignalCount {
    template <typename Object, typename Signal>
    SignalCount(Object* object, Signal signal)
    {
        QObject::connect(object, signal, &guard, [this] { ++n; });
    }
    int count() const { return n; }
    QObject guard;
    int n = 0;
};
