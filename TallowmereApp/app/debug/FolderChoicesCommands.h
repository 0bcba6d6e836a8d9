// The folder chooser driven from the "-debugChoices" launch argument: a list
// of commands "verb:argument" separated by ";" carried out on one
// FolderChoices, and the one-line description of the chooser the debug runs
// log after each command and after a snapshot. Verbs: open (disclose a row's
// subfolders), click (a row's check box, or "row/subfolder"), add, skip,
// unskip (typed paths) and types (the skipped file types as typed). Pure: the
// caller writes the lines to the log. Main thread.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class FolderChoices;

namespace FolderChoicesCommands {

struct Command {
    QString text;      // the command as written, for the log
    QString verb;
    QString argument;  // further colons included
    bool operator==(const Command&) const = default;
};

// Splits at ";" (empty commands dropped, nothing trimmed). Colons in front of
// the verb are passed over; the first colon after it ends the verb. Commands
// without a verb or with an empty argument are left out.
std::vector<Command> parse(const QString& text);

// Carries out one command and gives its log lines: "choices: no folder X" or
// "choices: don't know "verb"" when it could not act, then always
// "choices: <command> → <describe>".
QStringList perform(const Command& command, FolderChoices& choices);

// Every command of `text` in order; the log lines of all of them.
QStringList act(const QString& text, FolderChoices& choices);

// "folders [...] · skipping [...] · rows [name mark s, ...] · first pass ≈ N s"
// and " · note: ..." when the chooser has a note.
QString describe(const FolderChoices& choices);

// The first row whose path ends in "/" + name; empty when none does.
QString rowNamed(const FolderChoices& choices, const QString& name);

} // namespace FolderChoicesCommands
