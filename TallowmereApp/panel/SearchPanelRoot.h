// The panel window's root view as the application makes it: a
// SearchPanelView whose state is read again from the panel controller (with
// its clipboard-history mode) and the application model on every change they
// announce, with the result list, grid, just-landed list and weaker
// explainer of the panel's result views in its content area, and its
// controls bound to the controller and the application controller. Hand
// `make` to SearchPanel::setRootViewFactory. GUI thread.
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
