// The screen of a section whose feed is empty: the folder error, the empty view, or how far the library's preparation has come, with their buttons. GUI thread.
#pragma once

#include <QWidget>

struct StudioWindowContext;

class EmptyFeedView : public QWidget {
    Q_OBJECT
public:
    explicit EmptyFeedView(StudioWindowContext& context, QWidget* parent = nullptr);

private:
    StudioWindowContext& m_context;
};
