// The browsing window's keyboard commands, decided in one place. A key
// press is named by the position of its key on a US keyboard (commands are
// bound to places, not to the characters a layout types) and by its exact
// set of modifiers; the keys the shortcuts sheet prints for this window
// alone are read from CommandKeys, so what the sheet and the picker print is
// what this table takes. A key that a menu item binds (Delete, F2, the View
// and Tools menus' keys) is left to that item; the few menu keys the window
// keeps, because it does more with them (Ctrl+C and Ctrl+Shift+C follow the
// Privacy Shield and the player, the shield's switch masks the results), are
// matched against the table's keys. Ctrl stands
// where the command key stands on other desktops, Alt for option and the
// Super key for control. `decide` works out, without touching anything,
// which command a press would run; `handle` runs it and answers whether the
// press was used (an unused press goes on to the focused widget and the
// menus). The window's event filter asks
// `decide` on a shortcut override, so that a menu shortcut cannot take a
// key the window is about to use. Main thread.
#pragma once

#include "components/ResultRow.h"
#include "components/StudioViewMode.h"
#include "hotkeys/KeyPosition.h"
#include "prefs/PreferenceValues.h"

#include <QString>
#include <functional>
#include <optional>

class AppModel;
class QKeyEvent;
class SearchModel;
class StudioKeyEnvironment;

namespace StudioKeyModifier {
enum : unsigned { shift = 1, control = 2, option = 4, command = 8 };
}

struct StudioKeyPress {
    int key = -1;            // a KeyPosition code; -1: a key no command names
    unsigned modifiers = 0;  // StudioKeyModifier bits; compared for equality

    // The press a key event stands for: its key's place (KeyPosition) and
    // its modifiers.
    static StudioKeyPress from(const QKeyEvent& event);
    // The press of a key as a table holds it (CommandKeys); the main Enter
    // key for either Enter. None for a key no command names.
    static std::optional<StudioKeyPress> from(QKeyCombination combination);
    static unsigned modifiersFor(Qt::KeyboardModifiers modifiers);

    bool operator==(const StudioKeyPress&) const = default;
};

// What the commands read for one press, gathered once before deciding.
struct StudioKeyFacts {
    bool composing = false;
    bool textEditorFocused = false;
    bool searchFieldFocused = false;
    bool quickLookOpen = false;
    bool resultsContext = false;
    bool navigated = false;
    bool workflow = false;
    bool multiSelection = false;  // two or more selected
    bool anySelected = false;     // at least one selected
    bool canCompare = false;
    bool hasCode = false;
    bool hasQueryImage = false;
    bool shelfPresented = false;
    std::optional<ResultRow> row;         // the single selected row
    bool userSelected = true;             // the selection is the user's, not a focus the window set
    std::optional<ResultRow> playingRow;  // the player's row
    QString query;
    StudioViewMode viewMode = StudioViewMode::grid;
    ReturnKeyAction returnAction = ReturnKeyAction::open;
};

class StudioKeyCommands {
public:
    // What a press would do: the command's name (empty: the press passes
    // on) and its effect; `recordsQuery` when Return stores the query in
    // the recent searches whether or not it goes on to use the press.
    struct Decision {
        QString command;
        std::function<void()> run;
        bool recordsQuery = false;
        bool consumes() const { return !command.isEmpty(); }
    };

    StudioKeyCommands(SearchModel& search, AppModel& model, StudioKeyEnvironment& environment);

    StudioKeyFacts facts() const;
    Decision decide(const StudioKeyPress& press, const StudioKeyFacts& facts) const;
    Decision decide(const StudioKeyPress& press) const { return decide(press, facts()); }
    // Runs the command of the press; true when the press was used.
    bool handle(const StudioKeyPress& press);

private:
    Decision navigation(const StudioKeyPress& press, const StudioKeyFacts& facts) const;
    Decision sections(const StudioKeyPress& press, const StudioKeyFacts& facts) const;
    Decision opening(const StudioKeyPress& press, const StudioKeyFacts& facts) const;
    Decision fileOperations(const StudioKeyPress& press, const StudioKeyFacts& facts) const;
    Decision clipboard(const StudioKeyPress& press, const StudioKeyFacts& facts) const;
    Decision returnKey(const StudioKeyPress& press, const StudioKeyFacts& facts) const;
    Decision escapeKey(const StudioKeyFacts& facts) const;
    Decision make(const QString& command, std::function<void()> run) const;

    void quickLookRefresh() const;
    void togglePrivacyShield() const;
    void hideEverything() const;
    void addToProjectCollection(const ResultRow& row) const;
    void copyFiles(const StudioKeyFacts& facts) const;
    void copyPath(const ResultRow& row) const;
    void stageToggle(const ResultRow& row) const;

    SearchModel& m_search;
    AppModel& m_model;
    StudioKeyEnvironment& m_environment;
};
