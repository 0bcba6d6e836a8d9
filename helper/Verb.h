// furrow's verbs. Each verb lives in helper/verbs/<Name>Verb.cpp and registers
// itself with a static `VerbRegistration`; main() looks verbs up by name.
#pragma once

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

struct Verb {
    QString name;
    QString usage;    // one line: arguments after the verb
    QString summary;  // one line: what it does
    // Takes the arguments after the verb; returns the process exit status.
    std::function<int(const QStringList& args)> run;
};

std::vector<Verb>& verbRegistry();

struct VerbRegistration {
    explicit VerbRegistration(Verb verb) { verbRegistry().push_back(std::move(verb)); }
};

// furrow-core runs the verbs that read no file's contents, without the field
// libraries. A verb there that finds it must read files after all (a search
// with a colour filter reads pictures' palettes) hands the whole call to
// furrow-verbs: the process is replaced by it, with the same arguments, and
// this returns only when that failed (the status to exit with, the reason
// printed). In furrow-verbs it returns none, and the verb goes on itself.
std::optional<int> handToFurrowVerbs();
