// The sheets of the browsing window: each opens when its model state is set
// (rename, move, crop, export, save smart collection...) as a window-modal
// dialog over `window`, and clears that state when it closes. Main thread.
#pragma once

#include <QObject>

class QWidget;
struct StudioWindowContext;

class StudioWindowSheets : public QObject {
    Q_OBJECT
public:
    StudioWindowSheets(StudioWindowContext& context, QWidget* window, QObject* parent = nullptr);

private:
    StudioWindowContext& m_context;
    QWidget* m_window;
};
