// The browsing window's answers to window-wide notifications and to changes
// of its model: drawer tabs, the preview's auto-reveal, searches asked for by
// previews, menus and sheets. Lives as long as one window. Main thread.
#pragma once

#include <QObject>

struct StudioWindowContext;

class StudioWindowReceivers : public QObject {
    Q_OBJECT
public:
    StudioWindowReceivers(StudioWindowContext& context, QObject* parent = nullptr);

private:
    StudioWindowContext& m_context;
};
