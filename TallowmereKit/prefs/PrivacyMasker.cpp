// PrivacyMasker: see PrivacyMasker.h.
#include "prefs/PrivacyMasker.h"

#include "search/QueryRegex.h"

#include <array>

namespace {

// Masks text by running six pattern-and-template steps in a fixed order, each over the output of
// the one before. The steps live in one table that is built on first use and only read afterwards;
// for each of them the text is rebuilt from the stretches between matches plus the filled-in
// template.
struct Step {
    QueryRegex regex;
    QString replacement;
};

// "$n" in a template stands for capture group n (an unmatched group gives nothing).
QString expand(const QString& replacement, const QueryRegex::Match& match, const QString& subject) {
    QString result;
    for (qsizetype at = 0; at < replacement.size(); ++at) {
        const QChar c = replacement.at(at);
        // Only one digit is read, so "$12" means group 1 followed by a literal "2"; a "$" without
        // a digit after it is copied as it stands.
        if (c == QLatin1Char('$') && at + 1 < replacement.size() && replacement.at(at + 1).isDigit()) {
            result += match.group(subject, replacement.at(at + 1).digitValue());
            ++at;
        } else {
            result += c;
        }
    }
    return result;
}

QString apply(const Step& step, const QString& text) {
    const std::vector<QueryRegex::Match> matches = step.regex.findAll(text);
    if (matches.empty()) return text;
    QString result;
    qsizetype last = 0;
    for (const QueryRegex::Match& match : matches) {
        // Offsets refer to the untouched input, so masks of another length do not shift later
        // matches. With matches at 3-7 and 10-12, the copied stretches are 0-3, 7-10 and, after
        // the loop, 12 to the end.
        result += QStringView(text).mid(last, match.start - last);
        result += expand(step.replacement, match, text);
        last = match.end;
    }
    result += QStringView(text).mid(last);
    return result;
}

const std::array<Step, 6>& steps() {
    // Keys go first: in "sk-abc-1234567890123456" a card step run earlier would mask the digits,
    // leaving too few characters for the key pattern to match.
    static const std::array<Step, 6> compiled{{
        {QueryRegex(PrivacyMasker::apiKeyPattern(), true), QStringLiteral("[PROTECTED KEY]")},
        {QueryRegex(PrivacyMasker::creditCard16Pattern), QString::fromUtf8("•••• •••• •••• $1")},
        {QueryRegex(PrivacyMasker::creditCard15AmexPattern), QString::fromUtf8("•••• •••••• •$1")},
        {QueryRegex(PrivacyMasker::creditCardContiguousPattern), QString::fromUtf8("•••• •••• •••• $1")},
        {QueryRegex(PrivacyMasker::ssnTaxPattern), QString::fromUtf8("•••-••-••••")},
        {QueryRegex(PrivacyMasker::emailPattern, true), QString::fromUtf8("$1•••@$2")},
    }};
    return compiled;
}

} // namespace

namespace PrivacyMasker {

// The closing \b applies to all four alternatives, so a full stop that ends a sentence after a
// bearer token stays outside the match.
QString apiKeyPattern() {
    // Secret keys with optional project or vendor sub-prefixes, personal
    // access tokens, cloud API keys, and bearer credentials (RFC 6750).
    return QStringLiteral(R"(\b(?:sk-(?:proj-|ant-)?[A-Za-z0-9_-]{14,})"
                          R"(|ghp_[A-Za-z0-9]{20,})"
                          R"(|AIza[A-Za-z0-9_-]{35})"
                          R"(|Bearer\s+[A-Za-z0-9_.-]{25,})\b)");
}

QString mask(const QString& text) {
    if (text.isEmpty()) return text;
    QString result = text;
    for (const Step& step : steps()) result = apply(step, result);
    return result;
}

} // namespace PrivacyMasker
