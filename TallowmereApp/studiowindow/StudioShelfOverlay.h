// The staging shelf floating over the browsing window.
#pragma once

#include <QWidget>

struct StudioWindowContext;

class StudioShelfOverlay : public QWidget {
    Q_OBJECT
public:
    StudioShelfOverlay(StudioWindowContext& context, QWidget* parent = nullptr);

private:
    StudioWindowContext& m_context;
};
