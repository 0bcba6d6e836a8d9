// The centre of the browsing window while no query is active: for the
// chosen section a collection, the timeline, the home launchpad, or the
// section's feed (loading, blank, the card grid or the empty-feed screen),
// with the loaders that keep the feed, the status and the origins fresh.
// GUI thread.
#pragma once

#include <QWidget>

struct StudioWindowContext;

class StudioMediaCanvas : public QWidget {
    Q_OBJECT
public:
    explicit StudioMediaCanvas(StudioWindowContext& context, QWidget* parent = nullptr);

    // Brings the canvas up to date now instead of on the next turn.
    void refresh();

private:
    StudioWindowContext& m_context;
    QWidget* m_content = nullptr;
};
