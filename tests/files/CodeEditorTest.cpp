// Which code editor a saved choice resolves to.
#include "files/CodeEditor.h"

#include <gtest/gtest.h>

TEST(CodeEditor, ChoiceFallsBackToAnInstalledEditorThenTheDefaultApp)
{
    MimeApplications::Application kate{QStringLiteral("org.kde.kate.desktop"), {}, QStringLiteral("Kate"), {}, {}};
    MimeApplications::Application code{QStringLiteral("code.desktop"), {}, QStringLiteral("Code"), {}, {}};
    const QList<MimeApplications::Application> installed{code, kate};
    const QString defaultApp = QStringLiteral("The file's default app");
    struct Case {
        std::optional<QString> saved;
        QList<MimeApplications::Application> installed;
        QString name;
        QString id;
    } cases[] = {
        {QStringLiteral("org.kde.kate.desktop"), installed, QStringLiteral("Kate"), kate.id},
        {QStringLiteral("gone.desktop"), installed, QStringLiteral("Code"), code.id},
        {std::nullopt, installed, QStringLiteral("Code"), code.id},
        {QString(), installed, defaultApp, QString()},
        {std::nullopt, {}, defaultApp, QString()},
    };
    for (const Case& c : cases) {
        const CodeEditor editor = CodeEditor::chosen(c.saved, c.installed);
        EXPECT_EQ(editor.name, c.name) << c.saved.value_or(QStringLiteral("<none>")).toStdString();
        EXPECT_EQ(editor.id, c.id);
        EXPECT_EQ(editor.application.has_value(), !c.id.isEmpty());
    }
}
