// Synthetic keyboard and text input for development runs: named keys and
// Ctrl shortcuts pressed in the application's own windows ("-debugKeys
// down,cmd+c"), texts typed into the search panel one key at a time
// ("-debugType"), and Korean text composed through the panel field's input
// method ("-debugCompose YES"). Key events are posted to the application's
// own event queue with the evdev keycode of the key's position (the key maps
// read positions from it), so they reach the windows like real keystrokes;
// nothing goes through the X server. "cmd+" in a key word means Ctrl.
//
// The tables and the event builders are pure; press, type and compose are
// chains of delayed steps on the main thread, each reporting in app.log.
#pragma once

#include <QString>
#include <QStringList>
#include <Qt>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class AppController;
class QKeyEvent;
class SearchPanelController;

namespace SyntheticInput {

// One key press as it is posted.
struct SyntheticKey {
    // The key's position (KeyPosition code); none for a character that no
    // key of the table types (digits, punctuation, other scripts), which
    // goes out by its character alone.
    std::optional<int> position;
    int qtKey = 0;
    QString text;
    Qt::KeyboardModifiers modifiers;

    bool operator==(const SyntheticKey&) const = default;
};

// The 13 named keys ("down", "up", "left", "right", "space", "esc",
// "return", "cmd+c", "cmd+y", "cmd+1", "cmd+2", "cmd+o", "cmd+comma"), matched
// exactly.
std::optional<SyntheticKey> namedKey(const QString& name);
// The position of a lower-case letter a to z; none for anything else.
std::optional<int> letterCode(const QString& letter);
// A key word: a named key, else exactly one lower-case letter; none otherwise.
std::optional<SyntheticKey> keyFor(const QString& word);
// One user-perceived character to type: a blank goes out on the space bar,
// a letter on its key (a capital on the key of its lower case, without
// Shift), anything else by its character alone.
SyntheticKey characterKey(const QString& character, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The key-down event for a key (never a key-up).
std::unique_ptr<QKeyEvent> event(const SyntheticKey& key);
// The typing of one text: Ctrl+A (the field's whole text is replaced), then
// every character of the text in order.
QList<SyntheticKey> typing(const QString& text);

// The composition of 사업자 as a two-set Hangul input method builds it, one
// jamo key at a time: per step, the text committed (may be empty) and the
// text left marked.
struct CompositionStep {
    QString commit;
    QString mark;
};
const std::array<CompositionStep, 7>& hangulSteps();

// The line after a composition.
QString composedLine(const QString& fieldText, bool stillMarked, int interruptions);

// Presses the words one by one, 0.5 s apart: "settings" opens the settings
// page, "window" the browsing window, "panel" shows the panel with an empty
// query, "wait" does nothing, any other word is a key posted to the key
// window (else the panel's). Each handled word is reported with "keys: WORD
// → " and what `describe` says then; an unknown word is logged and skipped.
void press(QStringList words, AppController& controller, std::function<QString()> describe, std::function<void()> then);
// Types the texts into the panel, one key every `interval` seconds; the next
// text starts 1 s after the panel showed the final results of the whole
// text, or after `deadlineSeconds` without them (logged).
void type(QStringList texts, SearchPanelController& panel, double interval, std::function<void()> then,
          double deadlineSeconds = 30);
// With "-debugCompose YES", composes 사업자 in the panel's field, one step
// every 0.25 s, and logs what the field then says.
void compose(SearchPanelController& panel, std::function<void()> then);

// The name of the window holding the keyboard for the report lines: "none",
// "Quick Look", "panel", else its title or class name.
QString keyWindowName();

} // namespace SyntheticInput
