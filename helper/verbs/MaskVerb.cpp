// `furrow mask [TEXT...]`: prints the text with keys, card numbers, identity
// numbers and e-mail addresses masked as the privacy shield shows them;
// without arguments, masks standard input line by line.
#include "Verb.h"

#include "Platform/TerminalText.h"
#include "prefs/PrivacyMasker.h"

#include <QTextStream>

static VerbRegistration maskVerb({
    QStringLiteral("mask"), QStringLiteral("[TEXT...]"),
    QStringLiteral("mask sensitive text (keys, card numbers, identity numbers, e-mail addresses)"),
    [](const QStringList& args) {
        QTextStream out(stdout);
        if (!args.isEmpty()) {
            out << TerminalText::printable(PrivacyMasker::mask(args.join(QLatin1Char(' ')))) << '\n';
            return 0;
        }
        QTextStream in(stdin);
        QString line;
        while (in.readLineInto(&line)) {
            out << TerminalText::printable(PrivacyMasker::mask(line)) << '\n';
            out.flush();
        }
        return 0;
    }});
