// Name matches, name tokens, the bounded edit distance and the fuzzy boost.
#include "search/FileNameMatch.h"

#include "extract/TextUnits.h"

#include <QSet>
#include <QStringView>
#include <string>
#include <algorithm>
#include <vector>

namespace FileNameMatch {

namespace {

// Joins a surrogate pair into one code point, so that letters outside the basic plane are
// classified correctly. An empty string gives 0.
char32_t firstScalar(const QString& character)
{
    if (character.isEmpty())
        return 0;
    if (character[0].isHighSurrogate() && character.size() > 1)
        return QChar::surrogateToUcs4(character[0], character[1]);
    return character[0].unicode();
}

bool isSingleScalar(const QString& character)
{
    return character.size() == 1 || (character.size() == 2 && character[0].isHighSurrogate());
}

// Judged by the first code point, so a base letter with combining accents is a letter. A mark
// standing alone counts as one too and does not split a word.
bool isLetterCharacter(const QString& character)
{
    const char32_t s = firstScalar(character);
    return QChar::isLetter(s) || QChar::isMark(s);
}

// Covers every Unicode number category, not just the digits 0 to 9.
bool isNumberCharacter(const QString& character)
{
    return QChar::isNumber(firstScalar(character));
}

bool isUppercaseCharacter(const QString& character)
{
    if (isSingleScalar(character))
        return QChar::isUpper(firstScalar(character));
    // A cluster of several code points has no case property of its own, so its conversions are
    // compared. The second test keeps out clusters without case, which both conversions leave
    // unchanged.
    return character.toUpper() == character && character.toLower() != character;
}

bool isLowercaseCharacter(const QString& character)
{
    if (isSingleScalar(character))
        return QChar::isLower(firstScalar(character));
    return character.toLower() == character && character.toUpper() != character;
}

} // namespace


// Cuts at the last dot only: "archive.tar.gz" gives "archive.tar", while ".bashrc" and "notes"
// come back whole.
QString stem(const QString& name)
{
    // A leading dot names a hidden file, not an extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

// Splits at characters that are neither letters nor numbers, between letters and numbers, and
// where a capital follows a small letter. "InvoiceQ3_2024" gives invoiceq3_2024, invoice, q, 3 and
// 2024. A run of capitals is not split, so "PDFReader" stays one word. The name must arrive in its
// original case, or the capitals that mark word starts are lost.
QStringList filenameTokens(const QString& name)
{
    QSet<QString> seen;
    QStringList tokens;
    const auto add = [&](const QString& token) {
        const QString lowered = token.toLower();
        // Drops the empty pieces left by neighbouring separators, and repeats such as a one-word
        // name equal to its whole.
        if (!lowered.isEmpty() && !seen.contains(lowered)) {
            seen.insert(lowered);
            tokens.append(lowered);
        }
    };
    add(name);

    QString current;
    bool previousLetter = false, previousNumber = false, previousLower = false;
    for (const QString& character : TextUnits::characters(name)) {
        const bool letter = isLetterCharacter(character);
        const bool number = !letter && isNumberCharacter(character);
        if (!letter && !number) {
            add(current);
            current.clear();
            previousLetter = previousNumber = previousLower = false;
            continue;
        }
        const bool upper = letter && isUppercaseCharacter(character);
        const bool startsToken = (number && previousLetter) || (letter && previousNumber)
                                 || (upper && previousLower);
        if (startsToken) {
            add(current);
            current.clear();
        }
        current += character;
        previousLetter = letter;
        previousNumber = number;
        previousLower = letter && isLowercaseCharacter(character);
    }
    add(current);
    return tokens;
}

// Fills the distance table row by row, keeping three rows: the current one, the one before, and
// the one before that for swaps. Insertions, deletions, substitutions and swaps of neighbours cost
// 1 each, so "teh" is 1 away from "the". More than maxDistance edits gives no value.
std::optional<int> optimalStringAlignmentDistance(const QStringList& a, const QStringList& b, int maxDistance)
{
    const int m = int(a.size()), n = int(b.size()), k = maxDistance;
    // Each edit changes the length by at most one, so the difference in length is a lower bound on
    // the distance. It also means that the returns for an empty side below stay within the limit.
    if (std::abs(m - n) > k)
        return std::nullopt;
    if (m == 0)
        return n <= k ? std::optional<int>(n) : std::nullopt;
    if (n == 0)
        return m;
    std::vector<int> twoBack(n + 1, k + 1), previous(n + 1), current(n + 1, k + 1);
    for (int j = 0; j <= n; ++j)
        previous[j] = j;
    for (int i = 1; i <= m; ++i) {
        current[0] = i;
        int rowMinimum = i;
        for (int j = 1; j <= n; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int value = std::min({previous[j - 1] + cost, current[j - 1] + 1, previous[j] + 1});
            // Two crossed neighbours continue from the cell two rows up and two columns back, for
            // one edit instead of two substitutions.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                value = std::min(value, twoBack[j - 2] + 1);
            current[j] = value;
            rowMinimum = std::min(rowMinimum, value);
        }
        // Later rows cannot get back under the limit. A swap skips this row, but row minimums rise
        // by at most one, so the row before is already at k or more and the swap adds another.
        if (rowMinimum > k)
            return std::nullopt;
        std::swap(twoBack, previous);
        std::swap(previous, current);
        std::fill(current.begin(), current.end(), k + 1);
    }
    return previous[n] <= k ? std::optional<int>(previous[n]) : std::nullopt;
}

// Tries the strongest match first: the whole name or stem scores 14, a prefix 10, all terms 7, and
// some of several terms less. The query and terms must already be lower-cased, because they are
// compared as they are with lowered text.
Result match(const QString& path, const QString& loweredQuery, const QStringList& terms)
{
    // Nothing to compare with (a search by meaning alone): no name is read.
    if (path.isEmpty() || (loweredQuery.isEmpty() && terms.isEmpty()))
        return {};
    const QString component = lastComponent(path);
    if (component.isEmpty())
        return {};
    const QString name = component.toLower();
    // Taken before lower-casing because filenameTokens needs the capitals to find word starts.
    const QString originalStem = stem(component);
    const QString loweredStem = originalStem.toLower();
    if (!loweredQuery.isEmpty()) {
        if (loweredQuery == name || loweredQuery == loweredStem)
            return {true, 14};
        // A single typed character would be a prefix of far too many names, so it counts only when
        // it is the whole name or stem.
        if (TextUnits::count(loweredQuery) >= 2
            && (name.startsWith(loweredQuery) || loweredStem.startsWith(loweredQuery)))
            return {true, 10};
    }
    if (terms.isEmpty())
        return {};
    // A long term inside the name counts whatever the tokens; the tokens are
    // made only for a term that needs them.
    std::optional<QStringList> tokens;
    int matched = 0;
    for (const QString& term : terms) {
        const qsizetype length = TextUnits::count(term);
        // The shorter the term, the stricter the test. "voice" (5) may sit anywhere, as in
        // "invoice"; "invo" (4) must begin a token; "inv" (3) must equal one.
        bool found = length >= 5 && loweredStem.contains(term);
        if (!found) {
            if (!tokens)
                tokens = filenameTokens(originalStem);
            for (const QString& token : *tokens) {
                if (token == term || (length >= 4 && token.startsWith(term))) {
                    found = true;
                    break;
                }
            }
        }
        if (found)
            ++matched;
    }
    if (matched == terms.size())
        return {true, 7};
    // Two of three terms score 1.2 * 2 / 3 = 0.8, below any full match. A single term that is not
    // found is no match at all.
    if (terms.size() >= 2 && matched >= 1)
        return {true, 1.2 * matched / double(terms.size())};
    return {};
}

std::optional<double> fuzzyFilenameBoost(const QString& path, const QStringList& terms)
{
    return FuzzyTerms(terms).boost(path);
}

namespace {
bool isAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 128)
            return false;
    return true;
}
} // namespace

FuzzyTerms::FuzzyTerms(const QStringList& terms)
{
    for (const QString& text : terms) {
        Term term;
        term.text = text;
        term.characters = TextUnits::characters(text);
        // Terms under 7 characters may be one edit away and longer ones two, since two edits in a
        // short word reach unrelated words.
        term.bound = term.characters.size() < 7 ? 1 : 2;
        term.ascii = isAscii(text);
        if (term.ascii)
            for (QChar c : text)
                term.counts[c.unicode()] = std::uint8_t(std::min(255, term.counts[c.unicode()] + 1));
        if (term.ascii)
            term.bytes = term.text.toStdString();
        // One term outside ASCII sends every path of this search the general way.
        m_allAscii = m_allAscii && term.ascii;
        m_terms.push_back(std::move(term));
    }
}

namespace {
char16_t lowerAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

// Whether the lower-cased ASCII `text` holds `term` (which, lower-cased
// itself, is found only when it is all ASCII too).
bool containsLowered(QStringView text, const QString& term)
{
    const qsizetype n = term.size();
    // An empty term is contained in everything, as with QString::contains, so both routes treat it
    // alike.
    if (n == 0)
        return true;
    for (qsizetype start = 0; start + n <= text.size(); ++start) {
        qsizetype k = 0;
        while (k < n && lowerAscii(text[start + k].unicode()) == term[k].unicode())
            ++k;
        if (k == n)
            return true;
    }
    return false;
}
} // namespace

namespace {
// filenameTokens of an ASCII stem without a carriage return (so every
// character is one code unit), as lower-cased bytes.
std::vector<std::string> asciiTokens(QStringView stem)
{
    std::vector<std::string> tokens;
    const auto add = [&](const std::string& token) {
        if (!token.empty() && std::find(tokens.begin(), tokens.end(), token) == tokens.end())
            tokens.push_back(token);
    };
    std::string whole;
    for (const QChar c : stem)
        whole += char(lowerAscii(c.unicode()));
    add(whole);
    std::string current;
    bool previousLetter = false, previousNumber = false, previousLower = false;
    for (const QChar character : stem) {
        const char16_t c = character.unicode();
        const bool upper = c >= u'A' && c <= u'Z';
        const bool lower = c >= u'a' && c <= u'z';
        const bool letter = upper || lower;
        const bool number = !letter && c >= u'0' && c <= u'9';
        if (!letter && !number) {
            add(current);
            current.clear();
            previousLetter = previousNumber = previousLower = false;
            continue;
        }
        if ((number && previousLetter) || (letter && previousNumber) || (upper && previousLower)) {
            add(current);
            current.clear();
        }
        current += char(lowerAscii(c));
        previousLetter = letter;
        previousNumber = number;
        previousLower = lower;
    }
    add(current);
    return tokens;
}

// optimalStringAlignmentDistance over bytes.
std::optional<int> asciiDistance(const std::string& a, const std::string& b, int k)
{
    const int m = int(a.size()), n = int(b.size());
    if (std::abs(m - n) > k)
        return std::nullopt;
    if (m == 0)
        return n <= k ? std::optional<int>(n) : std::nullopt;
    if (n == 0)
        return m;
    int rows[3][64];
    // The fixed rows hold 64 cells, one of them for the empty prefix, so b may have up to 63
    // bytes. Longer ones go to the version that sizes its rows at run time.
    if (n + 1 > 64) {
        QStringList left, right;
        for (const char c : a)
            left.append(QString(QChar(c)));
        for (const char c : b)
            right.append(QString(QChar(c)));
        return optimalStringAlignmentDistance(left, right, k);
    }
    int* twoBack = rows[0];
    int* previous = rows[1];
    int* current = rows[2];
    for (int j = 0; j <= n; ++j) {
        twoBack[j] = k + 1;
        previous[j] = j;
        current[j] = k + 1;
    }
    for (int i = 1; i <= m; ++i) {
        current[0] = i;
        int rowMinimum = i;
        for (int j = 1; j <= n; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int value = std::min({previous[j - 1] + cost, current[j - 1] + 1, previous[j] + 1});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                value = std::min(value, twoBack[j - 2] + 1);
            current[j] = value;
            rowMinimum = std::min(rowMinimum, value);
        }
        if (rowMinimum > k)
            return std::nullopt;
        // Rotates the row pointers instead of copying: the oldest row becomes the buffer for the
        // next one.
        int* oldTwoBack = twoBack;
        twoBack = previous;
        previous = current;
        current = oldTwoBack;
        std::fill(current, current + n + 1, k + 1);
    }
    return previous[n] <= k ? std::optional<int>(previous[n]) : std::nullopt;
}
} // namespace

// The two levels of optional mean different things. An empty outer value says that this route does
// not apply and the general one must run; an outer value holding an empty inner one is a final
// answer of no boost.
std::optional<std::optional<double>> FuzzyTerms::asciiBoost(const QString& path) const
{
    if (!m_allAscii)
        return std::nullopt;
    // The last component as lastComponent and stem find it, as views.
    QStringView trimmed(path);
    // Stops at one character, so a path of "/" leaves an empty name and gets no boost.
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(u'/');
    const QStringView name = slash < 0 ? trimmed : trimmed.sliced(slash + 1);
    if (name.isEmpty())
        return std::optional<double>();
    // A carriage return followed by a line feed forms one visible character, which would break the
    // rule here that one byte is one character.
    for (const QChar c : name)
        if (c.unicode() >= 128 || c == u'\r')
            return std::nullopt;
    const qsizetype dot = name.lastIndexOf(u'.');
    const QStringView stemView = dot > 0 ? name.first(dot) : name;
    std::array<std::uint8_t, 128> stemCounts{};
    for (const QChar c : stemView) {
        const char16_t lowered = lowerAscii(c.unicode());
        stemCounts[lowered] = std::uint8_t(std::min(255, stemCounts[lowered] + 1));
    }
    std::optional<std::vector<std::string>> tokens;
    int total = 0;
    bool neededDistance = false;
    for (const Term& term : m_terms) {
        // A term found outright costs nothing. The full name is searched as well, so "pdf" is
        // satisfied by the extension of "report.pdf".
        if (containsLowered(stemView, term.text) || containsLowered(name, term.text))
            continue;
        const int length = int(term.characters.size());
        // A term under 4 characters has to be contained. Missing that, it rules out the whole
        // name, whatever the other terms do.
        if (length < 4)
            return std::optional<double>();
        const int bound = term.bound;
        int shared = 0;
        for (std::size_t c = 0; c < 128; ++c)
            shared += std::min(term.counts[c], stemCounts[c]);
        // An upper bound on what any single token can share, checked before tokens are made.
        // "invoice" has 7 letters and bound 2, so it needs 5 in common; the stem "budget" shares
        // just the e and is dropped here.
        if (shared < length - bound)
            return std::optional<double>();
        if (!tokens)
            tokens = asciiTokens(stemView);
        const std::string& termBytes = term.bytes;
        std::optional<int> best;
        for (const std::string& token : *tokens) {
            if (std::abs(int(token.size()) - length) > bound)
                continue;
            const auto distance = asciiDistance(termBytes, token, bound);
            if (!distance)
                continue;
            // Two edits are accepted only if the first letter agrees or the first two are swapped.
            // "deceit" is 2 away from "receipt" but starts differently, so it does not count.
            if (*distance == 2) {
                const bool sameFirst = !token.empty() && token[0] == termBytes[0];
                const bool swappedFirst = token.size() >= 2 && token[0] == termBytes[1] && token[1] == termBytes[0];
                if (!sameFirst && !swappedFirst)
                    continue;
            }
            if (!best || *distance < *best)
                best = distance;
            // Distance 1 is the least possible here, because a token equal to the term would have
            // been found by the containment test above.
            if (*best <= 1)
                break;
        }
        if (!best)
            return std::optional<double>();
        total += *best;
        neededDistance = true;
    }
    // All terms were contained, so there is no typing error to score.
    if (!neededDistance)
        return std::optional<double>();
    // One edit in total gives 1.9 and two give 1.3; from three on the floor of 0.75 applies.
    return std::optional<double>(std::max(2.5 - 0.6 * total, 0.75));
}

std::optional<double> FuzzyTerms::boost(const QString& path) const
{
    if (m_terms.empty())
        return std::nullopt;
    // The test is on the outer optional, so a quick answer of no boost is returned as it is and
    // does not start the general route.
    if (const auto quick = asciiBoost(path))
        return *quick;
    return boostWithoutQuickTest(path);
}

// Follows the same steps and scoring as asciiBoost, with visible characters in place of bytes. A
// change to the rules in one has to be made in the other to keep their answers equal.
std::optional<double> FuzzyTerms::boostWithoutQuickTest(const QString& path) const
{
    if (m_terms.empty())
        return std::nullopt;
    const QString component = lastComponent(path);
    if (component.isEmpty())
        return std::nullopt;
    const QString originalStem = stem(component);
    const QString loweredName = component.toLower();
    const QString loweredStem = originalStem.toLower();
    const bool asciiStem = isAscii(loweredStem);
    std::array<std::uint8_t, 128> stemCounts{};
    if (asciiStem)
        for (QChar c : loweredStem)
            stemCounts[c.unicode()] = std::uint8_t(std::min(255, stemCounts[c.unicode()] + 1));

    std::vector<QStringList> tokenCharacters;
    bool tokenized = false;
    int total = 0;
    bool neededDistance = false;
    for (const Term& term : m_terms) {
        if (loweredStem.contains(term.text) || loweredName.contains(term.text))
            continue;
        const int length = int(term.characters.size());
        if (length < 4)
            return std::nullopt;
        const int bound = term.bound;
        // Both sides must be ASCII: the counts of any other term stay zero, and the test would
        // rule out every name for it.
        if (term.ascii && asciiStem) {
            // Within `bound` edits of a token, at least length - bound of the
            // term's letters occur in that token, so in the name.
            int shared = 0;
            for (std::size_t c = 0; c < 128; ++c)
                shared += std::min(term.counts[c], stemCounts[c]);
            if (shared < length - bound)
                return std::nullopt;
        }
        if (!tokenized) {
            for (const QString& token : filenameTokens(originalStem))
                tokenCharacters.push_back(TextUnits::characters(token));
            tokenized = true;
        }
        std::optional<int> best;
        for (const QStringList& token : tokenCharacters) {
            if (std::abs(int(token.size()) - length) > bound)
                continue;
            const auto distance = optimalStringAlignmentDistance(term.characters, token, bound);
            if (!distance)
                continue;
            if (*distance == 2) {
                const bool sameFirst = !token.isEmpty() && token[0] == term.characters[0];
                const bool swappedFirst = token.size() >= 2 && token[0] == term.characters[1]
                                          && token[1] == term.characters[0];
                if (!sameFirst && !swappedFirst)
                    continue;
            }
            if (!best || *distance < *best)
                best = distance;
            if (*best <= 1)
                break;
        }
        // Every term has to be contained or near some token; one failure ends the search for this
        // name.
        if (!best)
            return std::nullopt;
        total += *best;
        neededDistance = true;
    }
    if (!neededDistance)
        return std::nullopt;
    return std::max(2.5 - 0.6 * total, 0.75);
}

} // namespace FileNameMatch
