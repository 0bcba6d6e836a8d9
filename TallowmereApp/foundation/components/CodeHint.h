// What a content area shows in the two code phases: an invitation to
// search code, or, when code search is off, the explanation with "Choose
// Code Folders…". The panel's look adds three example chips under the
// invitation; the browsing window's look (`Look::window`) has a larger
// symbol in the mono icon colour and title, and no chips. GUI thread.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class CodeHint : public QWidget {
    Q_OBJECT
public:
    enum class Look { panel, window };
    // What the hint's controls run; an unset one does nothing.
    struct Actions {
        std::function<void()> chooseCodeFolders;         // "Choose Code Folders…"
        std::function<void(const QString& text)> setQuery;  // an example chip
    };
    CodeHint(bool off, Actions actions, QWidget* parent = nullptr, Look look = Look::panel);
    static QStringList examples();
};
