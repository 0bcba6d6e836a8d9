#include "prefs/PrivacyMasker.h"

#include "search/QueryRegex.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

TEST(PrivacyMasker, patternsCompile) {
    for (const QString& pattern :
         {PrivacyMasker::apiKeyPattern(), PrivacyMasker::creditCard16Pattern, PrivacyMasker::creditCard15AmexPattern,
          PrivacyMasker::creditCardContiguousPattern, PrivacyMasker::ssnTaxPattern, PrivacyMasker::emailPattern})
        EXPECT_TRUE(QueryRegex(pattern).isValid()) << pattern.toStdString();
}

TEST(PrivacyMasker, examples) {
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"", ""},
        {"Nothing to hide here, 42 apples.", "Nothing to hide here, 42 apples."},
        {"1234 5678 9012 3456", "•••• •••• •••• 3456"},
        {"1234-5678-9012-3456", "•••• •••• •••• 3456"},
        {"1234   5678\t9012 -3456", "•••• •••• •••• 3456"},
        {"3782 822463 10005", "•••• •••••• •0005"},
        {"3782-822463-1000", "•••• •••••• •1000"},
        {"1234567890123456", "•••• •••• •••• 3456"},
        {"378282246310005", "•••• •••• •••• 0005"},
        {"12345678901234", "12345678901234"},
        {"12345678901234567", "12345678901234567"},
        {"123-45-6789", "•••-••-••••"},
        {"123456789", "123456789"},
        {"mail jane.doe@example.co.uk now", "mail j•••@example.co.uk now"},
        {"Authorization: Bearer abcdefghijklmnopqrstuvwxyz0123", "Authorization: [PROTECTED KEY]"},
        {"bearer    ABCDEFGHIJKLMNOPQRSTUVWXY", "[PROTECTED KEY]"},
        {"Bearer short", "Bearer short"},
        {"key sk-proj-abcdefghij0123456789 end", "key [PROTECTED KEY] end"},
        {"SK-abcdefghijklmn", "[PROTECTED KEY]"},
        {"token ghp_ABCDEFGHIJKLMNOPQRST0123", "token [PROTECTED KEY]"},
        {"AIzaSyA1234567890abcdefghijklmnopqrstuv", "[PROTECTED KEY]"},
        // A card number, an e-mail address and an identity number in one text.
        {"Card 4111 1111 1111 1111, mail bob@example.com, SSN 078-05-1120.",
         "Card •••• •••• •••• 1111, mail b•••@example.com, SSN •••-••-••••."},
    };
    for (const Case& c : cases) EXPECT_EQ(PrivacyMasker::mask(u(c.input)), u(c.expected)) << c.input;
}

TEST(PrivacyMasker, maskedTextIsStableAndThreadSafe) {
    const QString text = u("Card 4111 1111 1111 1111 and 123-45-6789 for ann@example.org");
    const QString once = PrivacyMasker::mask(text);
    EXPECT_EQ(PrivacyMasker::mask(once), once);
    std::vector<std::thread> threads;
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                if (PrivacyMasker::mask(text) != once) ++mismatches;
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

} // namespace
