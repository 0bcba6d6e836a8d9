// `furrow pref-write KEY VALUE`: writes a setting through its store's setter
// (Booleans as true/false, enumerations as their raw values, numbers as
// decimals), with the setter's side effects on older keys.
#include "Verb.h"

#include "Platform/TerminalText.h"

#include "prefs/PreferenceCatalog.h"

#include <QTextStream>

static VerbRegistration prefWriteVerb({
    QStringLiteral("pref-write"), QStringLiteral("KEY VALUE"),
    QStringLiteral("write a preference by its key (true/false, a raw enumeration value or a number)"),
    [](const QStringList& args) {
        if (args.size() != 2) {
            QTextStream(stderr) << "usage: furrow pref-write KEY VALUE\n";
            return 2;
        }
        const PreferenceCatalog::Entry* entry = PreferenceCatalog::find(args.at(0));
        if (!entry) {
            QTextStream(stderr) << "furrow pref-write: unknown key: " << TerminalText::printable(args.at(0)) << '\n';
            return 2;
        }
        if (!entry->write(args.at(1))) {
            QTextStream err(stderr);
            err << "furrow pref-write: not a " << entry->type << " value: " << TerminalText::printable(args.at(1)) << '\n';
            if (!entry->choices.isEmpty()) err << "choices: " << entry->choices.join(QStringLiteral(", ")) << '\n';
            return 1;
        }
        return 0;
    }});
