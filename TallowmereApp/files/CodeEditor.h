// The code editor the user picked in the settings (saved under "codeEditor"
// as a desktop-file ID), resolved against the editors installed here: the
// saved one when installed; an empty ID means "The file's default app"; an
// absent or uninstalled ID falls back to the first installed editor of a
// fixed list, else to the default app. Resolving reads desktop entries and
// opening starts a process: both off the GUI thread.
#pragma once

#include "Platform/MimeApplications.h"

#include <QList>
#include <QString>
#include <optional>

class CodeEditor {
public:
    QString id;    // desktop-file ID; empty for the default app
    QString name;  // shown in toasts and menus
    std::optional<MimeApplications::Application> application;

    // The desktop-file IDs of the editors looked for, in order of preference.
    static const QStringList& knownEditorIDs();
    // The known editors that are installed, in that order.
    static QList<MimeApplications::Application> installedEditors();

    static CodeEditor chosen(const std::optional<QString>& savedID);
    static CodeEditor chosen(const std::optional<QString>& savedID, const QList<MimeApplications::Application>& installed);
    static CodeEditor defaultApp();

    // Opens `folder` with the editor, or with the desktop's handler for folders.
    void openFolder(const QString& folder) const;
};
