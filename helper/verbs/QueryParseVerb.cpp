// `furrow parse-query [--now ISO8601] [--locale NAME] [--tz ZONE]
// [--first-weekday N] QUERY`: parses one typed query as the search panel does
// and prints the ParsedQuery as JSON. Without options it uses the current
// date and the user's calendar.
#include "Verb.h"

#include "Platform/TerminalText.h"

#include "Platform/Calendar.h"
#include "search/QueryParser.h"
#include "Platform/JsonText.h"

#include <QDateTime>
#include <QTextStream>
#include <QTimeZone>

namespace {

// Turns the command line into a calendar, a moment and one query text, then prints the parser's
// result as JSON. The system calendar supplies the zone and locale that options may replace. The
// arguments are read completely before the calendar is built, so their order does not matter, and
// a time without an offset is read in the zone finally chosen. Bad input of any kind checked here
// ends with status 2.
int usage() {
    QTextStream(stderr) << "usage: furrow parse-query [--now ISO8601] [--locale NAME] [--tz ZONE] "
                           "[--first-weekday 1-7] QUERY\n";
    return 2;
}

int run(const QStringList& args) {
    const Calendar system = Calendar::current();
    QString zone = system.timeZoneID();
    QString locale = system.localeName();
    QString nowText;
    // Zero means the option was not given, since only 1 to 7 are accepted below.
    int firstWeekday = 0;
    QStringList rest;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Takes the next argument and moves the loop's index past it. With `--tz UTC cats`, the
        // zone is read at index 1 and the loop goes on at 2. It fails when the option is the last
        // argument.
        auto value = [&](QString& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        if (arg == QLatin1String("--now")) {
            if (!value(nowText)) return usage();
        } else if (arg == QLatin1String("--locale")) {
            if (!value(locale)) return usage();
        } else if (arg == QLatin1String("--tz")) {
            if (!value(zone)) return usage();
        } else if (arg == QLatin1String("--first-weekday")) {
            QString text;
            bool ok = false;
            // The comma expression converts the text and then tests `ok`, so "x" is refused for
            // not being a number and "8" for its range.
            if (!value(text) || (firstWeekday = text.toInt(&ok), !ok) || firstWeekday < 1 || firstWeekday > 7)
                return usage();
        } else if (arg == QLatin1String("--")) {
            // Everything after a bare `--` is query text, which lets a query begin with two
            // dashes.
            rest += args.mid(i + 1);
            break;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return usage();
        } else {
            rest << arg;
        }
    }
    // The query must arrive as one argument, so several words need quoting in the shell.
    if (rest.size() != 1) return usage();
    const Calendar calendar(zone, locale, firstWeekday);

    double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    if (!nowText.isEmpty()) {
        QDateTime moment = QDateTime::fromString(nowText, Qt::ISODateWithMs);
        if (!moment.isValid()) {
            QTextStream(stderr) << "furrow parse-query: --now is not an ISO 8601 date: " << TerminalText::printable(nowText) << '\n';
            return 2;
        }
        // A time without an offset is wall-clock time in the chosen zone.
        if (moment.timeSpec() == Qt::LocalTime) moment.setTimeZone(QTimeZone(zone.toUtf8()));
        // Seconds since 1970, as for the current time above. `2024-01-01T12:00:00` with `--tz
        // Europe/Paris` is 11:00 UTC, while a time ending in Z keeps its own instant whatever the
        // zone.
        now = double(moment.toMSecsSinceEpoch()) / 1000.0;
    }
    const ParsedQuery parsed = QueryParser::parse(rest.first(), now, calendar);
    QTextStream(stdout) << QString::fromStdString(JsonText::dump(toJson(parsed), 2)) << '\n';
    return 0;
}

} // namespace

static VerbRegistration parseQueryVerb({QStringLiteral("parse-query"),
                                        QStringLiteral("[--now ISO8601] [--locale NAME] [--tz ZONE] QUERY"),
                                        QStringLiteral("parse a typed query and print it as JSON"), run});
