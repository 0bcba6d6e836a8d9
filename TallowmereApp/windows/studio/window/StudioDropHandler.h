// Drops on the browsing window: a file or a picture dropped anywhere in the
// window starts a search by it; a folder is offered for indexing. The root
// view asks `accepts` while a drag moves over it and `handleDrop` on the drop.
// Main thread; file checks run on a worker.
//
// Only the first item of a drop counts, and only a local file (a "file:"
// URL) is a file: web addresses and plain text are refused at once. A
// dropped file is checked on a worker (is it a folder, can it start a
// search) and the answer comes back to the main thread: a folder is added to
// the indexed folders, a searchable file becomes the picture query, anything
// else leaves one line in the application log naming its extension (never
// the path or the search). Picture data with no file behind it is decoded on
// a worker and searched by, with no query file. When drops overlap, a search
// answer older than one already applied is dropped, so the window ends on
// the search of the last drop.
#pragma once

#include <QObject>
#include <functional>

class QMimeData;
struct StudioWindowContext;

class StudioDropHandler : public QObject {
    Q_OBJECT
public:
    StudioDropHandler(StudioWindowContext& context, QObject* parent = nullptr);

    // True for the types the window takes: file URLs and pictures.
    bool accepts(const QMimeData& data) const;
    // Takes the drop; false when nothing in it could be used.
    bool handleDrop(const QMimeData& data);

    // Where the line about a refused file goes; the application log unless a
    // test replaces it.
    std::function<void(const QString&)> log;

    // The line written for a dropped file that cannot start a search.
    static QString refusedLine(const QString& path);

Q_SIGNALS:
    // A drop's answer was acted on (or found to need nothing), on the main
    // thread; for tests and the drop outline.
    void dropHandled();

private:
    void applySearch(quint64 generation, const std::function<void()>& search);

    StudioWindowContext& m_context;
    quint64 m_generation = 0;
    quint64 m_appliedGeneration = 0;
};
