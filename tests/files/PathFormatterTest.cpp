// The five copy-path styles over awkward names and home folders.
#include "files/PathFormatter.h"

#include <gtest/gtest.h>

TEST(PathFormatter, EveryStyleOverATableOfPaths) {
    // The home folder is handed to the formatter, so the tilde rows give the same result for
    // whichever user runs the test.
    const QString home = QStringLiteral("/home/al");
    using S = PathFormatStyle;
    struct Case {
        QString path;
        S style;
        // The exact text. In a shell-escaped path a single quote closes the quoted part, is
        // written with a backslash, and opens the quotes again. In a Markdown link the brackets of
        // a[1].png get backslashes in the title but become %5B and %5D in the address.
        QString expected;
    } cases[] = {
        {u"/tmp/a b.txt"_qs, S::posix, u"/tmp/a b.txt"_qs},
        {u"/home/al"_qs, S::tilde, u"~"_qs},
        {u"/home/al/x/y.txt"_qs, S::tilde, u"~/x/y.txt"_qs},
        // Whole folder names at the start only.
        {u"/home/alice/x"_qs, S::tilde, u"/home/alice/x"_qs},
        {u"/srv/home/al/x"_qs, S::tilde, u"/srv/home/al/x"_qs},
        {u"/tmp/plain-name_1.txt"_qs, S::shellEscaped, u"/tmp/plain-name_1.txt"_qs},
        {u"/tmp/it's here"_qs, S::shellEscaped, u"'/tmp/it'\\''s here'"_qs},
        {u"/tmp/$(rm -rf ~)"_qs, S::shellEscaped, u"'/tmp/$(rm -rf ~)'"_qs},
        {u"/tmp/café"_qs, S::shellEscaped, u"'/tmp/café'"_qs},
        {QString(), S::shellEscaped, QString()},
        {u"/p/a[1].png"_qs, S::markdown, u"[a\\[1\\].png](<file:///p/a%5B1%5D.png>)"_qs},
        {u"/p/./x/../b c.md"_qs, S::markdown, u"[b c.md](<file:///p/b%20c.md>)"_qs},
        {u"/tmp/a b.txt"_qs, S::fileURL, u"file:///tmp/a%20b.txt"_qs},
        {u"/tmp/100%.txt"_qs, S::fileURL, u"file:///tmp/100%25.txt"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathFormatter::format(c.path, c.style, home), c.expected)
            << c.path.toStdString() << " as " << PathFormatter::label(c.style).toStdString();
}

TEST(PathFormatter, TitlesNameTheStylesBothWays) {
    const QStringList titles{u"POSIX Path"_qs, u"Tilde Path (~)"_qs, u"Terminal Escaped"_qs, u"Markdown Link"_qs,
                             u"File URL"_qs};
    // Both lists are read by the same index below, so a difference in length has to end the test
    // here.
    ASSERT_EQ(PathFormatter::allCases().size(), titles.size());
    for (int i = 0; i < titles.size(); ++i) {
        EXPECT_EQ(PathFormatter::label(PathFormatter::allCases().at(i)), titles.at(i));
        // Reading a title back must give the style it came from, so no two styles may share a
        // title.
        EXPECT_EQ(PathFormatter::fromText(titles.at(i)), PathFormatter::allCases().at(i));
    }
    // Only a whole title in its exact case is accepted: lower case, a title without its "(~)" and
    // an empty text all name no style.
    for (const QString& other : {u"posix path"_qs, u"Tilde Path"_qs, QString()})
        EXPECT_FALSE(PathFormatter::fromText(other)) << other.toStdString();
}
