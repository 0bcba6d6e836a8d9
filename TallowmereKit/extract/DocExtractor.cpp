#include "extract/DocExtractor.h"
#include "Platform/PathText.h"

#include "extract/ExtractError.h"
#include "extract/ReadCancellation.h"
#include "extract/TextUnits.h"
#include "extract/libraries/OfficeArchive.h"
#include "Platform/ChildProcess.h"
#include "Platform/ReadableFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/ucsdet.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

// Old Word files go through antiword; a document it cannot finish in this
// time is not worth holding the indexing thread for.
constexpr double antiwordTimeoutSeconds = 30;
// A Word file that makes antiword write more than this is not read at all.
constexpr qint64 antiwordMaxOutput = 64 * 1024 * 1024;
// Bigger files are refused rather than read into memory whole.
constexpr qint64 largestTextFile = 512LL * 1024 * 1024;

QString fileName(const QString& path) { return QFileInfo(path).fileName(); }

// Work between two looks at the cancellation flags: a few milliseconds.
constexpr qsizetype cancellationStride = 4 * 1024 * 1024;

std::atomic<std::uint64_t> g_textBytesRead{0};

// Opened through ReadableFile (the open never waits, and only a regular file
// is read), then read through a QFile on its descriptor.
void openForText(ReadableFile& readable, QFile& file, const QString& path) {
    if (!readable.isOpen())
        throw ExtractError::unreadable(QStringLiteral("can't open %1: %2").arg(fileName(path), readable.error()));
    if (!file.open(readable.descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        throw ExtractError::unreadable(QStringLiteral("can't open %1: %2").arg(fileName(path), file.errorString()));
}

// Up to `limit` bytes from the file's current position, read in strides so
// that a cancelled reading stops within one.
QByteArray readUpTo(QFile& file, const QString& path, qint64 limit) {
    QByteArray bytes;
    bytes.reserve(qsizetype(std::min<qint64>(limit, std::max<qint64>(0, file.size() - file.pos()))));
    while (qint64(bytes.size()) < limit) {
        ReadCancellation::check();
        const QByteArray part = file.read(std::min<qint64>(cancellationStride, limit - bytes.size()));
        if (file.error() != QFileDevice::NoError)
            throw ExtractError::unreadable(QStringLiteral("can't read %1: %2").arg(fileName(path), file.errorString()));
        if (part.isEmpty()) break;
        g_textBytesRead += std::uint64_t(part.size());
        bytes.append(part);
    }
    return bytes;
}

// The whole file, read on its descriptor straight into one buffer of the
// size it had when opened (a file that grew meanwhile is read on to its
// end), a stride at a time so that a cancelled reading stops within one.
QByteArray readBytes(const QString& path) {
    ReadableFile readable(path);
    if (!readable.isOpen())
        throw ExtractError::unreadable(QStringLiteral("can't open %1: %2").arg(fileName(path), readable.error()));
    if (readable.size() > largestTextFile)
        throw ExtractError::unreadable(QStringLiteral("%1 is too large to read as text").arg(fileName(path)));
    const qint64 limit = largestTextFile + 1;
    QByteArray bytes;
    // One byte past the size: a read that fills it is not the end.
    bytes.resize(qsizetype(std::min<qint64>(limit, readable.size() + 1)));
    qsizetype filled = 0;
    for (;;) {
        ReadCancellation::check();
        if (filled == bytes.size()) {
            if (qint64(filled) >= limit) break;
            bytes.resize(qsizetype(std::min<qint64>(limit, 2 * qint64(filled))));
        }
        const size_t want = size_t(std::min<qint64>(cancellationStride, bytes.size() - filled));
        const ssize_t n = ::read(readable.descriptor(), bytes.data() + filled, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            throw ExtractError::unreadable(
                QStringLiteral("can't read %1: %2").arg(fileName(path), QString::fromLocal8Bit(std::strerror(errno))));
        if (n == 0) break;
        g_textBytesRead += std::uint64_t(n);
        filled += n;
    }
    bytes.truncate(filled);
    return bytes;
}

std::optional<QString> strictUtf8(const QByteArray& bytes) {
    // In strides, each cut before a lead byte so no sequence is split.
    QString text;
    text.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        ReadCancellation::check();
        qsizetype end = std::min(bytes.size(), at + cancellationStride);
        for (int back = 0; back < 3 && end < bytes.size() && end > at + 1 && (uchar(bytes[end]) & 0xC0) == 0x80; ++back)
            --end;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text += decoder.decode(QByteArrayView(bytes.constData() + at, end - at));
        if (decoder.hasError()) return std::nullopt;
        at = end;
    }
    return text;
}

// UTF-16 without a byte-order mark: mostly-Latin text has a zero in every
// other byte. Half the pairs is a safe bar that no 8-bit text reaches.
const char* guessUtf16(const QByteArray& bytes) {
    if (bytes.size() < 4 || bytes.size() % 2 != 0) return nullptr;
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        if (i % cancellationStride == 0) ReadCancellation::check();
        evenZeros += bytes[i] == 0;
        oddZeros += bytes[i + 1] == 0;
    }
    const qsizetype pairs = bytes.size() / 2;
    if (oddZeros * 2 >= pairs && evenZeros * 10 < pairs) return "UTF-16LE";
    if (evenZeros * 2 >= pairs && oddZeros * 10 < pairs) return "UTF-16BE";
    return nullptr;
}

std::optional<QString> detected(const QByteArray& bytes) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCharsetDetector, void (*)(UCharsetDetector*)> detector(ucsdet_open(&status), ucsdet_close);
    if (U_FAILURE(status)) return std::nullopt;
    ucsdet_setText(detector.get(), bytes.constData(), int32_t(std::min<qsizetype>(bytes.size(), INT32_MAX)), &status);
    const UCharsetMatch* match = ucsdet_detect(detector.get(), &status);
    if (U_FAILURE(status) || !match) return std::nullopt;
    const int32_t confidence = ucsdet_getConfidence(match, &status);
    const char* name = ucsdet_getName(match, &status);
    // Short western text gets weak, often wrong guesses; below this the Latin 1
    // reading is the better answer.
    if (U_FAILURE(status) || !name || confidence < 50) return std::nullopt;
    return TextUnits::decode(bytes, name);
}

// --- Office XML --------------------------------------------------------------

struct XmlShape {
    QStringList entries;          // zip entries in reading order
    QStringList textElements;     // character data counts only inside these (empty: inside paragraphs)
    QStringList paragraphs;       // a line break after each
    QStringList tabs, breaks;
    QString tabParent;            // a tab counts only inside this element (empty: anywhere)
};

// Appends the text of one XML part to `out`, never past the text budget;
// false once the budget is spent.
bool xmlText(const QByteArray& xml, const XmlShape& shape, QString& out) {
    QXmlStreamReader reader(xml);
    const qsizetype start = out.size();
    bool full = false;
    const auto add = [&](QStringView text) {
        const qsizetype room = DocExtractor::textBudget - out.size();
        if (text.size() > room) {
            out.append(text.left(room));
            full = true;
        } else {
            out.append(text);
        }
    };
    QStringList stack;
    int paragraphDepth = 0;
    while (!full && !reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QString name = reader.name().toString();
            if (shape.paragraphs.contains(name)) ++paragraphDepth;
            if (shape.tabs.contains(name) && (shape.tabParent.isEmpty() || (!stack.isEmpty() && stack.last() == shape.tabParent)))
                add(u"\t");
            else if (shape.breaks.contains(name))
                add(u"\n");
            else if (name == QLatin1String("s") && shape.textElements.isEmpty()) {
                // OpenDocument writes runs of spaces as <text:s text:c="n"/>.
                int n = 1;
                for (const QXmlStreamAttribute& a : reader.attributes())
                    if (a.name() == QLatin1String("c")) n = std::clamp(a.value().toInt(), 1, 1000);
                add(QString(std::min<qsizetype>(n, DocExtractor::textBudget - out.size()), QLatin1Char(' ')));
            }
            stack.push_back(name);
            break;
        }
        case QXmlStreamReader::EndElement: {
            const QString name = reader.name().toString();
            if (shape.paragraphs.contains(name)) {
                --paragraphDepth;
                add(u"\n");
            }
            if (!stack.isEmpty()) stack.pop_back();
            break;
        }
        case QXmlStreamReader::Characters:
            if (shape.textElements.isEmpty() ? paragraphDepth > 0
                                             : (!stack.isEmpty() && shape.textElements.contains(stack.last())))
                add(reader.text());
            break;
        default:
            break;
        }
    }
    if (!full && reader.hasError() && out.size() == start)
        throw ExtractError::unreadable(QStringLiteral("broken document XML"));
    return !full;
}

int slideNumber(const QString& entry) {
    static const QRegularExpression digits(QStringLiteral("(\\d+)\\.xml$"));
    const auto m = digits.match(entry);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString officeText(const QString& path, const QString& type) {
    XmlShape shape;
    if (type == QLatin1String("docx")) {
        shape = {{QStringLiteral("word/document.xml")}, {QStringLiteral("t")}, {QStringLiteral("p")},
                 {QStringLiteral("tab")}, {QStringLiteral("br"), QStringLiteral("cr")}, QStringLiteral("r")};
    } else if (type == QLatin1String("odt")) {
        shape = {{QStringLiteral("content.xml")}, {}, {QStringLiteral("p"), QStringLiteral("h")},
                 {QStringLiteral("tab")}, {QStringLiteral("line-break")}, {}};
    } else if (type == QLatin1String("pptx")) {
        shape = {{}, {QStringLiteral("t")}, {QStringLiteral("p")}, {}, {QStringLiteral("br")}, {}};
    } else {  // xlsx: the shared strings hold the sheet's texts
        shape = {{QStringLiteral("xl/sharedStrings.xml")}, {QStringLiteral("t")}, {QStringLiteral("si")}, {}, {}, {}};
    }
    OfficeArchive archive(path);
    if (!archive.isOpen()) throw ExtractError::unreadable(archive.error());
    if (type == QLatin1String("pptx")) {
        static const QRegularExpression slide(QStringLiteral("^ppt/slides/slide\\d+\\.xml$"));
        for (const QString& name : archive.entryNames())
            if (slide.match(name).hasMatch()) shape.entries.push_back(name);
        std::sort(shape.entries.begin(), shape.entries.end(),
                  [](const QString& a, const QString& b) { return slideNumber(a) < slideNumber(b); });
    }
    QString out;
    for (const QString& entry : shape.entries) {
        const auto xml = archive.read(entry);
        if (!xml) throw ExtractError::unreadable(archive.error());
        if (!xmlText(*xml, shape, out)) break;
    }
    return out;
}

// --- RTF -----------------------------------------------------------------------

// Groups whose contents are never text.
bool skippedDestination(const QByteArray& word) {
    static const char* const names[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "object",
                                        "themedata", "datastore", "xmlnstbl", "listtable", "listoverridetable",
                                        "rsidtbl", "generator", "latentstyles", "fldinst", "filetbl", "revtbl",
                                        "header", "footer", "headerl", "headerr", "footerl", "footerr", "bkmkstart",
                                        "bkmkend", "pgdsctbl", "mmathPr", "colorschememapping", "fchars", "lchars"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return word == n; });
}

QString rtfText(const QByteArray& rtf) {
    if (!rtf.startsWith("{\\rtf")) throw ExtractError::unreadable(QStringLiteral("not a rich text document"));
    struct Group { bool skip = false; int uc = 1; };
    std::vector<Group> groups{Group{}};
    QByteArray charset = "windows-1252";
    QString out;
    QByteArray pending;  // 8-bit text waiting for the code page
    int skipCount = 0;   // characters to drop after \uN
    auto flush = [&] {
        if (pending.isEmpty()) return;
        out += TextUnits::decode(pending, charset.constData()).value_or(QString::fromLatin1(pending));
        pending.clear();
    };
    auto emit = [&](QString text) {
        flush();
        if (!groups.back().skip) out += text;
    };
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Every input byte yields at most one character, but the input may be large.
        if (out.size() + pending.size() >= DocExtractor::textBudget) break;
        const char c = rtf[i];
        if (c == '{') {
            flush();
            if (groups.size() > 4096) throw ExtractError::unreadable(QStringLiteral("rich text nested too deeply"));
            groups.push_back(groups.back());
            continue;
        }
        if (c == '}') {
            flush();
            if (groups.size() > 1) groups.pop_back();
            continue;
        }
        if (c == '\r' || c == '\n') continue;
        if (c != '\\') {
            if (skipCount > 0) { --skipCount; continue; }
            if (!groups.back().skip) pending += c;
            continue;
        }
        // A control symbol or word.
        if (++i >= n) break;
        const char s = rtf[i];
        if (s == '\\' || s == '{' || s == '}') {
            if (skipCount > 0) { --skipCount; continue; }
            if (!groups.back().skip) pending += s;
            continue;
        }
        if (s == '\'') {
            const QByteArray hex = rtf.mid(i + 1, 2);
            i += 2;
            if (skipCount > 0) { --skipCount; continue; }
            bool ok = false;
            const int value = hex.toInt(&ok, 16);
            if (ok && !groups.back().skip) pending += char(value);
            continue;
        }
        if (s == '*') { groups.back().skip = true; continue; }
        if (s == '~') { emit(QString(QChar(0x00A0))); continue; }
        if (s == '_') { emit(QStringLiteral("-")); continue; }
        if (s == '\r' || s == '\n') { emit(QStringLiteral("\n")); continue; }
        if (!std::isalpha(static_cast<unsigned char>(s))) continue;
        qsizetype j = i;
        while (j < n && std::isalpha(static_cast<unsigned char>(rtf[j])) && j - i < 32) ++j;
        const QByteArray word = rtf.mid(i, j - i);
        bool hasNumber = false;
        long long number = 0;
        qsizetype k = j;
        if (k < n && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) {
            const bool negative = rtf[k] == '-';
            if (negative) ++k;
            while (k < n && std::isdigit(static_cast<unsigned char>(rtf[k])) && k - j < 12) number = number * 10 + (rtf[k++] - '0');
            if (negative) number = -number;
            hasNumber = true;
        }
        if (k < n && rtf[k] == ' ') ++k;
        i = k - 1;
        if (skipCount > 0 && word != "u") { --skipCount; continue; }
        if (skippedDestination(word)) { flush(); groups.back().skip = true; }
        else if (word == "par" || word == "line" || word == "row" || word == "sect" || word == "page") emit(QStringLiteral("\n"));
        else if (word == "tab" || word == "cell") emit(QStringLiteral("\t"));
        else if (word == "emdash") emit(QString(QChar(0x2014)));
        else if (word == "endash") emit(QString(QChar(0x2013)));
        else if (word == "bullet") emit(QString(QChar(0x2022)));
        else if (word == "lquote") emit(QString(QChar(0x2018)));
        else if (word == "rquote") emit(QString(QChar(0x2019)));
        else if (word == "ldblquote") emit(QString(QChar(0x201C)));
        else if (word == "rdblquote") emit(QString(QChar(0x201D)));
        else if (word == "uc" && hasNumber) groups.back().uc = int(std::clamp<long long>(number, 0, 16));
        else if (word == "ansicpg" && hasNumber) charset = "windows-" + QByteArray::number(number);
        else if (word == "u" && hasNumber) {
            char32_t scalar = char32_t(number < 0 ? number + 65536 : number) & 0xFFFF;
            QString text = QChar::isSurrogate(scalar) ? QString(QChar(char16_t(scalar))) : QString::fromUcs4(&scalar, 1);
            emit(text);
            skipCount = groups.back().uc;
        }
    }
    flush();
    out.truncate(DocExtractor::textBudget);
    return out;
}

QString antiwordText(const QString& path, const ReadableFile& file) {
    const QString antiword = ChildProcess::findExecutable(QStringLiteral("antiword"));
    if (antiword.isEmpty())
        throw ExtractError::unreadable(QStringLiteral("can't read Word 97-2003 documents: antiword is not installed"));
    // "-m UTF-8.txt" makes antiword write UTF-8. It reads the opened file as
    // its standard input, so no name of ours is ever parsed as an option.
    ChildProcess::Options options;
    options.executable = antiword;
    options.arguments = {QStringLiteral("-m"), QStringLiteral("UTF-8.txt"), QStringLiteral("-w"), QStringLiteral("0"),
                         QStringLiteral("/dev/stdin")};
    options.input = file.descriptor();
    const ChildProcess::Outcome run = ChildProcess::run(options, antiwordTimeoutSeconds, antiwordMaxOutput);
    using Failure = ChildProcess::Outcome::Failure;
    if (run.failure == Failure::launch) throw ExtractError::unreadable(QStringLiteral("can't start antiword"));
    if (run.failure == Failure::timedOut)
        throw ExtractError::unreadable(QStringLiteral("antiword took too long on %1").arg(fileName(path)));
    if (run.exitCode != 0) {
        QString why = TextUnits::trimmed(QString::fromUtf8(run.errors).section(QLatin1Char('\n'), 0, 0));
        why.replace(QLatin1String("/dev/stdin"), fileName(path));
        throw ExtractError::unreadable(why.isEmpty() ? QStringLiteral("not a Word document") : why);
    }
    return QString::fromUtf8(run.output);
}

// --- HTML entities -------------------------------------------------------------

QString decodeNumericEntities(const QString& text) {
    if (!text.contains(QLatin1String("&#"))) return text;
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while ((i = text.indexOf(QLatin1String("&#"), i)) >= 0) {
        qsizetype j = i + 2;
        const bool hex = j < n && text[j] == QLatin1Char('x');
        if (hex) ++j;
        const qsizetype digitsStart = j;
        bool tooLarge = false;
        quint64 value = 0;
        while (j < n) {
            const QChar c = text[j];
            int digit = -1;
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digit = c.unicode() - '0';
            else if (hex && c >= QLatin1Char('a') && c <= QLatin1Char('f')) digit = c.unicode() - 'a' + 10;
            else if (hex && c >= QLatin1Char('A') && c <= QLatin1Char('F')) digit = c.unicode() - 'A' + 10;
            if (digit < 0) break;
            value = value * (hex ? 16 : 10) + quint64(digit);
            if (value > 0xFFFFFFFFULL) { tooLarge = true; value = 0x100000000ULL; }
            ++j;
        }
        if (j == digitsStart || j >= n || text[j] != QLatin1Char(';')) { i += 2; continue; }
        out.append(QStringView(text).mid(copied, i - copied));
        if (!tooLarge && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF)) {
            const char32_t scalar = char32_t(value);
            out.append(QString::fromUcs4(&scalar, 1));
        } else {
            out.append(QLatin1Char(' '));
        }
        i = copied = j + 1;
    }
    out.append(QStringView(text).mid(copied));
    return out;
}

// --- chunk places ----------------------------------------------------------------

// What the chunker's clean-up may remove, insert or replace: white space in
// both Qt's and ICU's sense. Every other character survives it unchanged and
// in order, which is what lets a place in the cleaned text be found again in
// the input.
bool cleanable(QChar c) { return c.isSpace() || u_hasBinaryProperty(UChar32(c.unicode()), UCHAR_WHITE_SPACE); }

// Each place in the cleaned text (ascending) as a place in the input from
// which cleaning and chunking again start the same chunk: just after the
// input's copy of the last kept character before it.
std::vector<qsizetype> inputOffsets(const QString& input, const QString& cleaned, const std::vector<qsizetype>& places) {
    std::vector<qsizetype> out;
    out.reserve(places.size());
    qsizetype kept = 0, cleanedAt = 0, inputAt = 0, inputKept = 0;
    for (qsizetype place : places) {
        for (; cleanedAt < place && cleanedAt < cleaned.size(); ++cleanedAt)
            if (!cleanable(cleaned[cleanedAt])) ++kept;
        while (inputKept < kept && inputAt < input.size())
            if (!cleanable(input[inputAt++])) ++inputKept;
        out.push_back(inputAt);
    }
    return out;
}

// A stretch of white space holding three or more line feeds, from its first
// line feed to just after its last one, becomes two line feeds; the white
// space after the last line feed stays. A plain scan: a regular expression
// searched for its first line feed at every one of the text's line breaks.
QString collapseBlankRuns(const QString& text) {
    const QChar* const units = text.constData();
    const qsizetype length = text.size();
    QString out;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < length;) {
        if (units[i] != QLatin1Char('\n')) {
            ++i;
            continue;
        }
        qsizetype feeds = 0, lastFeed = i, j = i;
        for (; j < length && cleanable(units[j]); ++j)
            if (units[j] == QLatin1Char('\n')) {
                ++feeds;
                lastFeed = j;
            }
        if (feeds >= 3) {
            if (out.isNull()) out.reserve(length);
            out.append(QStringView(text).mid(copied, i - copied));
            out.append(QLatin1String("\n\n"));
            copied = lastFeed + 1;
        }
        i = j;
    }
    if (out.isNull()) return text;  // nothing collapsed: share, don't copy
    out.append(QStringView(text).mid(copied));
    return out;
}

// Three or more line breaks with only white space among them become one blank
// line. Done in slices cut before a character that is not white space, where
// no match can span the cut, so that a cancelled reading stops within a slice.
QString collapseBlankLines(const QString& text) {
    if (text.size() <= cancellationStride) return collapseBlankRuns(text);
    QString out;
    out.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        ReadCancellation::check();
        qsizetype end = std::min(text.size(), at + cancellationStride);
        while (end < text.size() && cleanable(text[end])) ++end;
        out += collapseBlankRuns(text.mid(at, end - at));
        at = end;
    }
    return out;
}

}  // namespace

namespace DocExtractor {

bool isBinary(const QByteArray& bytes) {
    const QByteArray head = bytes.left(binaryWindow);
    if (!head.contains('\0')) return false;
    // Text in two or four bytes a character holds zeros and is still text.
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF") || head.startsWith(QByteArray("\0\0\xFE\xFF", 4)))
        return false;
    return guessUtf16(head.left(head.size() & ~qsizetype(1))) == nullptr;
}

DecodedText readDecodedText(const QString& path) {
    const QByteArray bytes = readBytes(path);
    if (isBinary(bytes)) throw ExtractError::leftOut(QStringLiteral("not text"));
    return decodeText(bytes);
}

DecodedText decodeText(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        if (auto t = strictUtf8(bytes.mid(3))) return {*t, "UTF-8", 3};
    if (bytes.startsWith(QByteArray("\xFF\xFE\0\0", 4)))
        if (auto t = TextUnits::decode(bytes.mid(4), "UTF-32LE")) return {*t, "UTF-32LE", 4};
    if (bytes.startsWith(QByteArray("\0\0\xFE\xFF", 4)))
        if (auto t = TextUnits::decode(bytes.mid(4), "UTF-32BE")) return {*t, "UTF-32BE", 4};
    if (bytes.startsWith("\xFF\xFE"))
        if (auto t = TextUnits::decode(bytes.mid(2), "UTF-16LE")) return {*t, "UTF-16LE", 2};
    if (bytes.startsWith("\xFE\xFF"))
        if (auto t = TextUnits::decode(bytes.mid(2), "UTF-16BE")) return {*t, "UTF-16BE", 2};
    // UTF-16 first: plain ASCII in UTF-16 is also valid UTF-8, full of NULs.
    if (const char* utf16 = guessUtf16(bytes))
        if (auto t = TextUnits::decode(bytes, utf16)) return {*t, utf16, 0};
    if (auto t = strictUtf8(bytes)) return {*t, "UTF-8", 0};
    if (auto t = detected(bytes)) return {*t, {}, 0};
    return {QString::fromLatin1(bytes), "ISO-8859-1", 0};
}

QString readText(const QString& path) { return readDecodedText(path).text; }

bool isPlainText(const QString& path) {
    const QString type = PathText::typeExtensionOf(path);
    static const QStringList formatted = {QStringLiteral("docx"), QStringLiteral("doc"),  QStringLiteral("odt"),
                                          QStringLiteral("rtf"),  QStringLiteral("pptx"), QStringLiteral("xlsx"),
                                          QStringLiteral("html"), QStringLiteral("htm")};
    return !formatted.contains(type);
}

qint64 encodedSize(QStringView text, const QByteArray& codec) {
    if (codec == "UTF-16LE" || codec == "UTF-16BE") return 2 * qint64(text.size());
    if (codec == "ISO-8859-1") return qint64(text.size());
    qint64 utf8 = 0, scalars = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        ++scalars;
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            utf8 += 4;
            ++i;
        } else {
            utf8 += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
        }
    }
    return codec == "UTF-8" ? utf8 : 4 * scalars;
}

QString readTextFrom(const QString& path, qint64 offset, const QByteArray& codec, qint64 maxBytes, bool& atEnd) {
    ReadableFile readable(path);
    QFile file;
    openForText(readable, file, path);
    if (!file.seek(offset))
        throw ExtractError::unreadable(QStringLiteral("can't read %1: %2").arg(fileName(path), file.errorString()));
    const QByteArray bytes = readUpTo(file, path, maxBytes);
    atEnd = file.atEnd() || qint64(bytes.size()) < maxBytes;
    if (codec == "ISO-8859-1") return QString::fromLatin1(bytes);
    const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForName(codec.constData());
    if (!encoding) throw ExtractError::unreadable(QStringLiteral("can't read %1 as %2").arg(fileName(path), codec));
    // Stateful: a character cut by the end stays in the decoder, left out.
    QStringDecoder decoder(*encoding);
    return decoder.decode(bytes);
}

std::uint64_t textBytesRead() { return g_textBytesRead.load(); }

QString text(const QString& path) {
    const QString type = PathText::typeExtensionOf(path);
    static const QStringList rich = {QStringLiteral("docx"), QStringLiteral("doc"), QStringLiteral("odt"),
                                     QStringLiteral("rtf"), QStringLiteral("pptx"), QStringLiteral("xlsx")};
    QString out;
    if (rich.contains(type)) out = richText(path, type);
    else if (type == QLatin1String("html") || type == QLatin1String("htm")) out = plainText(readText(path));
    else out = readText(path);
    out.truncate(textBudget);
    return out;
}

QString richText(const QString& path, const QString& type) {
    if (type == QLatin1String("docx") || type == QLatin1String("odt") || type == QLatin1String("pptx") ||
        type == QLatin1String("xlsx"))
        return officeText(path, type);
    if (type == QLatin1String("doc")) {
        // antiword reads the file this process opened and checked.
        ReadableFile file(path);
        if (!file.isOpen())
            throw ExtractError::unreadable(QStringLiteral("can't open %1: %2").arg(fileName(path), file.error()));
        return antiwordText(path, file);
    }
    return rtfText(readBytes(path));
}

QString rtfPlainText(const QByteArray& rtf) { return rtfText(rtf); }

QString plainText(const QString& html) {
    using TextUnits::replaceAll;
    QString text = html;
    for (const char* pattern : {"(?is)<script\\b.*?</script\\s*>", "(?is)<style\\b.*?</style\\s*>", "(?s)<!--.*?-->",
                                "(?is)<head\\b.*?</head\\s*>"})
        text = replaceAll(text, QString::fromLatin1(pattern), QStringLiteral(" "));
    text = replaceAll(text, QStringLiteral("(?i)<(br|/p|/div|/li|/h[1-6]|/tr|/section|/article)\\b[^>]*>"),
                      QStringLiteral("\n"));
    text = replaceAll(text, QStringLiteral("<[^>]+>"), QStringLiteral(" "));
    static const std::pair<const char*, const char16_t*> entities[] = {
        {"&nbsp;", u" "}, {"&lt;", u"<"}, {"&gt;", u">"}, {"&quot;", u"\""}, {"&#39;", u"'"},
        {"&apos;", u"'"}, {"&mdash;", u"\u2014"}, {"&ndash;", u"\u2013"}, {"&hellip;", u"\u2026"},
        // Last, so an escaped entity ("&amp;lt;") stays an entity's text.
        {"&amp;", u"&"}};
    for (const auto& [name, character] : entities) text.replace(QLatin1String(name), QString::fromUtf16(character));
    text = decodeNumericEntities(text);
    text = replaceAll(text, QStringLiteral("[ \\t]+"), QStringLiteral(" "));
    text = replaceAll(text, QStringLiteral("\\s*\\n\\s*"), QStringLiteral("\n"));
    return TextUnits::trimmed(text);
}

QStringList chunks(const QString& input, int size, int overlap, int limit, std::vector<qsizetype>* starts) {
    QStringList result;
    if (starts) starts->clear();
    if (limit <= 0 || size < 1) return result;
    if (overlap < 0) overlap = 0;
    // Runs of spaces, tabs and no-break spaces become one space. A plain scan:
    // the pattern matches between almost every pair of words, and a regular
    // expression's match-and-copy per word would dominate the whole call.
    // The result is never longer than the input: it is written straight into
    // a buffer of the input's size, then cut to what was written.
    const auto blank = [](char16_t u) { return u == u' ' || u == u'\t' || u == 0x00A0; };
    QString text(input.size(), Qt::Uninitialized);
    const char16_t* const from = reinterpret_cast<const char16_t*>(input.constData());
    char16_t* const to = reinterpret_cast<char16_t*>(text.data());
    qsizetype written = 0;
    qsizetype nextCheck = 0;
    for (qsizetype i = 0; i < input.size();) {
        if (i >= nextCheck) {
            ReadCancellation::check();
            nextCheck = i + cancellationStride;
        }
        const char16_t c = from[i];
        if (blank(c)) {
            to[written++] = u' ';
            while (i < input.size() && blank(from[i])) ++i;
        } else {
            to[written++] = c;
            ++i;
        }
    }
    text.truncate(written);
    text = collapseBlankLines(text);
    text = TextUnits::trimmed(text);
    if (text.isEmpty()) return result;

    // The characters are walked once from chunk to chunk (only the overlap is
    // walked again), holding one chunk's offsets and white-space flags at a
    // time: linear time, memory bounded by the chunk size.
    // Below U+0300 every code unit is a character of its own but for a
    // carriage return before a line feed (as in TextUnits::boundaries): such
    // text, most text read, is walked without ICU's character rules.
    const qsizetype length = text.size();
    const bool simple = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x300; });
    std::unique_ptr<UBreakIterator, void (*)(UBreakIterator*)> breaks(nullptr, ubrk_close);
    if (!simple) {
        UErrorCode status = U_ZERO_ERROR;
        const auto* units = reinterpret_cast<const UChar*>(text.utf16());
        breaks.reset(ubrk_open(UBRK_CHARACTER, "", units, int32_t(text.size()), &status));
        if (U_FAILURE(status)) return result;
    }
    // The end of the character that starts at `at` (a boundary); `first`
    // when the walk starts again at `at`.
    const auto characterEnd = [&](qsizetype at, bool first) -> qsizetype {
        if (simple)
            return at + (text[at] == QLatin1Char('\r') && at + 1 < length && text[at + 1] == QLatin1Char('\n') ? 2 : 1);
        const int32_t next = first ? ubrk_following(breaks.get(), int32_t(at)) : ubrk_next(breaks.get());
        return next == UBRK_DONE ? length : next;
    };
    const auto whiteAt = [&](qsizetype at, qsizetype to) {
        const char16_t unit = text[at].unicode();
        // The ASCII White_Space scalars: tab to carriage return, and the space.
        if (unit < 0x80) return unit == u' ' || (unit >= u'\t' && unit <= u'\r');
        return TextUnits::isWhiteSpace(QStringView(text).mid(at, to - at));
    };
    // A chunk never holds more characters than the text has code units.
    const std::size_t window = std::size_t(std::min<qsizetype>(size, length));
    std::vector<qsizetype> offsets(window + 1);
    std::vector<char> white(window);

    qsizetype startOffset = 0;
    std::vector<qsizetype> normalStarts;
    while (result.size() < limit) {
        ReadCancellation::check();
        // Collect up to `size` characters from the start.
        offsets[0] = startOffset;
        int count = 0;
        for (qsizetype at = startOffset; count < size && at < length;) {
            const qsizetype to = characterEnd(at, count == 0);
            white[std::size_t(count)] = whiteAt(at, to);
            offsets[std::size_t(++count)] = to;
            at = to;
        }
        const bool reachesEnd = offsets[std::size_t(count)] == length;
        int end = count;
        if (!reachesEnd) {
            int p = count - 1;
            while (p >= 0 && !white[std::size_t(p)]) --p;
            if (p >= 0 && p > size / 2) end = p;
        }
        const QString piece = TextUnits::trimmed(text.mid(offsets[0], offsets[std::size_t(end)] - offsets[0]));
        if (!piece.isEmpty()) {
            result.push_back(piece);
            if (starts) normalStarts.push_back(offsets[0]);
        }
        if (reachesEnd && end == count) break;
        const int back = end - overlap;
        int next = end;
        if (back > 0) {
            next = back;
            while (next < end && !white[std::size_t(next)]) ++next;
        }
        startOffset = offsets[std::size_t(next)];
        if (starts && result.size() == limit) normalStarts.push_back(startOffset);
    }
    if (starts) *starts = inputOffsets(input, text, normalStarts);
    return result;
}

}  // namespace DocExtractor
