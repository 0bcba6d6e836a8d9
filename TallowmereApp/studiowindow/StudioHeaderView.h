// The browsing window's header: navigation, search field, chips and header controls.
#pragma once

#include <QWidget>

struct StudioWindowContext;

class StudioHeaderView : public QWidget {
    Q_OBJECT
public:
    StudioHeaderView(StudioWindowContext& context, QWidget* parent = nullptr);

private:
    StudioWindowContext& m_context;
};
