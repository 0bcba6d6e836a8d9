// PreferenceStorage: see PreferenceStorage.h.
#include "prefs/PreferenceStorage.h"

#include "prefs/CoreNotifications.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace {

// The three targets of an Override, swapped as one object so that a reader sees either the whole
// set or none of it. The pointers are borrowed: whoever creates the Override must keep the stores
// and the centre alive for as long as it lives.
struct Targets {
    UserDefaults* defaults = nullptr;
    NotificationCenter* center = nullptr;
    UserDefaults* screenCapture = nullptr;
};
std::atomic<const Targets*> overridden{nullptr};
// Held apart from the override because it redirects only the grid's keys. Null means no
// redirection.
std::atomic<UserDefaults*> gridSuite{nullptr};

// The exact keys that may live in the grid's suite. A new setting of the cards' look has to be
// listed here too, or defaultsFor() will go on sending it to defaults().
bool isGridKey(const QString& key) {
    static const QStringList keys = {QStringLiteral("gridCardStyle"),   QStringLiteral("gridImageAspectMode"),
                                     QStringLiteral("studioGridCardSize"), QStringLiteral("showItemType"),
                                     QStringLiteral("showItemSize"),    QStringLiteral("showItemDimensions")};
    return keys.contains(key);
}

// The leading decimal number of a text (white space skipped, then an optional
// sign, digits, a fraction and an exponent), 0 when there is none.
double leadingNumber(const QString& text) {
    // Characters outside Latin-1 cannot turn into digits here, so they simply end the number.
    const QByteArray bytes = text.trimmed().toLatin1();
    qsizetype end = 0;
    const auto digits = [&](qsizetype at) {
        while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') ++at;
        return at;
    };
    if (end < bytes.size() && (bytes[end] == '+' || bytes[end] == '-')) ++end;
    const qsizetype integerStart = end;
    end = digits(end);
    // Digits may stand on either side of the point, so ".5" counts as a number, while "-" or "."
    // alone has no digit and gives 0.
    bool any = end > integerStart;
    if (end < bytes.size() && bytes[end] == '.') {
        const qsizetype fractionEnd = digits(end + 1);
        any = any || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!any) return 0;
    if (end < bytes.size() && (bytes[end] == 'e' || bytes[end] == 'E')) {
        qsizetype exponent = end + 1;
        if (exponent < bytes.size() && (bytes[exponent] == '+' || bytes[exponent] == '-')) ++exponent;
        const qsizetype exponentEnd = digits(exponent);
        // The exponent is taken only if it has digits. "12.5e3px" is cut to "12.5e3" and gives
        // 12500, but "2em" is cut to "2", because the "e" begins no exponent.
        if (exponentEnd > exponent) end = exponentEnd;
    }
    bool ok = false;
    const double value = bytes.left(end).toDouble(&ok);
    return ok ? value : 0;
}

} // namespace

namespace PreferenceStorage {

UserDefaults& defaults() {
    if (const Targets* targets = overridden.load()) return *targets->defaults;
    return UserDefaults::standard();
}

UserDefaults& defaultsFor(const QString& key) {
    // The grid's suite is asked first, so for these keys it also wins over an Override.
    if (UserDefaults* suite = gridSuite.load(); suite && isGridKey(key)) return *suite;
    return defaults();
}

void useSuiteForGrid(UserDefaults* suite) { gridSuite.store(suite); }

NotificationCenter& center() {
    if (const Targets* targets = overridden.load()) return *targets->center;
    return NotificationCenter::defaultCenter();
}

// Callers must be ready for null, both when the domain cannot be opened and when an Override was
// given no screen-capture store.
UserDefaults* screenCaptureDefaults() {
    if (const Targets* targets = overridden.load()) return targets->screenCapture;
    // The domain is opened at most once, on first use without an Override, and a failure is
    // remembered as null instead of being tried again. The object is kept for the life of the
    // process.
    static UserDefaults* const domain = []() -> UserDefaults* {
        try {
            return new UserDefaults(QStringLiteral("com.apple.screencapture"));
        } catch (const std::exception&) {
            return nullptr;
        }
    }();
    return domain;
}

Override::Override(UserDefaults& defaults, NotificationCenter& center, UserDefaults* screenCapture) {
    overridden.store(new Targets{&defaults, &center, screenCapture});
}

// Clears the pointer before the set is deleted, so calls made from then on find the standard
// stores.
Override::~Override() { delete overridden.exchange(nullptr); }

bool boolReading(const std::optional<nlohmann::json>& value) {
    if (!value) return false;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_number_integer()) return value->get<qint64>() != 0;
    if (value->is_number()) return value->get<double>() != 0;
    if (!value->is_string()) return false;
    const QString text = QString::fromStdString(value->get<std::string>());
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace()) ++at;
    if (at < text.size() && (text.at(at) == QLatin1Char('+') || text.at(at) == QLatin1Char('-'))) ++at;
    while (at < text.size() && text.at(at) == QLatin1Char('0')) ++at;
    // Nothing but white space, a sign and zeros was found: "", "-" and "000" are all false.
    if (at == text.size()) return false;
    const QChar first = text.at(at);
    // Only one character decides. "-012" is true through its "1", and "0.5" is false because the
    // point follows the zeros, although a stored number 0.5 reads as true.
    return first == QLatin1Char('Y') || first == QLatin1Char('y') || first == QLatin1Char('T')
        || first == QLatin1Char('t') || (first >= QLatin1Char('1') && first <= QLatin1Char('9'));
}

double doubleReading(const std::optional<nlohmann::json>& value) {
    if (!value) return 0;
    if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
    if (value->is_number()) return value->get<double>();
    if (value->is_string()) return leadingNumber(QString::fromStdString(value->get<std::string>()));
    return 0;
}

qint64 integerReading(const std::optional<nlohmann::json>& value) {
    // Stored integers skip the detour through a double, which holds whole numbers exactly only up
    // to 2^53.
    if (value && value->is_number_integer()) return value->get<qint64>();
    const double number = doubleReading(value);
    if (std::isnan(number)) return 0;
    // The limit is 2^63, one above the largest qint64. Converting a double outside the range is
    // undefined, so both ends are clamped before the cast.
    if (number >= 9.2233720368547758e18) return std::numeric_limits<qint64>::max();
    if (number <= -9.2233720368547758e18) return std::numeric_limits<qint64>::min();
    return qint64(number);
}

std::optional<QString> textReading(const std::optional<nlohmann::json>& value) {
    if (!value) return std::nullopt;
    if (value->is_string()) return QString::fromStdString(value->get<std::string>());
    if (value->is_boolean()) return value->get<bool>() ? QStringLiteral("1") : QStringLiteral("0");
    if (value->is_number_integer()) return QString::number(value->get<qint64>());
    // Seventeen significant digits are enough to get the same double back; 0.1 becomes
    // "0.10000000000000001".
    if (value->is_number()) return QString::number(value->get<double>(), 'g', 17);
    return std::nullopt;
}

bool readBool(const QString& key, bool whenAbsent) {
    const std::optional<nlohmann::json> stored = defaultsFor(key).value(key);
    // The fallback covers only a missing value. A stored text such as "abc" reads as false even
    // when whenAbsent is true.
    if (!stored) return whenAbsent;
    return boolReading(stored);
}

void post(const QString& name, const QVariant& object) {
    NotificationCenter::Payload payload;
    // Without an object the key is left out of the payload altogether, so observers should test
    // for its presence.
    if (object.isValid()) payload.insert(CoreNotifications::objectKey, object);
    center().post(name, payload);
}

} // namespace PreferenceStorage
