/*
 * Keeps the application model by reference, so the model must outlive the row, and takes over both
 * callbacks by move.
 */
#include "companion/MenuBarEngineStatusRow.h"

#include "shell/AppModel.h"

MenuBarEngineStatusRow::MenuBarEngineStatusRow(AppModel& model, std::function<void(bool)> onPauseChanged,
                                               std::function<void()> onIndexNow, QWidget* parent)
    : QWidget(parent), m_model(model), m_onPauseChanged(std::move(onPauseChanged)),
      m_onIndexNow(std::move(onIndexNow)) {}
