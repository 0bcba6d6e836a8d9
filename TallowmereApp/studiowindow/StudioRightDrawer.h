// The browsing window's right drawer: preview, collections and file information tabs.
#pragma once

#include <QWidget>

struct StudioWindowContext;

class StudioRightDrawer : public QWidget {
    Q_OBJECT
public:
    StudioRightDrawer(StudioWindowContext& context, QWidget* parent = nullptr);

private:
    StudioWindowContext& m_context;
};
