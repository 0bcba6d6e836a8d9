/*
 * Keeps the application model by reference, so the model must outlive the controller.
 */
#include "companion/StatusMenuController.h"

#include "shell/AppModel.h"

StatusMenuController::StatusMenuController(AppModel& model, QObject* parent) : QObject(parent), m_model(model) {}

StatusMenuController::~StatusMenuController() = default;
