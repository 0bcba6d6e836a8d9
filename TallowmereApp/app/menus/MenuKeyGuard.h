// Decides, for each key press, whether the menu bar's shortcut may take it,
// and keeps the identified items' enabled states current before it does.
//
// The bar's actions are application-wide shortcuts, so without this guard a
// key the bar names would be taken from every widget: Ctrl+C, Ctrl+Z,
// Ctrl+A and Ctrl+Backspace from a text field, Escape and Tab from a field
// or a dialog. While an editable text widget has the focus, the keys that
// edit text stay with it; a plain key (no Ctrl, Alt or Super) reaches the
// bar only in the bar's own window and only when no text widget has the
// focus. The browsing window's own key monitor decides before the bar (it
// takes the override for the presses it handles), so each press has one
// handler.
//
// While the bar's window is not shown (the first-run window, the search
// panel), a press the bar may take puts the matching item on the window the
// press is in, so the keys the menus print work there too.
//
// Installed once on the application (AppAssembly); runs on every shortcut
// override, so it only compares the press with the bar's keys. GUI thread.
#pragma once

#include <QObject>
#include <QPointer>

class MainMenuBuilder;
class QKeyEvent;
class QWidget;

class MenuKeyGuard : public QObject {
    Q_OBJECT
public:
    explicit MenuKeyGuard(MainMenuBuilder& builder, QObject* parent = nullptr);

    // Whether the bar's shortcut takes this press with `focus` holding the
    // keyboard (the press matches an item's key and the focused widget does
    // not keep it).
    bool barTakes(const QKeyEvent& event, QWidget* focus) const;
    // Whether the focused widget keeps the press for itself.
    bool focusKeeps(const QKeyEvent& event, QWidget* focus) const;
    // An editable text widget: a line edit, text editor or spin box that
    // takes typing.
    static bool isEditableText(const QWidget* widget);
    // A key a text widget uses: typing and plain editing keys, and the
    // standard edit, selection and word-deletion combinations.
    static bool isTextKey(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<MainMenuBuilder> m_builder;
};
