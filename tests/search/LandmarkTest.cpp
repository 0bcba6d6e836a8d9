/*
 * Checks which candidate word is chosen to find a page again. Candidates are tried in list order;
 * the first one on the page that earlier pages lack wins, and if there is none, the first one on
 * the page.
 */
#include "search/Landmark.h"

#include <gtest/gtest.h>

TEST(Landmark, picksAWordOfThePageThatNoEarlierPageHolds) {
    const QStringList pages{
        "Introduction to budgets and plans",
        "The budget grew; an ox and the Ökonomie section follow",
        "Appendix: budget tables",
    };
    struct Case {
        const char* name;
        int page;
        QStringList words;
        std::optional<QString> expected;
    };
    // Pages count from 1, so page 2 is pages[1] and page 4 lies past the three texts. For the
    // mixed list, budget is passed over, oekonomie is not on the page, and okonomie matches
    // Ökonomie once accents are folded.
    const Case cases[] = {
        {"first page needs no landmark", 1, {"budgets"}, std::nullopt},
        {"page zero", 0, {"budget"}, std::nullopt},
        {"page past the texts", 4, {"budget"}, std::nullopt},
        // Page 1 holds "budgets": matches on the page are whole words, but
        // earlier pages are searched as plain text.
        {"word also on an earlier page gives way to a fresh one", 2, {"budget", "oekonomie", "okonomie"},
         QString::fromUtf8("Ökonomie")},
        {"written as on the page, found without case or accents", 2, {"OKONOMIE"}, QString::fromUtf8("Ökonomie")},
        {"every candidate is on an earlier page: the first", 3, {"budget"}, QString("budget")},
        {"words of two characters are passed over", 2, {"ox", "grew"}, QString("grew")},
        {"two-character word only", 2, {"ox"}, std::nullopt},
        {"no word on the page", 2, {"appendix"}, std::nullopt},
        {"no words", 2, {}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Landmark::find(c.page, pages, c.words), c.expected) << c.name;
}
