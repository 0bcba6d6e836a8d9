// Synthetic keys and text: the key tables, the events they make, typing
// steps, and the Hangul composition as the panel's field receives it.
#include "debug/SyntheticInput.h"

#include "hotkeys/KeyPosition.h"
#include "components/PanelSearchField.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextCharFormat>
#include <gtest/gtest.h>

using SyntheticInput::SyntheticKey;

// Each key is its position, Qt key, text and modifiers. A Ctrl combination keeps the plain letter
// as its text, and the arrows have none. The comma has to be spelt out as a word, since a key list
// is split at commas before its words get here.
TEST(SyntheticInput, KeyWordsMapToPositionsKeysAndModifiers) {
    struct Case {
        const char* word;
        std::optional<SyntheticKey> key;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier;
    const std::vector<Case> cases{
        {"down", SyntheticKey{125, Qt::Key_Down, "", none}},
        {"up", SyntheticKey{126, Qt::Key_Up, "", none}},
        {"left", SyntheticKey{123, Qt::Key_Left, "", none}},
        {"right", SyntheticKey{124, Qt::Key_Right, "", none}},
        {"space", SyntheticKey{49, Qt::Key_Space, " ", none}},
        {"esc", SyntheticKey{53, Qt::Key_Escape, "\x1b", none}},
        {"return", SyntheticKey{36, Qt::Key_Return, "\r", none}},
        // "cmd+" is the Ctrl key here.
        {"cmd+c", SyntheticKey{8, Qt::Key_C, "c", ctrl}},
        {"cmd+y", SyntheticKey{16, Qt::Key_Y, "y", ctrl}},
        {"cmd+1", SyntheticKey{18, Qt::Key_1, "1", ctrl}},
        {"cmd+2", SyntheticKey{19, Qt::Key_2, "2", ctrl}},
        {"cmd+o", SyntheticKey{31, Qt::Key_O, "o", ctrl}},
        {"cmd+comma", SyntheticKey{43, Qt::Key_Comma, ",", ctrl}},
        // Single lower-case letters press their own key.
        {"a", SyntheticKey{0, Qt::Key_A, "a", none}},
        {"m", SyntheticKey{46, Qt::Key_M, "m", none}},
        // Neither table: a capital, a digit, a name in another case, two letters, the empty word.
        {"A", std::nullopt},
        {"7", std::nullopt},
        {"Down", std::nullopt},
        {"ab", std::nullopt},
        {"", std::nullopt},
    };
    // Both sides are optionals, so a word outside the tables is compared the same way as a known
    // one.
    for (const Case& c : cases) EXPECT_EQ(SyntheticInput::keyFor(QString::fromUtf8(c.word)), c.key) << c.word;
}

TEST(SyntheticInput, LetterCodesAreTheAnsiPositionsOfTheLowerCaseLetters) {
    EXPECT_EQ(SyntheticInput::letterCode(QStringLiteral("s")), 1);
    EXPECT_EQ(SyntheticInput::letterCode(QStringLiteral("b")), 11);
    EXPECT_EQ(SyntheticInput::letterCode(QStringLiteral("q")), 12);
    EXPECT_EQ(SyntheticInput::letterCode(QStringLiteral("o")), 31);
    int letters = 0;
    // has_value() is counted rather than the code, because "a" sits at position 0 and would
    // otherwise be taken for missing.
    for (char16_t c = u'a'; c <= u'z'; ++c) letters += SyntheticInput::letterCode(QString(QChar(c))).has_value();
    EXPECT_EQ(letters, 26);
    EXPECT_FALSE(SyntheticInput::letterCode(QStringLiteral("é")));
    // letterCode does not fold case. Whoever wants a capital on its letter's key has to lower it
    // first, as characterKey does for "R".
    EXPECT_FALSE(SyntheticInput::letterCode(QStringLiteral("Q")));
}

TEST(SyntheticInput, TypedCharactersGoOutOnTheirKeysOrByTheirCharacterAlone) {
    struct Case {
        const char* character;
        // Empty means no known position. It cannot be written as 0, which is the position of "a".
        std::optional<int> position;
        int qtKey;
    };
    const std::vector<Case> cases{
        {" ", 49, Qt::Key_Space},
        {"r", 15, Qt::Key_R},
        // A capital: the key of its lower case, the capital as text, no Shift.
        {"R", 15, Qt::Key_R},
        {"7", std::nullopt, Qt::Key_7},
        {",", std::nullopt, Qt::Key_Comma},
        // Several code points make one character with no key of its own.
        {"e\u0301", std::nullopt, Qt::Key_unknown},
        {"\U0001F44D\U0001F3FD", std::nullopt, Qt::Key_unknown},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.character);
        // characterKey gives a key for whatever it is handed, where keyFor would refuse "7" or
        // "R". What it cannot place still carries its text, and that is what the field inserts.
        const SyntheticKey key = SyntheticInput::characterKey(text);
        EXPECT_EQ(key.position, c.position) << c.character;
        EXPECT_EQ(key.qtKey, c.qtKey) << c.character;
        // The text must be the whole character. The thumb with its skin tone is two code points in
        // four UTF-16 units, and cutting it would type something else.
        EXPECT_EQ(key.text, text) << c.character;
        EXPECT_EQ(key.modifiers, Qt::NoModifier) << c.character;
    }
}

TEST(SyntheticInput, TypingSelectsAllFirstThenSendsEveryCharacterOnce) {
    const QList<SyntheticKey> keys = SyntheticInput::typing(QStringLiteral("Re d\u0301"));
    // One select-all and four characters. The string also has five UTF-16 units, so the size alone
    // would not show that the accent stayed with its "d"; the list of texts below does.
    ASSERT_EQ(keys.size(), 5);
    EXPECT_EQ(keys[0], (SyntheticKey{0, Qt::Key_A, QStringLiteral("a"), Qt::ControlModifier}));
    QStringList texts;
    for (qsizetype i = 1; i < keys.size(); ++i) texts << keys[i].text;
    EXPECT_EQ(texts, (QStringList{"R", "e", " ", "d\u0301"}));
    // An empty text still sends the select-all, and nothing after it.
    EXPECT_EQ(SyntheticInput::typing(QString()).size(), 1);
}

// The scan code is built from the key's position: "c" has evdev code 46, so its event carries 54.
// The native modifiers are 4 for the Ctrl words and 0 for the plain ones.
TEST(SyntheticInput, EventsCarryTheEvdevKeycodeTheKeyMapsRead) {
    struct Case {
        const char* word;
        quint32 scanCode;  // evdev code + 8
        quint32 nativeModifiers;
    };
    const std::vector<Case> cases{{"down", 116, 0}, {"return", 36, 0}, {"cmd+c", 54, 4}, {"cmd+comma", 59, 4}, {"a", 38, 0}};
    for (const Case& c : cases) {
        // The optional is dereferenced unchecked, so a word added to this table must be one that
        // keyFor knows.
        const auto event = SyntheticInput::event(*SyntheticInput::keyFor(QString::fromUtf8(c.word)));
        EXPECT_EQ(event->type(), QEvent::KeyPress) << c.word;
        EXPECT_EQ(event->nativeScanCode(), c.scanCode) << c.word;
        EXPECT_EQ(event->nativeModifiers(), c.nativeModifiers) << c.word;
        EXPECT_FALSE(event->isAutoRepeat());
        // The key position the panel's key map reads back is the key pressed.
        EXPECT_EQ(KeyPosition::of(*event), SyntheticInput::keyFor(QString::fromUtf8(c.word))->position) << c.word;
    }
    // A character without a key has no native code: the key map reads its Qt key.
    EXPECT_EQ(SyntheticInput::event(SyntheticInput::characterKey(QStringLiteral("7")))->nativeScanCode(), 0u);
}

TEST(SyntheticInput, TypedEventsEditTheFieldAndCtrlAReplacesItsText) {
    PanelSearchField field(13);
    QStringList edits;
    field.setOnEdit([&edits](const QString& text) { edits << text; });
    // Gives the select-all something to replace; without it "old" would remain in the field beside
    // the typed text.
    field.setText(QStringLiteral("old"));
    for (const SyntheticKey& key : SyntheticInput::typing(QStringLiteral("Red 7"))) {
        const auto event = SyntheticInput::event(key);
        // sendEvent delivers at once and does not take the event over, so the pointer frees it at
        // the end of each pass.
        QCoreApplication::sendEvent(&field, event.get());
    }
    EXPECT_EQ(field.text(), QStringLiteral("Red 7"));
    // The first edit reported is already "R": neither setText nor Ctrl+A counts as an edit, and
    // "old" goes in the same step that brings the "R".
    EXPECT_EQ(edits.value(0), QStringLiteral("R"));
    EXPECT_EQ(edits.last(), QStringLiteral("Red 7"));
}

TEST(SyntheticInput, HangulStepsLeaveTwoSyllablesCommittedAndOneMarkedInThePanelField) {
    const auto& steps = SyntheticInput::hangulSteps();
    // Pairs of commit and mark, one for each key. 상 is only provisional: the next vowel takes its
    // last consonant, so 사 is committed and 어 becomes the mark. In the same way ㅈ cannot join 업,
    // which is committed before the last syllable starts.
    const std::vector<std::pair<const char*, const char*>> expected{
        {"", "ㅅ"}, {"", "사"}, {"", "상"}, {"사", "어"}, {"", "업"}, {"업", "ㅈ"}, {"", "자"}};
    // ASSERT, because the loop indexes expected by the number of steps.
    ASSERT_EQ(steps.size(), expected.size());
    PanelSearchField field(13);
    QStringList edits;
    field.setOnEdit([&edits](const QString& text) { edits << text; });
    int interrupted = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].commit, QString::fromUtf8(expected[i].first)) << i;
        EXPECT_EQ(steps[i].mark, QString::fromUtf8(expected[i].second)) << i;
        // Before each step but the first, the field must still hold the mark of the step before.
        // An empty one means that something ended the composition in between.
        if (i > 0 && field.preedit().isEmpty()) ++interrupted;
        // The attribute puts the cursor behind the mark; its length of 1 makes the cursor visible.
        QInputMethodEvent event(steps[i].mark, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor,
                                                                             int(steps[i].mark.size()), 1)});
        // Within one event the old mark is removed, the commit inserted and the new mark set, in
        // that order. So 상 gives way to 사 with 어 marked behind it.
        event.setCommitString(steps[i].commit);
        QCoreApplication::sendEvent(&field, &event);
    }
    EXPECT_EQ(interrupted, 0);
    // text() leaves the composition out; the field keeps it itself.
    EXPECT_EQ(field.text(), QStringLiteral("사업"));
    EXPECT_EQ(field.preedit(), QStringLiteral("자"));
    EXPECT_TRUE(field.isComposing());
    EXPECT_EQ(field.textWithPreedit(), QStringLiteral("사업자"));
    // Only committed text reaches the query.
    EXPECT_EQ(edits.last(), QStringLiteral("사업"));
    // While composing, text from the model does not replace the field's.
    field.setModelText(QStringLiteral("other"));
    EXPECT_EQ(field.text(), QStringLiteral("사업"));
    // A commit without a new mark ends the composition.
    QInputMethodEvent commit;
    // The event's own mark is empty, so 자 moves from the mark into the text: what is shown stays
    // the same while the composing ends.
    commit.setCommitString(QStringLiteral("자"));
    QCoreApplication::sendEvent(&field, &commit);
    EXPECT_FALSE(field.isComposing());
    EXPECT_EQ(field.textWithPreedit(), QStringLiteral("사업자"));
}

TEST(SyntheticInput, ThePreeditSitsAtTheCursor) {
    PanelSearchField field(13);
    field.setText(QStringLiteral("ab"));
    // Between the two letters, so a mark put at the end would give "abㅅ" and fail.
    field.setCursorPosition(1);
    QInputMethodEvent event(QStringLiteral("ㅅ"), {});
    QCoreApplication::sendEvent(&field, &event);
    EXPECT_EQ(field.textWithPreedit(), QStringLiteral("aㅅb"));
}

// The word and the 6 are fixed parts of the line; only the field's text, the mark flag and the
// count vary. Seven steps leave six that can find the composition cut short, as the first has none
// before it.
TEST(SyntheticInput, ComposedLineReportsTextMarkAndInterruptions) {
    EXPECT_EQ(SyntheticInput::composedLine(QStringLiteral("사업자"), true, 0),
              QStringLiteral("debug: composed 사업자: the field says \"사업자\" (still marked: true); the composition was cut "
                             "short before 0 of 6 keys"));
    EXPECT_EQ(SyntheticInput::composedLine(QString(), false, 3),
              QStringLiteral("debug: composed 사업자: the field says \"\" (still marked: false); the composition was cut "
                             "short before 3 of 6 keys"));
}
