// Where the preference stores keep their values and announce changes, and the
// user defaults' loose readings of a stored value: a Boolean, number or text
// read whatever type was stored (a setting written by hand or by an older
// version may hold a number where a Boolean is expected). The stores are
// namespaces of free functions over the standard user defaults and the
// default notification centre; tests point them at their own with an
// Override. Any thread; an Override is set up before other threads read.
#pragma once

#include "Platform/EnumText.h"
#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <QVariant>
#include <optional>

namespace PreferenceStorage {

UserDefaults& defaults();
NotificationCenter& center();
// The store that holds `key`: the grid's look (card style, picture aspect,
// card size and the item details the cards show) lives with the settings
// record, in the development suite the application handed to
// useSuiteForGrid(); every other key, and every key while no suite was
// handed over, in defaults().
UserDefaults& defaultsFor(const QString& key);
// Called once at launch by the application with the store its settings
// record lives in, when a "defaultsSuite" run named one; nullptr stops.
void useSuiteForGrid(UserDefaults* suite);
// The system's screen-capture settings ("com.apple.screencapture"); none when
// the domain cannot be opened.
UserDefaults* screenCaptureDefaults();

// For tests: while it lives, the stores use these instead of the standard ones.
class Override {
public:
    Override(UserDefaults& defaults, NotificationCenter& center, UserDefaults* screenCapture);
    ~Override();
    Override(const Override&) = delete;
    Override& operator=(const Override&) = delete;
};

// A stored value read as a Boolean: a Boolean as itself, a number as
// "not zero", a text true when, after leading white space, an optional sign
// and leading zeros, it starts with "Y", "y", "T", "t" or a digit 1-9
// ("YES", "true", "1" are true; "abc", "no", "0" are false); anything else,
// or no value, false.
bool boolReading(const std::optional<nlohmann::json>& value);
// A number as itself, a Boolean as 1 or 0, a text by its leading decimal
// number (0 when it has none); anything else 0.
double doubleReading(const std::optional<nlohmann::json>& value);
// As doubleReading, truncated toward zero (and clamped to the 64-bit range).
qint64 integerReading(const std::optional<nlohmann::json>& value);
// A text as itself, a number as its decimal text, a Boolean as "1" or "0";
// anything else none.
std::optional<QString> textReading(const std::optional<nlohmann::json>& value);

// Reads of the current defaults: a Boolean that is `whenAbsent` while the key
// holds no object; an enumeration parsed from the key's text, none when the
// key is absent or its text names no case.
bool readBool(const QString& key, bool whenAbsent);
template <typename E>
std::optional<E> readEnum(const QString& key) {
    const std::optional<QString> stored = textReading(defaultsFor(key).value(key));
    if (!stored) return std::nullopt;
    return fromText<E>(*stored);
}

// Posts `name` on the current centre with `object` (none when invalid).
void post(const QString& name, const QVariant& object = QVariant());

} // namespace PreferenceStorage
