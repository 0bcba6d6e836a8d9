/*
 * Finds identifiers, definitions and mentions by plain text rules, without parsing any language.
 * `definition` and `firstLine` cut a stretch with `splitLines` and add the line's index to
 * `first`, the number of the stretch's first line. `definition` sends every hit of `occurrences`
 * to `definitionStrength`, which judges the trimmed text on both sides of the name, while
 * `firstLine` relies on `has` and `isDefinitionLine`. The views passed between these steps point
 * into the caller's text, which must outlive them.
 */
#include "extract/CodeLookup.h"

#include <QRegularExpression>

namespace {

bool isIdentifierCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Compared with the start of the trimmed line only, so code followed by a comment still counts as
// code.
const QStringList& commentPrefixes() {
    static const QStringList prefixes{QStringLiteral("//"), QStringLiteral("#"),   QStringLiteral("/*"),
                                      QStringLiteral("*"),  QStringLiteral("--"),  QStringLiteral("\"\"\""),
                                      QStringLiteral("'''"), QStringLiteral("<!--"), QStringLiteral(";")};
    return prefixes;
}

std::vector<QStringView> words(QStringView text) {
    std::vector<QStringView> result;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i].isSpace()) ++i;
        const qsizetype begin = i;
        while (i < text.size() && !text[i].isSpace()) ++i;
        // Trailing white space ends the outer loop with an empty run, which must not become a
        // word.
        if (i > begin) result.push_back(text.mid(begin, i - begin));
    }
    return result;
}

} // namespace

namespace CodeLookup {

// Matched case-sensitively against whole words cut at white space, which is why "#define" and
// "function*" are listed with their signs.
const QSet<QString>& definers() {
    static const QSet<QString> set{
        "def",       "func",      "fn",        "fun",       "function", "class",      "struct",
        "enum",      "protocol",  "interface", "trait",     "type",     "typealias",  "actor",
        "extension", "impl",      "module",    "namespace", "object",   "record",     "macro",
        "const",     "let",       "var",       "val",       "union",    "mod",        "sub",
        "@interface", "@implementation", "@protocol", "#define", "function*"};
    return set;
}

const QSet<QString>& users() {
    static const QSet<QString> set{"return", "await", "yield",  "throw", "new",    "else",  "case",
                                   "print",  "echo",  "assert", "not",   "and",    "or",    "in",
                                   "is",     "do",    "go",     "defer", "try",    "catch", "if",
                                   "while",  "for",   "typeof", "delete", "raise", "import", "from"};
    return set;
}

bool isHorizontalSpace(QChar c) {
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QStringView trimSpaces(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isHorizontalSpace(text[begin])) ++begin;
    while (end > begin && isHorizontalSpace(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

// An index in the result doubles as a line offset, so empty lines must stay. Empty text gives one
// empty line, and "a\n" gives "a" and an empty line.
std::vector<QStringView> splitLines(QStringView text) {
    std::vector<QStringView> lines;
    qsizetype begin = 0;
    // Runs one step past the last character so that the text after the final LF is pushed too.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == QLatin1Char('\n')) {
            qsizetype end = i;
            if (i < text.size() && end > begin && text[end - 1] == QLatin1Char('\r')) --end;
            lines.push_back(text.mid(begin, end - begin));
            begin = i + 1;
        }
    }
    return lines;
}

bool isDefinitionLine(QStringView line) {
    const std::vector<QStringView> parts = words(trimSpaces(line));
    // The skipped keywords still use up one of the four places. "export const enum Mode" passes
    // through its third word, while "const total = 1" does not pass.
    for (std::size_t i = 0; i < parts.size() && i < 4; ++i) {
        const QString word = parts[i].toString();
        if (word == QLatin1String("let") || word == QLatin1String("var") || word == QLatin1String("const") ||
            word == QLatin1String("val"))
            continue;
        if (definers().contains(word)) return true;
    }
    return false;
}

// A query must look like code, not like an ordinary word: it needs a capital after the first
// character together with a small letter, or a digit or one of the marks below. "Hello" and "HTTP"
// give none, "max_size" gives "max" and "size", and "QString::fromUtf8()" gives "qstring" and
// "fromutf8". Camel case is not split, so "fileName" stays one part.
std::optional<QStringList> identifier(const QString& query) {
    static const QRegularExpression pattern(QStringLiteral(
        "^[A-Za-z_$][A-Za-z0-9_$]*(?:(?:\\.|::|->|#)[A-Za-z_$][A-Za-z0-9_$]*)*$"));
    QString text = query.trimmed();
    if (text.endsWith(QLatin1String("()"))) text.chop(2);
    if (!pattern.match(text).hasMatch()) return std::nullopt;
    bool capitalAfterFirst = false;
    bool small = false;
    bool marks = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (i > 0 && c.isUpper()) capitalAfterFirst = true;
        if (c.isLower()) small = true;
        if (c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char(':') || c == QLatin1Char('#') ||
            c == QLatin1Char('$') || c.isDigit())
            marks = true;
    }
    if (!(capitalAfterFirst && small) && !marks) return std::nullopt;
    QStringList parts;
    QString part;
    for (QChar c : text.toLower()) {
        if (c.isLetterOrNumber()) {
            part += c;
        } else if (!part.isEmpty()) {
            parts << part;
            part.clear();
        }
    }
    if (!part.isEmpty()) parts << part;
    return parts;
}

std::vector<qsizetype> occurrences(const QString& name, QStringView line) {
    std::vector<qsizetype> found;
    // An empty name would be found at the same offset for ever, since `from` would not advance.
    if (name.isEmpty()) return found;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = line.indexOf(name, from, Qt::CaseInsensitive);
        if (at < 0) break;
        const qsizetype end = at + name.size();
        // For "run" in "rerun run(runs)" only offset 6 passes: the first hit follows a letter and
        // the last is followed by one.
        const bool clearBefore = at == 0 || !isIdentifierCharacter(line[at - 1]);
        const bool clearAfter = end >= line.size() || !isIdentifierCharacter(line[end]);
        if (clearBefore && clearAfter) found.push_back(at);
        from = end;
    }
    return found;
}

// Gives 2 for a definition, 1 for a declaration and 0 for a mere use. `before` and `after` must
// already be trimmed, because the tests look at their first and last characters.
int definitionStrength(QStringView before, QStringView after, QStringView line) {
    const std::vector<QStringView> parts = words(before);
    const QString last = parts.empty() ? QString() : parts.back().toString();
    if (definers().contains(last) ||
        (before.startsWith(QLatin1String("func (")) && before.endsWith(QLatin1Char(')'))))
        return 2;
    // Objective-C methods: the name must end the line or be followed by a colon, brace or
    // semicolon.
    if (before.startsWith(QLatin1String("- (")) || before.startsWith(QLatin1String("+ ("))) {
        return after.isEmpty() || after.startsWith(QLatin1Char(':')) || after.startsWith(QLatin1Char('{')) ||
                       after.startsWith(QLatin1Char(';'))
                   ? 2
                   : 0;
    }
    if (after.startsWith(QLatin1Char('('))) {
        // With nothing before it, a name and its bracket read as a call. Returning here also keeps
        // `before.back()` below from reading an empty view.
        if (before.isEmpty() || users().contains(last) || before.contains(QLatin1String("->"))) return 0;
        for (QChar c : before)
            if (c == QLatin1Char('=') || c == QLatin1Char('(') || c == QLatin1Char(',') || c == QLatin1Char('.') ||
                c == QLatin1Char('!') || c == QLatin1Char('?'))
                return 0;
        // What precedes the name must be able to end a return type or modifier, as in "Foo*
        // size(", "vector<int> size(" or "int[] size(".
        const QChar end = before.back();
        if (!(end.isLetterOrNumber() || end == QLatin1Char('*') || end == QLatin1Char('&') ||
              end == QLatin1Char('>') || end == QLatin1Char('_') || end == QLatin1Char(']')))
            return 0;
        // "int size();" scores 1, "int size() {" scores 2.
        return trimSpaces(line).endsWith(QLatin1Char(';')) ? 1 : 2;
    }
    return 0;
}

std::optional<Definition> definition(const QString& name, const QString& text, int first) {
    std::optional<Definition> answer;
    const std::vector<QStringView> lines = splitLines(text);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const QStringView line = lines[index];
        for (qsizetype at : occurrences(name, line)) {
            const int strength = definitionStrength(trimSpaces(line.left(at)), trimSpaces(line.mid(at + name.size())), line);
            if (strength == 2) return Definition{first + int(index), 2};
            if (strength == 1 && !answer) answer = Definition{first + int(index), 1};
        }
    }
    return answer;
}

// `word` must be lower case, as it is sought in the lower-cased line. A hit counts at the start of
// a word or at a capital inside one: "name" is found in "names" and "fileName" but not in
// "rename".
bool has(const QString& word, QStringView line) {
    if (word.isEmpty()) return false;
    const QString lowered = line.toString().toLower();
    // Lower-casing can change the length of some text. Offsets would then no longer fit `line`, so
    // the test for a capital is left out.
    const bool sameLength = lowered.size() == line.size();
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = lowered.indexOf(word, from);
        if (at < 0) return false;
        if (at == 0 || !lowered[at - 1].isLetterOrNumber() || (sameLength && line[at].isUpper())) return true;
        from = at + word.size();
    }
}

// Prefers a definition line, then the first matching line that is not a comment, then any match.
// With `first` 20 and matches at index 1 (comment), 3 (code) and 7 (definition) the answer is 27;
// without the definition it is 23, and with the comment alone 21.
std::optional<int> firstLine(const QStringList& words, const QString& text, int first) {
    QStringList terms;
    for (const QString& word : words)
        if (word.size() >= 2) terms << word.toLower();
    if (terms.isEmpty()) return std::nullopt;
    const std::vector<QStringView> lines = splitLines(text);
    std::optional<int> firstMatch;
    std::optional<int> firstCode;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const QStringView line = lines[index];
        const bool matches = std::any_of(terms.begin(), terms.end(), [&](const QString& term) { return has(term, line); });
        if (!matches) continue;
        if (isDefinitionLine(line)) return first + int(index);
        if (!firstMatch) firstMatch = first + int(index);
        if (!firstCode) {
            const QStringView trimmed = trimSpaces(line);
            const bool comment = std::any_of(commentPrefixes().begin(), commentPrefixes().end(),
                                             [&](const QString& prefix) { return trimmed.startsWith(prefix); });
            if (!comment) firstCode = first + int(index);
        }
    }
    return firstCode ? firstCode : firstMatch;
}

} // namespace CodeLookup
