// The passage and code-line views: the window around the first found word,
// the marks, the part label, the writing direction, the line splitting,
// numbering and scrolling, and the masking while the shield redacts text.
#include "prefs/PrivacyShieldStore.h"
#include "previewrender/CodeLines.h"
#include "previews/Passage.h"
#include "previewrender/Previews.h"
#include "previews/WhyItMatched.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Leaves loc, segmentID and info unset, so a test that depends on a place, a loadable segment or a
// chunk count has to set it itself. Words to mark come from two sources: the guillemets inside
// excerpt and the list in terms.
ResultRow chunkRow(const QString& excerpt, const QStringList& terms) {
    ResultRow row;
    row.id = QStringLiteral("/d/notes.txt");
    row.url = row.id;
    row.name = QStringLiteral("notes.txt");
    row.kind = FileKind::doc;
    row.segment = SegmentKind::chunk;
    row.excerpt = excerpt;
    row.terms = terms;
    row.matchedWords = true;
    return row;
}

// Shield switches back off whatever a test did.
struct PassageShieldReset {
    // Runs on leaving the test, also when an ASSERT returns early. The store is one shared object,
    // so a switch left on would mask text in the tests that follow.
    ~PassageShieldReset() {
        PrivacyShieldStore& store = PrivacyShieldStore::shared();
        store.setIsActive(false);
        store.setRedactSensitiveText(false);
    }
};

// Writes the marks back into the text as guillemets, so one string comparison checks both the
// window's text and where each mark begins and ends.
QString marked(const Passage::Shown& shown) { return Previews::withMarks(shown.text, shown.marks); }

} // namespace

TEST(Passage, MarksEveryFoundWordAndTermWhateverTheirCaseNeverAOneLetterWord) {
    const QString text = QStringLiteral("A cat, a CAT and a Dog's dög; s is not marked, nor concat.");
    // The first list holds found words, the second the search terms. The one-letter "s" is
    // dropped, so neither the "s" after the apostrophe nor the one standing alone is marked. "dog"
    // also finds "dög", while "concat" stays plain because "cat" is only its tail.
    const Passage::Shown shown = Passage::shown(text, Previews::markingWords({QStringLiteral("cat")}, {"dog", "s"}));
    EXPECT_EQ(marked(shown), QStringLiteral("A «cat», a «CAT» and a «Dog»'s «dög»; s is not marked, nor concat."));
}

TEST(Passage, WindowStartsNearTheFirstMatchAndIsCutAtNineHundredCharacters) {
    const QStringList words{QStringLiteral("needle")};
    // Returns exactly count characters of "abcd " repeated, whatever its name says. Blanks
    // therefore sit at 4, 9, 14 and so on, which lets the expected window start be worked out by
    // hand.
    auto words200 = [](int count) {
        QString text;
        while (text.size() < count) text += QStringLiteral("abcd ");
        return text.left(count);
    };
    // The match at character 200: from the beginning, no leading ellipsis.
    Passage::Shown shown = Passage::shown(words200(199) + QStringLiteral(" needle rest"), words);
    // 199 filler characters and one blank put the "n" at index 200, the last position for which
    // the window still starts at 0.
    EXPECT_FALSE(shown.text.startsWith(u'…'));
    // At character 201: 160 earlier, moved on to a whitespace, with "…".
    const QString before = words200(200) + u' ';
    // The filler ends with a blank at 199 and another is added at 200, so the word begins at 201,
    // one past the limit.
    shown = Passage::shown(before + QStringLiteral("needle rest"), words);
    // The next check drops the first character as the ellipsis, which makes sense only once it is
    // known to be there. What remains begins with the blank at 44 itself, so the blank is kept
    // after the "…".
    ASSERT_TRUE(shown.text.startsWith(u'…'));
    // 160 before character 201 is character 41, a 'b'; the next blank is 44.
    EXPECT_EQ(shown.text.mid(1), (before + QStringLiteral("needle rest")).mid(44));
    // Marks count from the start of the shown text, ellipsis included, not from the start of the
    // full text. Offsets into the full text would put the guillemets around the wrong characters
    // here.
    EXPECT_TRUE(marked(shown).contains(QStringLiteral("«needle»")));

    // Exactly 900 from the start: no trailing ellipsis; 901: one, and 900 shown.
    const QString nine = QStringLiteral("needle ") + QString(893, u'x');
    ASSERT_EQ(nine.size(), 900);
    EXPECT_EQ(Passage::shown(nine, words).text, nine);
    // The ellipsis comes on top of the 900 characters: the "y" is cut and "…" takes its place, so
    // the result is 901 long.
    EXPECT_EQ(Passage::shown(nine + u'y', words).text, nine + u'…');
    // Characters are grapheme clusters: an accent does not count twice.
    const QString accents = QStringLiteral("needle ") + QString(892, u'x') + QStringLiteral("e\u0301");
    EXPECT_EQ(Passage::shown(accents, words).text, accents);
    // A word cut by the window's edge is not marked.
    // The window runs from the blank at 200 to character 1099, inside the
    // second "needle" (1097 to 1102).
    const Passage::Shown cut = Passage::shown(QString(200, u'y') + QStringLiteral(" needle ") + QString(888, u'x')
                                                  + QStringLiteral(" needle"), words);
    EXPECT_TRUE(cut.text.endsWith(QStringLiteral(" nee…")));
    EXPECT_EQ(cut.marks.size(), 1u);
}

TEST(Passage, PartLabelNeedsALocationAndMoreThanOneChunk) {
    // Each pair is the text stored under "chunks" and the label expected from it. The text is read
    // as a number, so "+12" prints as 12, while text that is no number gives no label, as do 0 and
    // 1.
    const std::vector<std::pair<std::optional<QString>, std::optional<QString>>> cases{
        {QStringLiteral("12"), QStringLiteral("Part 3 of 12")},
        {QStringLiteral("+12"), QStringLiteral("Part 3 of 12")},
        {QStringLiteral("1"), std::nullopt},
        {QStringLiteral("0"), std::nullopt},
        {QStringLiteral("many"), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [chunks, label] : cases) {
        ResultRow row = chunkRow(QString(), {});
        // The fraction is cut off, not rounded: 3.7 gives "Part 3".
        row.loc = 3.7;
        // An empty optional leaves the key out of info altogether, which is a different case from
        // a value that cannot be read as a number.
        if (chunks) row.info.insert(QStringLiteral("chunks"), *chunks);
        EXPECT_EQ(Passage::partLabel(row), label) << chunks.value_or(QStringLiteral("(none)")).toStdString();
    }
    // Twelve chunks alone are not enough: chunkRow sets no loc, so there is no part number to
    // show.
    ResultRow noPlace = chunkRow(QString(), {});
    noPlace.info.insert(QStringLiteral("chunks"), QStringLiteral("12"));
    EXPECT_EQ(Passage::partLabel(noPlace), std::nullopt);
}

TEST(Passage, FirstLetterDecidesTheDirection) {
    // Digits, blanks and punctuation are passed over until the first letter decides. U+0651, an
    // Arabic mark, gives right-to-left although Latin letters follow, and U+0345, a Greek one,
    // gives left-to-right although Hebrew follows. Without any letter the answer is left-to-right.
    const std::vector<std::pair<QString, bool>> cases{
        {QStringLiteral("שלום עולם"), true},
        {QStringLiteral("مرحبا"), true},
        {QStringLiteral("12, (« שלום"), true},
        {QStringLiteral("Hello مرحبا"), false},
        // Marks with the Alphabetic property decide like letters.
        {QStringLiteral("\u0651abc"), true},
        {QStringLiteral("\u0345שלום"), false},
        {QStringLiteral("123 !?"), false},
        {QString(), false},
    };
    for (const auto& [text, rightToLeft] : cases) EXPECT_EQ(Passage::isRightToLeft(text), rightToLeft) << text.toStdString();
}

TEST(Passage, TextRowShowsItsExcerptMarkedUntilTheSegmentArrives) {
    // Previews::shared() remembers passage texts between tests. Without clearing, a text kept for
    // segment 41 could replace the excerpt this test expects first.
    Previews::shared().clear();
    // With an empty hook nothing answers the request for the segment, so the view stays on its
    // excerpt and text() stays empty.
    Previews::shared().setPassageHook({});
    ResultRow row = chunkRow(QStringLiteral("Notes on the «zebrafinch» migration"), {QStringLiteral("spring")});
    row.segmentID = 41;
    Passage passage(row, false);
    EXPECT_EQ(passage.markedText(), QStringLiteral("Notes on the «zebrafinch» migration"));
    EXPECT_FALSE(passage.text().has_value());

    // With the engine's text: the whole segment, found words and terms marked.
    Previews::shared().setPassageHook([](qint64 segment, bool code, Previews::PassageReply reply) {
        // Answers at once, during the Passage constructor, and only for segment 41 asked for as
        // text, so a wrong id or code flag would leave the excerpt showing. The repeated sentence
        // brings the text to 791 characters, under the 900 limit but too long for the small view
        // below.
        reply(segment == 41 && !code ? std::optional<QString>(QStringLiteral("Zebrafinch notes. The spring count began.")
                                                             + QString(" More notes on the flock.").repeated(30))
                                     : std::nullopt);
    });
    Passage loaded(row, false);
    // "zebrafinch" is taken from the guillemets of the excerpt and "spring" from the row's terms.
    // Both have to survive the change from excerpt to full segment.
    EXPECT_TRUE(loaded.markedText().startsWith(QStringLiteral("«Zebrafinch» notes. The «spring» count began. More")));
    // A long passage shows from its first line, whatever the resizes.
    loaded.resize(300, 140);
    loaded.show();
    loaded.resize(280, 120);
    QApplication::processEvents();
    auto* view = loaded.findChild<QTextEdit*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
    // A later passage of the same segment starts from the remembered text.
    Previews::shared().setPassageHook({});
    // The hook is gone, so the full text can come only from what was remembered under the segment
    // when the earlier view loaded it.
    EXPECT_EQ(Passage(row, false).markedText(), loaded.markedText());
    Previews::shared().clear();
}

TEST(Passage, ShieldWithRedactionMasksPassageCodeAndExcerpt) {
    PassageShieldReset reset;
    Previews::shared().clear();
    Previews::shared().setPassageHook({});
    ResultRow row = chunkRow(QStringLiteral("write to «alice@example.com» today"), {});
    const QString plain = QStringLiteral("write to alice@example.com today");
    PrivacyShieldStore& store = PrivacyShieldStore::shared();

    // Masking takes two things together: an active shield, given by the host's flag or by the
    // store, and the redaction setting. Here the host's flag is true and redaction is off, so
    // nothing is masked.
    store.setRedactSensitiveText(false);
    EXPECT_FALSE(Previews::masksText(true));
    // The guillemets are removed so that the check does not depend on how the address is split
    // into marked words.
    EXPECT_EQ(Passage(row, true).markedText().remove(u'«').remove(u'»'), plain);
    EXPECT_EQ(WhyItMatched::excerptText(row, true), *row.excerpt);

    store.setRedactSensitiveText(true);
    EXPECT_FALSE(Previews::masksText(false));  // shield off everywhere
    EXPECT_TRUE(Previews::masksText(true));
    const QString masked = Passage(row, true).markedText();
    EXPECT_FALSE(masked.contains(QStringLiteral("alice@example.com")));
    const QString excerpt = WhyItMatched::excerptText(row, true);
    EXPECT_FALSE(excerpt.contains(u'«'));  // no bold words while masked
    EXPECT_FALSE(excerpt.contains(QStringLiteral("alice@example.com")));
    // The store's own switch counts as well as the host's.
    store.setIsActive(true);
    EXPECT_TRUE(Previews::masksText(false));

    // The copy keeps the excerpt, but as a lines segment with an id it loads its text through the
    // hook, which answers at once with a single line holding the address.
    ResultRow code = row;
    code.kind = FileKind::code;
    code.segment = SegmentKind::lines;
    code.segmentID = 9;
    Previews::shared().setPassageHook([](qint64, bool, Previews::PassageReply reply) {
        reply(QStringLiteral("mail = \"alice@example.com\""));
    });
    CodeLines lines(code, true);
    ASSERT_EQ(lines.shownLines().size(), 1);
    EXPECT_FALSE(lines.shownLines().front().contains(QStringLiteral("alice@example.com")));
    Previews::shared().setPassageHook({});
    Previews::shared().clear();
}

TEST(CodeLines, SplitsLinesNumbersThemAndFindsWhereToScroll) {
    // Empty text still counts as one empty line, so the list has an entry to draw and number.
    EXPECT_EQ(CodeLines::lines(QString()), QStringList{QString()});
    // Both "\r\n" and "\n" end a line, a lone "\r" stays in the text, the leading tab becomes four
    // spaces, and a final line break leaves an empty last line.
    EXPECT_EQ(CodeLines::lines(QStringLiteral("a\r\nb\n\tc\rd\n")), (QStringList{"a", "b", "    c\rd", ""}));

    ResultRow row;
    row.kind = FileKind::code;
    row.segment = SegmentKind::lines;
    row.loc = 98;
    row.locEnd = 102;
    EXPECT_EQ(CodeLines::firstNumber(row), 98);
    // The width follows the digits of first number plus line count, here 98 + 5 = 103. Against the
    // 9 for a single digit below, two more digits add 14.
    EXPECT_EQ(CodeLines::numberColumnWidth(98, 5), 23);  // three digits of 103
    EXPECT_EQ(CodeLines::numberColumnWidth(1, 0), 9);
    EXPECT_EQ(CodeLines::focusOffset(row), std::nullopt);
    row.focus = 108;
    // 108 - 98 = 10. The offset counts from loc and is not held to locEnd, here 102; a focus
    // outside the text is sorted out later, by scrollTarget.
    EXPECT_EQ(CodeLines::focusOffset(row), 10);
    ResultRow noPlace = row;
    noPlace.loc.reset();
    EXPECT_EQ(CodeLines::firstNumber(noPlace), 1);
    ResultRow chunk = row;
    // In a chunk row loc is a part number, not a line number, so numbering starts at 1 and focus
    // gives no offset.
    chunk.segment = SegmentKind::chunk;
    EXPECT_EQ(CodeLines::firstNumber(chunk), 1);
    EXPECT_EQ(CodeLines::focusOffset(chunk), std::nullopt);

    for (int focus : {0, 1, 2, 3}) EXPECT_EQ(CodeLines::scrollTarget(focus, std::nullopt), std::nullopt) << focus;
    EXPECT_EQ(CodeLines::scrollTarget(10, 1), 8);
    EXPECT_EQ(CodeLines::scrollTarget(std::nullopt, 6), 4);
    EXPECT_EQ(CodeLines::scrollTarget(std::nullopt, std::nullopt), std::nullopt);
    // A focus outside the stretch: nothing to tint, nowhere to scroll.
    EXPECT_EQ(CodeLines::scrollTarget(-3, std::nullopt, 5), std::nullopt);
    // With 12 lines the valid offsets are 0 to 11, so 12 is already outside, while 11 still
    // scrolls to 9.
    EXPECT_EQ(CodeLines::scrollTarget(12, std::nullopt, 12), std::nullopt);
    EXPECT_EQ(CodeLines::scrollTarget(11, std::nullopt, 12), 9);
    const QStringList lines{"int a;", "int b;", "return parseHeader(x);"};
    EXPECT_EQ(CodeLines::firstMarked(lines, {QStringLiteral("parseHeader")}), 2);
    EXPECT_EQ(CodeLines::firstMarked(lines, {QStringLiteral("nothing")}), std::nullopt);
}

TEST(CodeLines, ScrollsTheFocusNearTheTopWhenTheTextArrives) {
    Previews::shared().clear();
    QString text;
    // Every line ends with a line break, so the 40 lines split into 41, the last one empty.
    for (int line = 0; line < 40; ++line) text += QStringLiteral("line %1\n").arg(line);
    Previews::shared().setPassageHook([text](qint64, bool code, Previews::PassageReply reply) {
        reply(code ? std::optional<QString>(text) : std::nullopt);
    });
    ResultRow row;
    row.id = QStringLiteral("/d/a.cpp");
    row.url = row.id;
    row.kind = FileKind::code;
    row.segment = SegmentKind::lines;
    row.segmentID = 3;
    row.loc = 100;
    // The offset is 120 - 100 = 20, and two lines of context above it make 18 the expected top
    // line.
    row.focus = 120;
    CodeLines lines(row, false);
    lines.resize(410, 214);
    lines.show();
    // The scroll waits for the scroll area to take in its content's size.
    for (int turn = 0; turn < 20 && lines.topLine() != 18; ++turn) QApplication::processEvents();
    EXPECT_EQ(lines.shownLines().size(), 41);
    EXPECT_EQ(lines.topLine(), 18);
    Previews::shared().setPassageHook({});
    Previews::shared().clear();
}

TEST(WhyItMatched, ReasonIconAndExcerptBox) {
    ResultRow row = chunkRow(QStringLiteral("the «owl» at night"), {});
    EXPECT_EQ(WhyItMatched::iconName(row), QStringLiteral("text.magnifyingglass"));
    // matchedWords is still true, so a match by meaning decides the icon even when words matched
    // too. The video kind set next overrides both.
    row.matchedMeaning = true;
    EXPECT_EQ(WhyItMatched::iconName(row), QStringLiteral("sparkle.magnifyingglass"));
    row.kind = FileKind::video;
    EXPECT_EQ(WhyItMatched::iconName(row), QStringLiteral("film.badge.clock"));

    row.kind = FileKind::doc;
    WhyItMatched view(row, false);
    ASSERT_NE(view.excerptLabel(), nullptr);
    // Looks for the end of the bold element only, so attributes in its opening tag do not matter.
    EXPECT_TRUE(view.excerptLabel()->text().contains(QStringLiteral(">owl</b>")));
    row.kind = FileKind::code;
    EXPECT_EQ(WhyItMatched(row, false).excerptLabel(), nullptr);
    row.kind = FileKind::doc;
    row.excerpt.reset();
    EXPECT_EQ(WhyItMatched(row, false).excerptLabel(), nullptr);
}

TEST(Passage, ALatePassageForAnotherRowIsDroppedAndTheShieldRemasksAtOnce) {
    PassageShieldReset reset;
    Previews::shared().clear();
    // Keeps each request's reply uncalled, so the test decides when and in which order the texts
    // arrive.
    std::vector<std::pair<qint64, Previews::PassageReply>> asked;
    Previews::shared().setPassageHook([&asked](qint64 segment, bool, Previews::PassageReply reply) {
        asked.emplace_back(segment, std::move(reply));
    });
    ResultRow first = chunkRow(QStringLiteral("about «otters»"), {});
    first.segmentID = 1;
    ResultRow second = chunkRow(QStringLiteral("about «badgers» and alice@example.com"), {});
    second.id = second.url = QStringLiteral("/d/badgers.txt");
    second.segmentID = 2;
    {
        // The view asks for its text when built and is destroyed while that reply is still waiting
        // in asked. Calling the reply later must not reach the destroyed widget.
        auto stale = std::make_unique<Passage>(first, false);
        stale.reset();  // the host moved on before the text came
    }
    Passage shown(second, false);
    // Both views must have asked while being built, the stale one first; the indexes below rely on
    // that order.
    ASSERT_EQ(asked.size(), 2u);
    asked[0].second(QStringLiteral("Otters all the way down."));
    EXPECT_EQ(shown.markedText(), QStringLiteral("about «badgers» and alice@example.com"));
    asked[1].second(QStringLiteral("Badgers dig; write to alice@example.com."));
    EXPECT_EQ(shown.markedText(), QStringLiteral("«Badgers» dig; write to alice@example.com."));

    // The shield's redaction switched on while the passage shows.
    PrivacyShieldStore& store = PrivacyShieldStore::shared();
    // The passage was built with the host's flag false, so the store's own switch has to do the
    // masking, and an existing view has to notice it without being rebuilt.
    store.setIsActive(true);
    store.setRedactSensitiveText(true);
    EXPECT_FALSE(shown.markedText().contains(QStringLiteral("alice@example.com")));
    store.setRedactSensitiveText(false);
    // The plain text returns, so masking affects what is shown and leaves the loaded text itself
    // unchanged.
    EXPECT_TRUE(shown.markedText().contains(QStringLiteral("alice@example.com")));
    // The hook refers to the local list asked, so it has to be removed before the test returns.
    Previews::shared().setPassageHook({});
    Previews::shared().clear();
}
