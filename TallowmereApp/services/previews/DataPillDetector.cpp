// The detectors of the recognised-text overlay's pills.
#include "previews/DataPillDetector.h"

#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "extract/TextUnits.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"

#include <QDesktopServices>
#include <QStringList>
#include <QUrlQuery>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

// These limits count matches before any are rejected or found to be repeats, so a dropped match is
// not made up for by a later one.
constexpr qsizetype colourMatchesConsidered = 3;
constexpr qsizetype linkMatchesConsidered = 2;
constexpr qsizetype linkTitleCharacters = 20;
constexpr qsizetype trackingTitleCharacters = 8;

// The patterns exactly as written, compiled once with no flags (so they are
// case-sensitive). A pattern that does not compile stays null and its
// detector finds nothing.
std::unique_ptr<icu::RegexPattern> compiled(const char16_t* pattern) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where;
    std::unique_ptr<icu::RegexPattern> result(icu::RegexPattern::compile(icu::UnicodeString(pattern), 0, where, status));
    if (U_FAILURE(status)) return nullptr;
    return result;
}

const icu::RegexPattern* colourPattern() {
    // The word boundary refuses other lengths: in "#abcd" neither six digits nor three followed by
    // a boundary fit, so there is no match at all.
    static const auto pattern = compiled(u"#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{3})\\b");
    return pattern.get();
}
const icu::RegexPattern* linkPattern() {
    // The host needs a dot followed by at least two letters, so a bare machine name is not found.
    // A path runs to the next whitespace and keeps any punctuation attached to it.
    static const auto pattern = compiled(u"https?://[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}(/[^\\s]*)?");
    return pattern.get();
}
const icu::RegexPattern* trackingPattern() {
    // Takes exactly 18 characters, capitals and digits only; a longer run of letters or digits
    // fails at the boundary.
    static const auto pattern = compiled(u"\\b(1Z[0-9A-Z]{16})\\b");
    return pattern.get();
}
const icu::RegexPattern* codePattern() {
    // A run of nine or more digits gives nothing, since no boundary falls inside it.
    static const auto pattern = compiled(u"\\b([0-9]{4,8})\\b");
    return pattern.get();
}

// The first `limit` whole matches of `pattern` in `text`, in text order.
// Offsets are UTF-16 units on both sides, so no conversion is needed.
QStringList matches(const icu::RegexPattern* pattern, const QString& text, qsizetype limit) {
    QStringList found;
    if (!pattern || limit <= 0) return found;
    // This constructor makes a read-only alias of the text's buffer instead of a copy. The matcher
    // in turn refers to input, so both text and input must stay alive and unchanged until the loop
    // ends; the order of declaration destroys the matcher first.
    const icu::UnicodeString input(false, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(input, status));
    if (U_FAILURE(status)) return found;
    // The limit is tested before find(), so no search is run beyond the last match wanted.
    while (found.size() < limit && matcher->find(status) && U_SUCCESS(status)) {
        const int32_t start = matcher->start(status);
        const int32_t end = matcher->end(status);
        if (U_FAILURE(status)) break;
        found << text.mid(start, end - start);
    }
    return found;
}

ActionableDataPill pill(const QString& title, const QString& icon, std::optional<QColor> color, std::function<void()> action) {
    return ActionableDataPill{QUuid::createUuid(), title, icon, color, std::move(action)};
}

// The host name as written in a matched link: from after "://" to the first
// "/" (the pattern allows no port, user or query before the path).
QString writtenHost(const QString& link) {
    // The 3 skips "://", which the link pattern guarantees is there. Taking the host from the text
    // keeps its capitals, whereas QUrl::host() returns it in lower case.
    const qsizetype start = link.indexOf(QLatin1String("://")) + 3;
    const qsizetype slash = link.indexOf(QLatin1Char('/'), start);
    return link.mid(start, slash < 0 ? -1 : slash - start);
}

} // namespace

namespace DataPillDetector {

Actions applicationActions() {
    Actions actions;
    actions.copy = [](const QString& text, const QString& message) {
        // The shield is asked at the moment of the click, so a pill made earlier still follows its
        // present state.
        SafeClipboard::copy(text, PrivacyShieldStore::shared().isActive());
        ToastManager::shared().show(message, QStringLiteral("checkmark.circle.fill"));
    };
    actions.open = [](const QUrl& address) { QDesktopServices::openUrl(address); };
    return actions;
}

// Traced for "#abc": trimming leaves "abc", doubling gives "aabbcc", and the value splits into red
// 170, green 187 and blue 204. A character inside the text that is no hex digit is not trimmed and
// makes the result empty.
std::optional<QColor> parseHexColor(const QString& text) {
    // Trim by code point: anything that is neither a letter nor a digit.
    const QList<uint> points = text.toUcs4();
    qsizetype first = 0, last = points.size();
    const auto kept = [](uint point) { return QChar::isLetterOrNumber(char32_t(point)); };
    while (first < last && !kept(points[first])) ++first;
    while (last > first && !kept(points[last - 1])) --last;
    const QString core = QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData() + first), last - first);
    QString digits = core;
    const QStringList characters = TextUnits::characters(core);
    if (characters.size() == 3) {
        digits.clear();
        for (const QString& character : characters) digits += character + character;
    }
    // Both counts must be six: the first is in perceived characters, the second in UTF-16 units.
    // Together they rule out combining marks and characters that take two units.
    if (TextUnits::count(digits) != 6 || digits.size() != 6) return std::nullopt;
    // Letters and digits of other scripts survive the trimming, so the ASCII ranges are checked
    // here. After that toUInt cannot fail, and its success flag is not needed.
    for (const QChar c : digits)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) return std::nullopt;
    const uint value = digits.toUInt(nullptr, 16);
    return QColor::fromRgb(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

std::optional<QUrl> trackingAddress(const QString& number) {
    QUrl address;
    address.setScheme(QStringLiteral("https"));
    address.setHost(QStringLiteral("www.ups.com"));
    address.setPath(QStringLiteral("/track"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("tracknum"), number);
    address.setQuery(query);
    if (!address.isValid()) return std::nullopt;
    return address;
}

QList<ActionableDataPill> pills(const QList<RecognizedTextBlock>& blocks, const Actions& actions) {
    QStringList texts;
    texts.reserve(blocks.size());
    for (const RecognizedTextBlock& block : blocks) texts << block.text;
    // The blank keeps neighbouring blocks apart: "12" and "34" do not merge into a four-digit
    // code, and a link ends with its block.
    return pills(texts.join(QLatin1Char(' ')), actions);
}

// Runs the detectors one after another, and that order is the order of the pills. Each action
// holds copies of its callback and data, so a pill stays usable after the text and the Actions are
// gone.
QList<ActionableDataPill> pills(const QString& text, const Actions& actions) {
    QList<ActionableDataPill> result;

    // Colours: the first three matches only, each text taken once.
    QStringList taken;
    for (const QString& match : matches(colourPattern(), text, colourMatchesConsidered)) {
        // Compares the text as written, so "#fff" twice gives one pill while "#fff" and "#FFF"
        // give two. Repeats use up the limit: with "#fff #fff #fff #000" the last colour is never
        // looked at.
        if (taken.contains(match)) continue;
        taken << match;
        const std::optional<QColor> color = parseHexColor(match);
        if (!color) continue;
        const QString message = StringTable::formatted(QStringLiteral("Copied Hex: %@"), {match});
        // Only the title is in capitals; the click copies the code as it was found.
        result.push_back(pill(match.toUpper(), QStringLiteral("paintpalette.fill"), color,
                              [copy = actions.copy, match, message] {
                                  if (copy) copy(match, message);
                              }));
    }

    // Links: the first two, repeats included.
    for (const QString& match : matches(linkPattern(), text, linkMatchesConsidered)) {
        const QUrl address(match, QUrl::StrictMode);
        if (!address.isValid()) continue;
        const QString host = address.host().isEmpty() ? match : writtenHost(match);
        result.push_back(pill(TextUnits::left(host, linkTitleCharacters), QStringLiteral("link"), std::nullopt,
                              [open = actions.open, address] {
                                  if (open) open(address);
                              }));
    }

    // One tracking number.
    const QStringList numbers = matches(trackingPattern(), text, 1);
    if (!numbers.isEmpty()) {
        const QString number = numbers.first();
        // The number "1ZABCDEF0123456789" is shown as "1ZABCDEF…", while the action keeps it whole
        // and builds the address only when clicked.
        const QString title = QStringLiteral("UPS Track: ") + TextUnits::left(number, trackingTitleCharacters) + QChar(0x2026);
        result.push_back(pill(title, QStringLiteral("shippingbox"), std::nullopt, [open = actions.open, number] {
            const std::optional<QUrl> address = trackingAddress(number);
            if (address && open) open(*address);
        }));
    }

    // One verification code, only when a keyword appears anywhere (as a
    // plain substring, so "barcode" counts too).
    const QString lower = text.toLower();
    bool gated = false;
    for (const char* word : {"code", "verification", "otp", "passcode"})
        gated = gated || lower.contains(QLatin1String(word));
    // Leaving here loses nothing because the code detector is the last one. A detector added below
    // this line would run only for texts with a keyword.
    if (!gated) return result;
    const QStringList codes = matches(codePattern(), text, 1);
    if (!codes.isEmpty()) {
        const QString digits = codes.first();
        const QString message = StringTable::formatted(QStringLiteral("Copied Code: %@"), {digits});
        result.push_back(pill(StringTable::formatted(QStringLiteral("Code: %@"), {digits}), QStringLiteral("key.fill"),
                              std::nullopt, [copy = actions.copy, digits, message] {
                                  if (copy) copy(digits, message);
                              }));
    }
    return result;
}

} // namespace DataPillDetector
