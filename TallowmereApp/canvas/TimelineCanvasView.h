// The timeline canvas: files modified within the chosen window, or the recently added and opened files, with its header, scope picker, range menu and loading and empty states. GUI thread.
#pragma once

#include <QWidget>

struct StudioWindowContext;

class TimelineCanvasView : public QWidget {
    Q_OBJECT
public:
    explicit TimelineCanvasView(StudioWindowContext& context, QWidget* parent = nullptr);

private:
    StudioWindowContext& m_context;
};
