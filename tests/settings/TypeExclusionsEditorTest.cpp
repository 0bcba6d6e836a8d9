// The skipped-types field: what it shows and the moments it hands its text over.
#include "settings/TypeExclusionsEditor.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Puts the editor in a small host window and collects each text it hands over, so a test can
// compare the whole sequence. Key and focus events are sent straight to the editor, which makes
// the outcome independent of which window the desktop has made active. The host owns the editor as
// its child, so the plain pointer is valid as long as the host lives.
struct Field {
    // Before the host: the host's hiding while it is torn down still hands over.
    QStringList handed;
    QWidget host;
    TypeExclusionsEditor* editor;

    explicit Field(const QStringList& types)
        : editor(new TypeExclusionsEditor(types, [this](const QString& text) { handed << text; }, &host))
    {
        (new QVBoxLayout(&host))->addWidget(editor);
        // The host has to be visible first, or hiding it later would bring the editor no hide
        // event.
        host.show();
    }
    void pressReturn()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &press);
    }
    // The reason is the whole difference between the focus cases: the editor hands its text over
    // for some and keeps it for others.
    void loseFocus(Qt::FocusReason reason)
    {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(editor, &out);
    }
};

} // namespace

TEST(TypeExclusionsEditorTest, ShowsTheStoredListOrThePlaceholder)
{
    Field empty({});
    EXPECT_EQ(empty.editor->text(), QString());
    EXPECT_EQ(empty.editor->placeholderText(), QStringLiteral("e.g. heic, txt"));
    Field two({QStringLiteral("heic"), QStringLiteral("txt")});
    EXPECT_EQ(two.editor->text(), QStringLiteral("heic, txt"));
}

TEST(TypeExclusionsEditorTest, HandsTheTextOverAtEachEndOfEditing)
{
    struct Case {
        const char* name;
        std::function<void(Field&)> act;
        QStringList handed;
    };
    // The last word is unfinished on purpose of the checks: the text is handed over as typed,
    // neither completed nor tidied.
    const QString typed = QStringLiteral("heic, tx");
    // Return does not mark the text as delivered, so losing the focus afterwards hands it over
    // again. Switching to another application or opening a popup is not the end of editing, and
    // the list stays empty.
    const Case cases[] = {
        {"Return", [](Field& f) { f.pressReturn(); }, {typed}},
        {"Return, then a click elsewhere hands it again",
         [](Field& f) {
             f.pressReturn();
             f.loseFocus(Qt::MouseFocusReason);
         },
         {typed, typed}},
        {"Tab to the next control", [](Field& f) { f.loseFocus(Qt::TabFocusReason); }, {typed}},
        {"leaving the page hands the half-typed text", [](Field& f) { f.host.hide(); }, {typed}},
        {"another application comes to the front", [](Field& f) { f.loseFocus(Qt::ActiveWindowFocusReason); }, {}},
        {"a popup opens", [](Field& f) { f.loseFocus(Qt::PopupFocusReason); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field field({QStringLiteral("heic")});
        field.editor->setText(typed);
        c.act(field);
        // Compared while the field still exists, so a hand-over during its teardown is not
        // counted.
        EXPECT_EQ(field.handed, c.handed);
    }
}

TEST(TypeExclusionsEditorTest, ANewStoredListReplacesTheTypedText)
{
    Field field({QStringLiteral("heic")});
    field.editor->setText(QStringLiteral("HEIC,  .txt"));
    // The stored list changes from one type to two, so the typed text gives way to the list's own
    // spelling: "HEIC,  .txt" becomes "heic, txt".
    field.editor->setTypes({QStringLiteral("heic"), QStringLiteral("txt")});
    EXPECT_EQ(field.editor->text(), QStringLiteral("heic, txt"));
    // The same list again leaves what the user types since alone.
    field.editor->setText(QStringLiteral("heic, txt, md"));
    // Equality is judged against the list set last, not against the text; comparing with the text
    // would wipe out the added "md".
    field.editor->setTypes({QStringLiteral("heic"), QStringLiteral("txt")});
    EXPECT_EQ(field.editor->text(), QStringLiteral("heic, txt, md"));
}
