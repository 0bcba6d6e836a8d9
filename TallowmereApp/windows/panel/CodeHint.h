// What a content area shows in the two code phases: an invitation to
// search code, or, when code search is off, the explanation with "Choose
// Code Folders…". The panel's look adds three example chips under the
// invitation; the browsing window's look (`Look::window`) has a larger
// symbol in the mono icon colour and title, and no chips. GUI thread.
#pragma once

#include "panel/PanelChromeActions.h"

#include <QWidget>

class CodeHint : public QWidget {
    Q_OBJECT
public:
    enum class Look { panel, window };
    CodeHint(bool off, PanelChromeActions actions, QWidget* parent = nullptr, Look look = Look::panel);
    static QStringList examples();
};
