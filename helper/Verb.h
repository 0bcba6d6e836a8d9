// furrow's verbs. Each verb lives in helper/verbs/<Name>Verb.cpp and registers
// itself with a static `VerbRegistration`; main() looks verbs up by name.
#pragma once

#include <QStringList>
#include <functional>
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
