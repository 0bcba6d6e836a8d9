// The browsing window's status bar: path bar or index status, result counts, zoom.
#pragma once

#include <QWidget>

struct StudioWindowContext;

class StudioStatusBar : public QWidget {
    Q_OBJECT
public:
    StudioStatusBar(StudioWindowContext& context, QWidget* parent = nullptr);

private:
    StudioWindowContext& m_context;
};
