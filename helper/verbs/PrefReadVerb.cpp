// `furrow pref-read [KEY]`: prints a setting of the preference and privacy
// stores as its store reads it (default included); without a key, every
// setting as "key<TAB>type<TAB>value".
#include "Verb.h"

#include "Platform/TerminalText.h"

#include "prefs/PreferenceCatalog.h"

#include <QTextStream>

static VerbRegistration prefReadVerb({
    QStringLiteral("pref-read"), QStringLiteral("[KEY]"),
    QStringLiteral("print a preference by its key with its typed default, or every preference"),
    [](const QStringList& args) {
        QTextStream out(stdout);
        if (args.isEmpty()) {
            for (const PreferenceCatalog::Entry& entry : PreferenceCatalog::entries())
                out << entry.key << '\t' << entry.type << '\t' << TerminalText::printable(entry.read()) << '\n';
            return 0;
        }
        if (args.size() != 1) {
            QTextStream(stderr) << "usage: furrow pref-read [KEY]\n";
            return 2;
        }
        const PreferenceCatalog::Entry* entry = PreferenceCatalog::find(args.first());
        if (!entry) {
            QTextStream(stderr) << "furrow pref-read: unknown key: " << TerminalText::printable(args.first()) << '\n';
            return 2;
        }
        out << TerminalText::printable(entry->read()) << '\n';
        return 0;
    }});
