/*
 * Takes over the snip callback by move and keeps it in the row.
 */
#include "companion/MenuBarQuickIntakeRow.h"

MenuBarQuickIntakeRow::MenuBarQuickIntakeRow(std::function<void()> onSnipText, QWidget* parent)
    : QWidget(parent), m_onSnipText(std::move(onSnipText)) {}
