// The library and search page of the browsing window: the state of the results (loading, empty, no matches, problem) or the results in the chosen view.
#pragma once

#include <QWidget>

struct StudioWindowContext;

class StudioCentreView : public QWidget {
    Q_OBJECT
public:
    StudioCentreView(StudioWindowContext& context, QWidget* parent = nullptr);

private:
    StudioWindowContext& m_context;
};
