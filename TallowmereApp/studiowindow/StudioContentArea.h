// The centre of the browsing window: the page of the current section.
#pragma once

#include <QWidget>

struct StudioWindowContext;

class StudioContentArea : public QWidget {
    Q_OBJECT
public:
    StudioContentArea(StudioWindowContext& context, QWidget* parent = nullptr);

private:
    StudioWindowContext& m_context;
};
