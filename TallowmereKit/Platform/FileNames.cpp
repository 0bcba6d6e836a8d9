#include "Platform/FileNames.h"

namespace {

constexpr char16_t escapeBase = 0xDC00;  // byte b (0x80..0xFF) is kept as U+DC00 + b

// The unit at `i` keeps a byte: a low surrogate in the escape range that is
// not the second half of a pair (decoded text never ends a pair early, so a
// high surrogate before it always belongs to it).
bool isEscapedByte(QStringView name, qsizetype i) {
    const char16_t unit = name[i].unicode();
    if (unit < escapeBase + 0x80 || unit > escapeBase + 0xFF) return false;
    return i == 0 || !QChar::isHighSurrogate(name[i - 1].unicode());
}

// Length of the valid UTF-8 sequence at `at`, or 0 when the bytes there are not one.
int sequenceLength(const unsigned char* s, qsizetype at, qsizetype size) {
    const unsigned char lead = s[at];
    int length;
    char32_t value;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, value = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, value = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, value = lead & 0x07;
    else return 0;
    if (at + length > size) return 0;
    for (int i = 1; i < length; ++i) {
        if ((s[at + i] & 0xC0) != 0x80) return 0;
        value = (value << 6) | (s[at + i] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF))) return 0;
    if (value >= 0xD800 && value <= 0xDFFF) return 0;
    return length;
}

} // namespace

namespace FileNames {

QString decode(const QByteArray& bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    QString out;
    out.reserve(size);
    qsizetype run = 0;  // start of the valid bytes not yet decoded
    qsizetype at = 0;
    while (at < size) {
        const int length = sequenceLength(s, at, size);
        if (length > 0) {
            at += length;
            continue;
        }
        out += QString::fromUtf8(bytes.constData() + run, at - run);
        out += QChar(char16_t(escapeBase + s[at]));
        run = ++at;
    }
    out += QString::fromUtf8(bytes.constData() + run, size - run);
    return out;
}

QByteArray encode(const QString& name) {
    if (!hasUndecodableBytes(name)) return name.toUtf8();
    QByteArray out;
    out.reserve(name.size() * 3);
    qsizetype run = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isEscapedByte(name, i)) continue;
        out += QStringView(name).mid(run, i - run).toUtf8();
        out += char(name[i].unicode() - escapeBase);
        run = i + 1;
    }
    out += QStringView(name).mid(run).toUtf8();
    return out;
}

bool hasUndecodableBytes(const QString& name) {
    for (qsizetype i = 0; i < name.size(); ++i)
        if (isEscapedByte(name, i)) return true;
    return false;
}

QString display(const QString& name) {
    if (!hasUndecodableBytes(name)) return name;
    QString out = name;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (isEscapedByte(name, i)) out[i] = QChar(QChar::ReplacementCharacter);
    return out;
}

} // namespace FileNames
