/*
 * Takes over the show and clear callbacks by move, so the row keeps its own copies.
 */
#include "companion/MenuBarStagingShelfRow.h"

MenuBarStagingShelfRow::MenuBarStagingShelfRow(std::function<void()> onShow, std::function<void()> onClear,
                                               QWidget* parent)
    : QWidget(parent), m_onShow(std::move(onShow)), m_onClear(std::move(onClear)) {}
