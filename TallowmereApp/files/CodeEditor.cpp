// Choosing the code editor and opening folders in it.
#include "files/CodeEditor.h"

#include "Platform/DesktopOpen.h"
#include "components/StringTable.h"
#include "panel/ApplicationLauncher.h"

// The order decides the fallback, because chosen() takes the first installed entry when no saved
// ID matches.
const QStringList& CodeEditor::knownEditorIDs() {
    static const QStringList ids{
        QStringLiteral("code.desktop"),          QStringLiteral("codium.desktop"),
        QStringLiteral("dev.zed.Zed.desktop"),   QStringLiteral("sublime_text.desktop"),
        QStringLiteral("org.kde.kate.desktop"),  QStringLiteral("org.gnome.TextEditor.desktop"),
        QStringLiteral("org.gnome.gedit.desktop"), QStringLiteral("org.kde.kwrite.desktop"),
        QStringLiteral("emacs.desktop"),         QStringLiteral("gvim.desktop"),
    };
    return ids;
}

QList<MimeApplications::Application> CodeEditor::installedEditors() {
    QList<MimeApplications::Application> found;
    // The folders are worked out once and reused for each lookup in the loop.
    const auto folders = MimeApplications::Folders::fromEnvironment();
    for (const QString& id : knownEditorIDs())
        if (const auto application = MimeApplications::byID(id, folders)) found << *application;
    return found;
}

// Leaves the ID empty and the application unset, which sends openFolder() straight to the
// desktop's handler.
CodeEditor CodeEditor::defaultApp() {
    CodeEditor editor;
    editor.name = StringTable::localized(QStringLiteral("The file's default app"));
    return editor;
}

CodeEditor CodeEditor::chosen(const std::optional<QString>& savedID) {
    if (savedID && savedID->isEmpty()) return defaultApp();
    // Any installed entry the user saved counts, not only the known editors.
    QList<MimeApplications::Application> installed;
    // The saved entry goes in front of the known editors. It may then appear twice, as in kate,
    // code, kate, which does no harm because the search stops at the first match.
    if (savedID)
        if (const auto saved = MimeApplications::byID(*savedID)) installed << *saved;
    installed << installedEditors();
    return chosen(savedID, installed);
}

CodeEditor CodeEditor::chosen(const std::optional<QString>& savedID,
                              const QList<MimeApplications::Application>& installed) {
    // Empty and absent differ: an empty ID is an explicit choice of the default app, while an
    // absent one falls through to the first installed editor.
    if (savedID && savedID->isEmpty()) return defaultApp();
    const auto make = [](const MimeApplications::Application& application) {
        CodeEditor editor;
        editor.id = application.id;
        // An entry without a name shows its ID instead, so the label is blank only if both are.
        editor.name = application.name.isEmpty() ? application.id : application.name;
        editor.application = application;
        return editor;
    };
    if (savedID)
        for (const auto& application : installed)
            if (application.id == *savedID) return make(application);
    // With gvim.desktop saved but only code and kate in the list, the loop finds nothing and code
    // is taken.
    if (!installed.isEmpty()) return make(installed.front());
    return defaultApp();
}

void CodeEditor::openFolder(const QString& folder) const {
    // A launch that reports failure falls through to the desktop's handler, as does an editor
    // without an application.
    if (application && ApplicationLauncher::open(*application, {folder})) return;
    DesktopOpen::open(folder);
}
