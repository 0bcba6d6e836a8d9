// The question the application asks before it does what an outside link
// asked for (running a program or launcher, capturing the screen). The safe
// answer is the default: Return and Escape both refuse.
#pragma once

#include <QString>

class QMessageBox;
class QWidget;

namespace LinkQuestion {

// The box, not yet shown; "No" is its default and its escape button.
QMessageBox* make(const QString& message, const QString& detail, QWidget* parent = nullptr);
// Asks and waits; true only when the user picked "Yes".
bool ask(const QString& message, const QString& detail);

} // namespace LinkQuestion
