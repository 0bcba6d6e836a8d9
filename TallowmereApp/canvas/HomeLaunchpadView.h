// The home of the main library: greeting and status line, the hero band, the showcase band of recent, pinned or related files, and the origins band. GUI thread.
#pragma once

#include <QWidget>

struct StudioWindowContext;

class HomeLaunchpadView : public QWidget {
    Q_OBJECT
public:
    explicit HomeLaunchpadView(StudioWindowContext& context, QWidget* parent = nullptr);

private:
    StudioWindowContext& m_context;
};
