// The one background queue for the tag editors' writes and read-backs (the
// inspector's tags section, the file information drawer's tags card): one
// thread for the whole application, so writes to a file land in the order
// they were clicked and a read queued after a write sees it. `apply` is the
// write itself, run on that thread.
#pragma once

#include "tags/FileTag.h"

#include <QList>
#include <QString>
#include <functional>

class QThreadPool;

namespace TagWriteQueue {

QThreadPool& pool();

enum class Change { toggle, addOnly };

// Adds (`add` true) or removes a tag; throws on failure. Null: the tag store.
using Writer = std::function<void(bool add, const QString& name, int colorIndex, const QString& path)>;

struct Outcome {
    bool written = false;
    QString failure;     // why the write failed; empty when it did not
    QList<FileTag> tags; // the file's tags afterwards (read only on success)
};

// `toggle` removes every tag equal to `name` when the file carries one and
// adds it with `colorIndex` otherwise; `addOnly` leaves a carried tag alone.
// Reads the file's tags fresh (not from the cache) first. Queue thread only.
Outcome apply(Change change, const QString& name, int colorIndex, const QString& path, const Writer& writer = {});

} // namespace TagWriteQueue
