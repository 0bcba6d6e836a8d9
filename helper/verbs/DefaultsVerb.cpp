// `furrow defaults read SUITE [KEY]`, `furrow defaults write SUITE KEY [TYPE]
// VALUE`, `furrow defaults delete SUITE KEY`: the command-line tool of the
// user-defaults store. TYPE is one of -bool, -int, -float, -string, -array,
// -dict; without it VALUE is stored as text. Reads print JSON.
#include "Verb.h"

#include "Platform/TerminalText.h"

#include "Platform/Error.h"
#include "Platform/UserDefaults.h"
#include "Platform/JsonText.h"

#include <QTextStream>
#include <cmath>

namespace {

using json = nlohmann::json;

// Returns the exit status for wrong arguments, so callers can write "return usage()". fail() does
// the same with 1, for a request that was understood but couldn't be met.
int usage() {
    QTextStream(stderr) << "usage: furrow defaults read SUITE [KEY]\n"
                           "       furrow defaults write SUITE KEY [-bool|-int|-float|-string|-array|-dict] VALUE\n"
                           "       furrow defaults delete SUITE KEY\n";
    return 2;
}

int fail(const QString& message) {
    QTextStream(stderr) << "furrow defaults: " << TerminalText::printable(message, true) << '\n';
    return 1;
}

// The typed value of a command-line text, or none when it does not read as the type.
std::optional<json> typedValue(const QString& type, const QString& text) {
    // Every type but -string reads the trimmed text: " 7 " is the number 7 as -int, but keeps its
    // spaces as -string.
    const QString trimmed = text.trimmed();
    if (type == QLatin1String("-string")) return json(text.toStdString());
    if (type == QLatin1String("-bool")) {
        const QString lower = trimmed.toLower();
        if (lower == QLatin1String("true") || lower == QLatin1String("yes") || lower == QLatin1String("1")) return json(true);
        if (lower == QLatin1String("false") || lower == QLatin1String("no") || lower == QLatin1String("0")) return json(false);
        return std::nullopt;
    }
    if (type == QLatin1String("-int")) {
        // The whole text must be a decimal number that fits 64 bits; "12x" or a number too large
        // clears ok and gives no value.
        bool ok = false;
        const qint64 value = trimmed.toLongLong(&ok);
        return ok ? std::optional<json>(json(value)) : std::nullopt;
    }
    if (type == QLatin1String("-float")) {
        bool ok = false;
        const double value = trimmed.toDouble(&ok);
        return ok && std::isfinite(value) ? std::optional<json>(json(value)) : std::nullopt;
    }
    // With exceptions turned off, text that isn't JSON parses to a discarded value, which is
    // neither array nor object. It therefore ends in nullopt, as does a type name not handled
    // above.
    const json parsed = json::parse(trimmed.toStdString(), nullptr, false);
    if (type == QLatin1String("-array") && parsed.is_array()) return parsed;
    if (type == QLatin1String("-dict") && parsed.is_object()) return parsed;
    return std::nullopt;
}

// args holds the action, the suite and then whatever the action needs. The store is opened before
// the action is looked at, and an unknown action falls through to the usage text at the end. A
// TallowmereError from any step becomes a message and status 1.
int run(const QStringList& args) {
    if (args.size() < 2) return usage();
    const QString& action = args[0];
    try {
        UserDefaults defaults(args[1]);
        if (action == QLatin1String("read")) {
            if (args.size() == 2) {
                QTextStream(stdout) << QString::fromStdString(JsonText::dump(defaults.persistentValues(), 2)) << '\n';
                return 0;
            }
            if (args.size() != 3) return usage();
            const auto value = defaults.value(args[2]);
            // Passing both texts to one arg() call fills the places in a single pass, so a key
            // that contains "%2" is printed as it is.
            if (!value) return fail(QStringLiteral("no value for key %1 in suite %2").arg(args[2], args[1]));
            QTextStream(stdout) << QString::fromStdString(value->dump(2)) << '\n';
            return 0;
        }
        if (action == QLatin1String("write")) {
            json value;
            // Four arguments mean that no type was given, so a VALUE of 5 is stored as the text
            // "5". With five, the type comes before the value, and "-int 5" stores a number.
            if (args.size() == 4) {
                value = json(args[3].toStdString());
            } else if (args.size() == 5) {
                const auto typed = typedValue(args[3], args[4]);
                if (!typed) return fail(QStringLiteral("%1 does not read as %2").arg(args[4], args[3]));
                value = *typed;
            } else {
                return usage();
            }
            // setValue() reports failure by its result, not by an exception, so it is turned into
            // the exit status here; remove() below is treated alike.
            return defaults.setValue(args[2], value) ? 0 : fail(QStringLiteral("cannot write ") + defaults.filePath());
        }
        if (action == QLatin1String("delete")) {
            if (args.size() != 3) return usage();
            return defaults.remove(args[2]) ? 0 : fail(QStringLiteral("cannot write ") + defaults.filePath());
        }
    } catch (const TallowmereError& error) {
        return fail(error.message());
    }
    return usage();
}

} // namespace

static VerbRegistration defaultsVerb({QStringLiteral("defaults"),
                                      QStringLiteral("read SUITE [KEY] | write SUITE KEY [TYPE] VALUE | delete SUITE KEY"),
                                      QStringLiteral("read and write the user-defaults store"), run});
