// Escaping of control characters for human-readable output.
#include "Platform/TerminalText.h"

#include "Platform/FileNames.h"

namespace TerminalText {
namespace {

// Testing single UTF-16 units is enough, since each character listed here lies below U+10000.
bool reorders(char16_t c) {
    return c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)
        || c == 0x200E || c == 0x200F || c == 0x061C;
}

// Zero-padded to `width`: 0x1B at width 2 gives "1B", 0x85 at width 4 gives "0085".
QString hex(char16_t c, int width) { return QStringLiteral("%1").arg(int(c), width, 16, QLatin1Char('0')).toUpper(); }

} // namespace

QString printable(const QString& input, bool keepLineBreaks) {
    // Bytes of a name that are not UTF-8 show as replacement characters.
    const QString text = FileNames::display(input);
    qsizetype i = 0;
    // Finds the first character to escape; text with none returns without a rebuild. This test
    // must cover whatever the second loop escapes, or text holding just an uncovered character
    // comes back unescaped.
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (keepLineBreaks && c == u'\n') continue;
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || reorders(c)) break;
    }
    if (i == text.size()) return text;
    QString out = text.left(i);
    out.reserve(text.size() + 16);
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // The named escapes precede the C0 range, which would otherwise turn a tab into "\x09".
        if (c == u'\n') out += keepLineBreaks ? QStringLiteral("\n") : QStringLiteral("\\n");
        else if (c == u'\r') out += QLatin1String("\\r");
        else if (c == u'\t') out += QLatin1String("\\t");
        else if (c < 0x20 || c == 0x7F) out += QLatin1String("\\x") + hex(c, 2);
        else if ((c >= 0x80 && c < 0xA0) || reorders(c)) out += QLatin1String("\\u{") + hex(c, 4) + QLatin1Char('}');
        else out += QChar(c);
    }
    return out;
}

QString excerpt(const QString& text, qsizetype limit, qsizetype bytes) {
    if (text.size() <= limit) return printable(text);
    qsizetype cut = limit;
    // Keeps a surrogate pair whole: with limit 5 and a high surrogate at index 4, four units
    // remain.
    if (cut > 0 && text[cut - 1].isHighSurrogate()) --cut;
    // Cutting before escaping never splits an escape, but the result can exceed `limit`.
    return printable(text.left(cut)) + QStringLiteral("\u2026 (%1 bytes)").arg(bytes);
}

} // namespace TerminalText
