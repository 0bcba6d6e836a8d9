// Control characters in JSON strings (keys too) come out as \u escapes;
// every other character, non-breaking space and accents included, stays as
// it is and the text parses back to the same value.
#include "Platform/JsonText.h"

#include <gtest/gtest.h>

TEST(JsonText, EscapesC0DelAndC1Only) {
    struct Case {
        const char* name;
        std::string value;
        std::string expected;
    };
    const Case cases[] = {
        {"plain", "caf\xC3\xA9 \xC2\xA0 \xE6\x97\xA5.txt", "\"caf\xC3\xA9 \xC2\xA0 \xE6\x97\xA5.txt\""},
        {"escape and bell", "a\x1B[31m\x07", "\"a\\u001b[31m\\u0007\""},
        {"delete", "x\x7Fy", "\"x\\u007fy\""},
        {"C1 controls", "\xC2\x80\xC2\x9B\xC2\x9F", "\"\\u0080\\u009b\\u009f\""},
        {"not UTF-8", "a\xFF", "\"a\xEF\xBF\xBD\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonText::dump(nlohmann::json(c.value)), c.expected) << c.name;
        if (std::string(c.name) != "not UTF-8")
            EXPECT_EQ(nlohmann::json::parse(JsonText::dump(nlohmann::json(c.value))), c.value) << c.name;
    }
    const nlohmann::ordered_json keyed{{"k\x7F", "v\xC2\x9B"}};
    EXPECT_EQ(JsonText::dump(keyed, 1), "{\n \"k\\u007f\": \"v\\u009b\"\n}");
}
