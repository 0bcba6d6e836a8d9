// HexColor: see HexColor.h.
#include "components/HexColor.h"

#include <QString>

namespace {

// Turns six-character hexadecimal text into an opaque colour: parse() checks the length, folds
// digitValue()'s results into one number and splits that into channels, and parseOr() puts the
// caller's fallback in place of a failure.
int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

} // namespace

namespace HexColor {

std::optional<QColor> parse(QStringView text)
{
    QStringView rest = text.trimmed();
    if (rest.startsWith(u'#')) rest = rest.mid(1);
    if (rest.size() != 6) return std::nullopt;

    bool negative = false;
    qsizetype index = 0;
    // A sign uses up one of the six characters: "+12345" is read as 0x012345.
    if (rest.front() == u'+' || rest.front() == u'-') {
        negative = rest.front() == u'-';
        index = 1;
    }
    quint64 value = 0;
    for (; index < rest.size(); ++index) {
        const int digit = digitValue(rest[index]);
        if (digit < 0) return std::nullopt;
        value = value * 16 + quint64(digit);
    }
    // An unsigned number takes a minus sign only in front of zero.
    if (negative && value != 0) return std::nullopt;
    // For "#F59E0B" the shifts and masks give red 245, green 158 and blue 11.
    return QColor::fromRgb(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

QColor parseOr(QStringView text, const QColor& fallback)
{
    return parse(text).value_or(fallback);
}

} // namespace HexColor
