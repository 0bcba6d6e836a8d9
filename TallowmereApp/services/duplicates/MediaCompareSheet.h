// How a window opens the visual compare of two files (the duplicate
// cleaner's "Compare"): through the opener the shell registers, which shows
// the compare sheet window-modal over the parent's window and deletes it
// when it closes (assembly/PanelSheetRegistry). Without an opener nothing
// opens. GUI thread.
#pragma once

#include "cleanup/DuplicateItem.h"

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace MediaCompareSheet {

struct Request {
    QWidget* parent = nullptr;
    DuplicateItem first;
    DuplicateItem second;
    QString firstLabel;   // "Keeping"
    QString secondLabel;  // "Extra Copy"
    // When set, the sheet offers to keep the second file instead of the first.
    std::function<void()> keepSecond;
};
using Opener = std::function<QDialog*(const Request&)>;

void setOpener(Opener opener);
// The open sheet, or null when no opener is registered.
QDialog* open(const Request& request);

} // namespace MediaCompareSheet
