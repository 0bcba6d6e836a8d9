// `furrow version`: prints the program version.
#include "Verb.h"

#include <QTextStream>

// Prints one line built from the TALLOWMERE_VERSION macro, ignores its arguments and returns 0.
static VerbRegistration versionVerb({
    QStringLiteral("version"), QString(), QStringLiteral("print the version of furrow"),
    [](const QStringList&) {
        QTextStream(stdout) << "furrow " << TALLOWMERE_VERSION << '\n';
        return 0;
    }});
