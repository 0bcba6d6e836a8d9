/*
 * Pins how a raw stored JSON value is read as a Boolean, a number or text. The reading functions
 * are called directly, without a store, and must give an answer for an absent value and for a
 * wrong type.
 */
#include "prefs/PreferenceStorage.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using PreferenceStorage::boolReading;

TEST(PreferenceStorage, booleanReadingOfEveryStoredType) {
    struct Case {
        const char* name;
        std::optional<json> value;
        bool expected;
    };
    // Numbers are true unless zero. Text is true for yes or true, or for a non-zero number, with
    // leading spaces and zeros skipped: "007" and "  1" are true, "0" is false. An array is not
    // unwrapped, even when it holds true.
    const Case cases[] = {
        {"absent", std::nullopt, false},
        {"true", json(true), true},
        {"false", json(false), false},
        {"integer 0", json(0), false},
        {"integer 2", json(2), true},
        {"negative", json(-1), true},
        {"double 0.0", json(0.0), false},
        {"double 0.5", json(0.5), true},
        {"text abc", json("abc"), false},
        {"text YES", json("YES"), true},
        {"text yes", json("yes"), true},
        {"text true", json("true"), true},
        {"text no", json("no"), false},
        {"text false", json("false"), false},
        {"text 0", json("0"), false},
        {"text 007", json("007"), true},
        {"text spaced 1", json("  1"), true},
        {"text -1", json("-1"), true},
        {"empty text", json(""), false},
        {"array", json::array({true}), false},
        {"dictionary", json{{"a", true}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(boolReading(c.value), c.expected) << c.name;
}

TEST(PreferenceStorage, numberAndTextReadings) {
    using PreferenceStorage::doubleReading;
    using PreferenceStorage::integerReading;
    using PreferenceStorage::textReading;
    EXPECT_EQ(doubleReading(std::nullopt), 0);
    EXPECT_EQ(doubleReading(json(2.5)), 2.5);
    EXPECT_EQ(doubleReading(json(true)), 1);
    EXPECT_EQ(doubleReading(json("300")), 300);
    // Leading space is skipped and the number ends at the first character that doesn't fit, so "
    // 12.5px" gives 12.5.
    EXPECT_EQ(doubleReading(json(" 12.5px")), 12.5);
    EXPECT_EQ(doubleReading(json("abc")), 0);
    EXPECT_EQ(doubleReading(json::array()), 0);
    // The fraction is cut off, not rounded.
    EXPECT_EQ(integerReading(json(3.9)), 3);
    EXPECT_EQ(integerReading(json("4")), 4);
    // Too large a double is held at the integer maximum; a plain cast would be undefined
    // behaviour.
    EXPECT_EQ(integerReading(json(1e300)), std::numeric_limits<qint64>::max());
    EXPECT_EQ(textReading(json("dark")), QString("dark"));
    EXPECT_EQ(textReading(json(7)), QString("7"));
    // A Boolean becomes "1", not "true", so it can't match a word used as a raw value.
    EXPECT_EQ(textReading(json(true)), QString("1"));
    // Containers have no text reading, even with one string inside.
    EXPECT_EQ(textReading(json::array({"dark"})), std::nullopt);
    EXPECT_EQ(textReading(std::nullopt), std::nullopt);
}

} // namespace
