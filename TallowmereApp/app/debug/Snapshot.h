// Window snapshots for the debug hooks and the screens script: a window is
// drawn into a PNG with QWidget::grab() (it need not be on screen), or, with
// `screen`, the whole screen is captured (X11/Xvfb), which shows the window
// with its frame as the user sees it.
#pragma once

#include <QString>

class QWidget;

namespace Snapshot {

enum class Failure { noWindow, noBitmap, notWritten };
QString toText(Failure failure);

// Empty on success, else the failure's text.
QString write(QWidget* window, const QString& path, int cornerRadius = 0);
QString writeScreen(const QString& path);

} // namespace Snapshot
