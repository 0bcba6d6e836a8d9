/*
 * Keeps the application model by reference, so the model must outlive the view, takes over the
 * actions by move and fixes the width at panelWidth while the height stays free.
 */
#include "companion/MenuBarCompanionView.h"

#include "shell/AppModel.h"

MenuBarCompanionView::MenuBarCompanionView(AppModel& model, MenuBarCompanionCategory, CompanionActions actions,
                                           QWidget* parent)
    : QWidget(parent), m_model(model), m_actions(std::move(actions)) {
    setFixedWidth(panelWidth);
}

MenuBarCompanionView::~MenuBarCompanionView() = default;
