// What the content area shows in the two code phases: an invitation to
// search code with three example chips, or, when code search is off, the
// explanation with "Choose Code Folders…". GUI thread.
#pragma once

#include "panel/PanelChromeActions.h"

#include <QWidget>

class CodeHint : public QWidget {
    Q_OBJECT
public:
    CodeHint(bool off, PanelChromeActions actions, QWidget* parent = nullptr);
    static QStringList examples();
};
