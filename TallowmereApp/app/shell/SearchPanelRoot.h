// The one builder of the panel window's root view, used by the application
// (SearchPanel's window) and the tests alike: a SearchPanelView whose state
// is read again from the panel controller (with its clipboard-history mode)
// and the application model on every change they announce, with the result
// list, grid, just-landed list and weaker explainer of the panel's result
// views in its content area, and every control bound: to the controller, to
// its bridge (action card, slash-command rows, "Zip", the file context menu,
// the preview's file actions) and to the application controller. GUI thread.
#pragma once

#include "panel/PanelChromeActions.h"

#include <QObject>

class AppController;
class PanelResultViews;
class SearchPanelController;
class SearchPanelView;
class QWidget;

class SearchPanelRoot : public QObject {
    Q_OBJECT
public:
    // The view (owning this binding); `app` may be null.
    static SearchPanelView* make(SearchPanelController& controller, AppController* app);

    // Reads every input again and redraws the view.
    void refresh();

private Q_SLOTS:
    void queueRefresh();

private:
    SearchPanelRoot(SearchPanelController& controller, AppController* app);

    SearchPanelController& m_controller;
    AppController* m_app;
    PanelResultViews* m_results;
    SearchPanelView* m_view = nullptr;
    bool m_refreshQueued = false;
};
