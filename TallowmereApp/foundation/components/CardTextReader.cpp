// Capped, character-safe reading of a card's text.
#include "components/CardTextReader.h"

#include "Platform/PathText.h"
#include "Platform/ReadableFile.h"
#include "index/Rules.h"

#include <QStringDecoder>
#include <unistd.h>

namespace CardTextReader {

// Only an incomplete sequence at the very end is dropped; broken bytes further in are left for the
// decoder to report. For "aé" cut after the byte C3, the lead asks for 2 bytes and 1 is there, so
// "a" remains.
QByteArray cutAtCharacter(const QByteArray& bytes) {
    // Walk back over continuation bytes to the lead byte of the last
    // character; drop it when its sequence is longer than what is there.
    qsizetype i = bytes.size();
    qsizetype continuation = 0;
    // A valid character has at most three continuation bytes, so the walk can stop after four.
    while (i > 0 && continuation < 4 && (uchar(bytes[i - 1]) & 0xC0) == 0x80) {
        --i;
        ++continuation;
    }
    // Empty input, or nothing but continuation bytes: there is no lead to judge by.
    if (i == 0)
        return bytes;
    const uchar lead = uchar(bytes[i - 1]);
    qsizetype length = 1;
    if ((lead & 0xE0) == 0xC0) length = 2;
    else if ((lead & 0xF0) == 0xE0) length = 3;
    else if ((lead & 0xF8) == 0xF0) length = 4;
    if (length > 1 && continuation + 1 < length)
        return bytes.left(i - 1);
    return bytes;
}

bool isSecretLike(const QString& path) {
    // Only the last path component counts, and in any case: "Production.ENV" matches, a file
    // inside a folder named ".env" does not.
    const QString name = PathText::lastComponent(path).toLower();
    if (name == QLatin1String(".env") || name.startsWith(QLatin1String(".env.")) || name.endsWith(QLatin1String(".env")))
        return true;
    return Rules::isSecret(PathText::lastComponent(path));
}

QString masked(const QString& text) {
    // Six dots whatever the length of the value.
    const QString dots = QStringLiteral("••••••");
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        const QString trimmed = line.trimmed();
        // Blank lines and "#" comments stay readable.
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        qsizetype cut = line.indexOf(u'=');
        if (cut < 0)
            cut = line.indexOf(u':');
        line = cut < 0 ? dots : line.left(cut + 1) + dots;
    }
    return lines.join(u'\n');
}

std::optional<QString> read(const QString& path, qint64 maxBytes, bool shieldActive) {
    ReadableFile file(path);
    if (!file.isOpen())
        return std::nullopt;
    QByteArray bytes(maxBytes, Qt::Uninitialized);
    qint64 filled = 0;
    // One call may return fewer bytes than asked for, so reading goes on until the cap or the end
    // of the file.
    while (filled < maxBytes) {
        const ssize_t got = ::read(file.descriptor(), bytes.data() + filled, size_t(maxBytes - filled));
        if (got < 0) {
            // A signal interrupted the call before any data came; try again. Other errors discard
            // what was read so far.
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (got == 0)
            break;
        filled += got;
    }
    // The buffer was never initialised, so the unfilled tail has to go before anything looks at
    // it.
    bytes.truncate(filled);
    // Only a read that stopped at the cap can end inside a character.
    if (filled == maxBytes)
        bytes = cutAtCharacter(bytes);
    QString text;
    // Stateless makes an incomplete sequence at the end an error instead of keeping it for a next
    // call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = utf8.decode(bytes);
    if (utf8.hasError()) {
        for (char c : std::as_const(bytes))
            if (uchar(c) >= 0x80)
                return std::nullopt;
        text = QString::fromLatin1(bytes);
    }
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Comes last, so the text passes the mask on its only successful way out.
    if (shieldActive && isSecretLike(path))
        text = masked(text);
    return text;
}

} // namespace CardTextReader
