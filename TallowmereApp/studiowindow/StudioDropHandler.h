// Drops on the browsing window: a file or a picture dropped anywhere in the
// window starts a search by it; a folder is offered for indexing. The root
// view asks `accepts` while a drag moves over it and `handleDrop` on the drop.
// Main thread; file checks run on a worker.
#pragma once

#include <QObject>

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

private:
    StudioWindowContext& m_context;
};
