// `furrow index-hours`: whether a moment lies inside the indexing window and
// when that changes next. The window defaults to the night window 01:00-07:00,
// the moment to now and the time zone to the system's.
#include "Verb.h"

#include "Platform/TerminalText.h"

#include "index/IndexHours.h"

#include <QDateTime>
#include <QTextStream>
#include <QTimeZone>

namespace {

// Parses the options into a window in minutes after midnight, a moment in seconds since 1970 and a
// zone id, then asks IndexHours two questions about them and prints the answers. The helpers
// return nullopt for text they can't read, which run turns into a message and exit code 2. An
// empty zone string stands for the system's zone throughout.
std::optional<int> minutesOf(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2) return std::nullopt;
    bool okHours = false, okMinutes = false;
    const int hours = parts[0].toInt(&okHours);
    const int minutes = parts[1].toInt(&okMinutes);
    if (!okHours || !okMinutes || hours < 0 || hours > 23 || minutes < 0 || minutes > 59) return std::nullopt;
    // Minutes after midnight, from 0 to 1439: "01:30" gives 1 * 60 + 30 = 90, while "24:00" has
    // already been refused by the hour range.
    return hours * 60 + minutes;
}

// A plain number is tried first, so "2024" means 2024 seconds after 1970 began and not a year.
// Everything else must be a date and time that carries its own offset or Z.
std::optional<double> momentOf(const QString& text) {
    bool isNumber = false;
    const double seconds = text.toDouble(&isNumber);
    if (isNumber) return seconds;
    const QDateTime date = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Without an offset the moment would depend on this machine's zone.
    if (!date.isValid() || date.timeSpec() == Qt::LocalTime) return std::nullopt;
    // Divided as a double, so milliseconds survive: 1500 ms becomes 1.5.
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

QString display(double seconds, const QString& zone) {
    // Back from seconds to whole milliseconds; the cast drops any smaller fraction. The moment is
    // shown in the zone the window was judged in, so the printed time can be compared with --start
    // and --end.
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000.0),
                                                          zone.isEmpty() ? QTimeZone::systemTimeZone()
                                                                         : QTimeZone(zone.toUtf8()));
    return date.toString(Qt::ISODate);
}

int run(const QStringList& args) {
    int start = IndexHours::night.start, end = IndexHours::night.end;
    double at = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    QString zone;
    QTextStream err(stderr);
    const QString usage = QStringLiteral(
        "usage: furrow index-hours [--start HH:MM] [--end HH:MM] [--at <seconds|ISO 8601 with offset>] [--zone <IANA id>]\n");
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& option = args[i];
        // Every option here takes a value, so a last word without a partner is a usage error
        // whatever it says.
        if (i + 1 >= args.size()) {
            err << usage;
            return 2;
        }
        const QString value = args[++i];
        if (option == QLatin1String("--start") || option == QLatin1String("--end")) {
            const auto minutes = minutesOf(value);
            if (!minutes) {
                err << "furrow index-hours: " << TerminalText::printable(value) << " is not a time of day (HH:MM)\n";
                return 2;
            }
            (option == QLatin1String("--start") ? start : end) = *minutes;
        } else if (option == QLatin1String("--at")) {
            const auto moment = momentOf(value);
            if (!moment) {
                err << "furrow index-hours: " << TerminalText::printable(value) << " is neither seconds since 1970 nor ISO 8601 with an offset\n";
                return 2;
            }
            at = *moment;
        } else if (option == QLatin1String("--zone")) {
            // Checked before it is stored, so that zone is either empty or an id QTimeZone knows
            // by the time display builds a zone from it.
            if (!QTimeZone(value.toUtf8()).isValid()) {
                err << "furrow index-hours: unknown time zone " << TerminalText::printable(value) << '\n';
                return 2;
            }
            zone = value;
        } else {
            err << usage;
            return 2;
        }
    }
    // Start and end are not compared here: 22:00 to 06:00 is passed on as 1320 and 360.
    const IndexHours hours(start, end);
    QTextStream out(stdout);
    // Both answers exit with 0, so a script has to read the first line of output to tell them
    // apart.
    out << (hours.contains(at, zone) ? "inside" : "outside") << '\n';
    if (const auto next = hours.nextChange(at, zone)) out << "next change: " << display(*next, zone) << '\n';
    else out << "next change: none (the window is the whole day)\n";
    return 0;
}

} // namespace

static VerbRegistration indexHoursVerb({QStringLiteral("index-hours"),
                                        QStringLiteral("[--start HH:MM] [--end HH:MM] [--at <moment>] [--zone <id>]"),
                                        QStringLiteral("tell whether a moment is inside the indexing hours and when that changes next"),
                                        run});
