// The metadata inspector's readers: file attributes, provenance, picture
// properties, PDF facts, media stream facts and text statistics. Each reader
// fills only its own fields; provenance is applied last.
#include "extract/FileMetadataExtractor.h"

#include "Platform/Calendar.h"
#include "Platform/Error.h"
#include "Platform/FileNames.h"
#include "Platform/ReadableFile.h"
#include "Platform/TempFolder.h"
#include "extract/CarriedDate.h"
#include "extract/libraries/MediaStreamProbe.h"
#include "extract/libraries/PdfFacts.h"
#include "extract/libraries/PictureProperties.h"
#include "extract/TextUnits.h"
#include "tags/ProvenanceInspector.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringDecoder>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using MediaStreamProbe::code;

// Reads up to `size` bytes at the file's current offset, retrying on interruption; -1 on error.
ssize_t readSome(const ReadableFile& file, char* buffer, std::size_t size) {
    // Only a read broken off by a signal is repeated. Zero (end of file) and short reads go back
    // as they are, so a caller that wants everything has to loop.
    for (;;) {
        const ssize_t got = ::read(file.descriptor(), buffer, size);
        if (got >= 0 || errno != EINTR) return got;
    }
}

// What one statx call told about a path. When the call fails `readable` stays false and the size
// stays 0, so a size of 0 alone does not mean an empty file.
struct Attributes {
    bool readable = false;
    bool regular = false;
    std::int64_t size = 0;
    std::optional<double> created;
    std::optional<double> modified;
    std::optional<QString> permissions;
};

double seconds(const struct statx_timestamp& stamp) { return double(stamp.tv_sec) + double(stamp.tv_nsec) / 1e9; }

// With no flags passed, a symbolic link is followed: type, size and dates are those of its target,
// and a dangling link counts as not readable.
Attributes readAttributes(const QString& path) {
    Attributes attributes;
    struct statx status {};
    if (::statx(AT_FDCWD, FileNames::encode(path).constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &status) != 0)
        return attributes;
    attributes.readable = true;
    attributes.regular = S_ISREG(status.stx_mode);
    attributes.size = std::int64_t(status.stx_size);
    // The mask tells which fields the file system really supplied. Without this test a missing
    // birth time would show as the zero moment, 1970.
    if (status.stx_mask & STATX_BTIME) attributes.created = seconds(status.stx_btime);
    if (status.stx_mask & STATX_MTIME) attributes.modified = seconds(status.stx_mtime);
    // No call sets a file's birth time, so a fixture dated the one time of
    // pictures (TempFolder) would still show the moment it was made: while
    // pictures are taken a birth after the last change counts as that change.
    if (TempFolder::takingPictures() && attributes.created && attributes.modified &&
        *attributes.created > *attributes.modified)
        attributes.created = attributes.modified;
    // Keeps the permission bits with setuid, setgid and sticky and drops the file type, so mode
    // 0100644 becomes "644".
    if (status.stx_mask & STATX_MODE) attributes.permissions = QString::asprintf("%o", unsigned(status.stx_mode & 07777));
    return attributes;
}

std::optional<int> roundedHalfAway(double value) {
    // The bound lies under the largest 32-bit int, 2147483647, so the cast cannot overflow. 71.5
    // gives 72 and -71.5 gives -72; NaN, infinity and anything beyond the bound give nothing.
    if (!std::isfinite(value) || std::fabs(value) > 2.0e9) return std::nullopt;
    return int(std::lround(value));
}

// Seconds since 1970 of a valid moment.
std::optional<double> secondsOf(const QDateTime& moment) {
    if (!moment.isValid()) return std::nullopt;
    return double(moment.toMSecsSinceEpoch()) / 1000.0;
}

// An Exif date ("2024:05:01 14:30:00"), in the local time it was taken in.
std::optional<double> exifMoment(const QString& text) { return CarriedDate::fromExif(text, Calendar::current()); }

// The content readers below also give the file's own embedded creation date
// (Exif original date, PDF creation date, media creation time): Linux keeps
// no metadata index that records one, so the content is asked directly.
void readPicture(const QString& path, FileMetadataSnapshot& snapshot, std::optional<double>& created) {
    const std::optional<PictureProperties> properties = PicturePropertiesReader::read(path);
    if (!properties) return;
    snapshot.pixelWidth = properties->pixelWidth;
    snapshot.pixelHeight = properties->pixelHeight;
    snapshot.colorModel = properties->colorModel;
    snapshot.colorProfileName = properties->profileName;
    snapshot.hasAlpha = properties->hasAlpha;
    if (properties->dpiWidth) snapshot.dpi = roundedHalfAway(*properties->dpiWidth);
    if (const auto& exif = properties->exif) {
        snapshot.dateTaken = exif->dateTimeOriginal;
        // The snapshot has just taken the date as text; `created` takes the moment worked out from
        // that text, for extract to pass on at the end.
        if (exif->dateTimeOriginal) created = exifMoment(*exif->dateTimeOriginal);
        snapshot.iso = exif->isoSpeed;
        if (exif->focalLength) snapshot.focalLength = MetadataTexts::focalLengthText(*exif->focalLength);
        if (exif->fNumber) snapshot.fNumber = MetadataTexts::fNumberText(*exif->fNumber);
        if (exif->exposureTime) snapshot.exposureTime = MetadataTexts::exposureText(*exif->exposureTime);
        snapshot.lensModel = exif->lensModel;
    }
    if (const auto& tiff = properties->tiff) {
        snapshot.cameraMake = tiff->make;
        snapshot.cameraModel = tiff->model;
    }
    snapshot.aspectRatioString = MetadataTexts::aspectRatioText(snapshot.pixelWidth, snapshot.pixelHeight);
    snapshot.megapixelsString = MetadataTexts::megapixelsText(snapshot.pixelWidth, snapshot.pixelHeight);
}

void readPdf(const QString& path, FileMetadataSnapshot& snapshot, std::optional<double>& created) {
    const std::optional<PdfFacts> facts = PdfFactsReader::read(path);
    if (!facts) return;
    if (facts->created) created = secondsOf(*facts->created);
    snapshot.pageCount = facts->pageCount;
    snapshot.isEncrypted = facts->isEncrypted;
    snapshot.pdfTitle = facts->title;
    snapshot.pdfAuthor = facts->author;
    snapshot.pdfCreator = facts->creator;
}

void readDuration(const MediaStreamFacts& facts, FileMetadataSnapshot& snapshot) {
    // NaN and zero fail the comparison; infinity passes it and is stopped by the finite test.
    // Without a usable duration neither the number nor its text is set.
    if (facts.durationSeconds && *facts.durationSeconds > 0 && std::isfinite(*facts.durationSeconds)) {
        snapshot.durationSeconds = facts.durationSeconds;
        snapshot.formattedDuration = MetadataTexts::formatTimecode(*facts.durationSeconds);
    }
}

void readAudioFormat(const MediaStreamFacts::Audio& audio, FileMetadataSnapshot& snapshot) {
    if (!audio.subtype) return;
    snapshot.audioCodec = FileMetadataExtractor::fourCCToCodecName(*audio.subtype);
    snapshot.audioChannels = audio.channels;
    snapshot.audioSampleRate = audio.sampleRate;
}

void readAudio(const QString& path, FileMetadataSnapshot& snapshot, std::optional<double>& created) {
    const std::optional<MediaStreamFacts> facts = MediaStreamProbe::probe(path);
    if (!facts) return;
    if (facts->creationTime) created = CarriedDate::fromISO(*facts->creationTime);
    readDuration(*facts, snapshot);
    if (!facts->audio) return;
    // Stored before readAudioFormat runs, so the bit rate is kept even when there is no subtype
    // and that function returns at once.
    if (facts->audio->bitRate && *facts->audio->bitRate > 0) snapshot.audioBitrate = facts->audio->bitRate;
    readAudioFormat(*facts->audio, snapshot);
}

void readVideo(const QString& path, FileMetadataSnapshot& snapshot, std::optional<double>& created) {
    const std::optional<MediaStreamFacts> facts = MediaStreamProbe::probe(path);
    if (!facts) return;
    if (facts->creationTime) created = CarriedDate::fromISO(*facts->creationTime);
    readDuration(*facts, snapshot);
    if (const auto& video = facts->video) {
        snapshot.pixelWidth = video->width;
        snapshot.pixelHeight = video->height;
        if (video->frameRate && *video->frameRate > 0) snapshot.frameRate = video->frameRate;
        if (video->bitRate && *video->bitRate > 0) snapshot.videoBitrate = video->bitRate;
        if (video->subtype) snapshot.videoCodec = FileMetadataExtractor::fourCCToCodecName(*video->subtype);
    }
    // A video's sound track adds codec, channels and sample rate; the bit rate stored for a video
    // comes from its picture stream alone.
    if (facts->audio) readAudioFormat(*facts->audio, snapshot);
    snapshot.aspectRatioString = MetadataTexts::aspectRatioText(snapshot.pixelWidth, snapshot.pixelHeight);
}

void readText(const QString& path, FileMetadataSnapshot& snapshot) {
    FileMetadataExtractor::TextCounts counts = FileMetadataExtractor::countText(path, snapshot.fileSize);
    snapshot.lineCount = counts.lineCount;
    snapshot.characterCount = counts.characterCount;
    snapshot.encoding = counts.encoding;
}

// A file below the UTF-8 limit, read whole (at most that many bytes).
std::optional<FileMetadataExtractor::TextCounts> countUtf8(const QString& path) {
    const ReadableFile file(path);
    if (!file.isOpen()) return std::nullopt;
    QByteArray bytes;
    // The largest file meant for this path is one byte shorter than the buffer, so a full buffer
    // shows that the file has grown since its size was taken.
    bytes.resize(FileMetadataExtractor::utf8ReadLimit);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = readSome(file, bytes.data() + filled, std::size_t(bytes.size() - filled));
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        filled += got;
    }
    if (filled == bytes.size()) return std::nullopt;  // grew past the limit: count it as Latin 1
    bytes.truncate(filled);
    // Stateless makes a character cut off at the end of the bytes an error; otherwise the decoder
    // would hold it back for a next call and the check below would miss it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    FileMetadataExtractor::TextCounts counts;
    // A CR LF pair is one character that is not a line feed, so it does not split.
    int lines = 1;
    // Text "a\r\nb\nc" gives 2 lines, because only the second line feed counts. Empty text gives
    // 1, and a lone line feed at the end adds a line: "a\n" gives 2.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('\n') && (i == 0 || text[i - 1] != QLatin1Char('\r'))) ++lines;
    counts.lineCount = lines;
    counts.characterCount = int(TextUnits::count(text));
    counts.encoding = QStringLiteral("UTF-8");
    return counts;
}

// Latin 1 maps every byte to one character, so the counts come from the bytes
// while streaming: no whole-file read, constant memory for any size.
std::optional<FileMetadataExtractor::TextCounts> countLatin1(const QString& path) {
    const ReadableFile file(path);
    if (!file.isOpen()) return std::nullopt;
    constexpr std::size_t chunkSize = 1 << 20;
    std::unique_ptr<char[]> buffer(new char[chunkSize]);
    std::int64_t bytes = 0;
    std::int64_t pairs = 0;      // CR LF, one character
    std::int64_t lineFeeds = 0;  // lone LF
    // Kept across chunks, so a carriage return that ends one chunk still pairs with the line feed
    // that starts the next.
    char previous = 0;
    for (;;) {
        const ssize_t got = readSome(file, buffer.get(), chunkSize);
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        for (ssize_t i = 0; i < got; ++i) {
            const char c = buffer[i];
            if (c == '\n') {
                if (previous == '\r') ++pairs;
                else ++lineFeeds;
            }
            previous = c;
        }
        bytes += got;
        // Past the limit the reading stops and the result carries the encoding with no counts. It
        // is still a value, not nullopt, so countText does not go on to its answer for unreadable
        // files.
        if (bytes > FileMetadataExtractor::textCountLimit) {
            FileMetadataExtractor::TextCounts uncounted;
            uncounted.encoding = QStringLiteral("ISO-Latin-1");
            return uncounted;
        }
    }
    FileMetadataExtractor::TextCounts counts;
    // For "a\r\nb\nc" there are 6 bytes, one pair and one lone line feed: 2 lines and 5
    // characters. countUtf8 arrives at the same 2 lines.
    counts.lineCount = int(lineFeeds + 1);
    counts.characterCount = int(bytes - pairs);
    counts.encoding = QStringLiteral("ISO-Latin-1");
    return counts;
}

// Sends the file to the one reader for its kind. Only the picture, PDF, audio and video readers
// can set `created`; for text it stays as it came.
void readContents(const QString& path, FileKind kind, FileMetadataSnapshot& snapshot, std::optional<double>& created) {
    switch (kind) {
    case FileKind::screenshot:
    case FileKind::image: readPicture(path, snapshot, created); break;
    case FileKind::pdf: readPdf(path, snapshot, created); break;
    case FileKind::doc:
        // A document's kind does not say how to read it, so the extension decides. extract has
        // lower-cased it, which lets "PDF" match too.
        if (snapshot.fileExtension == QLatin1String("pdf")) readPdf(path, snapshot, created);
        else readText(path, snapshot);
        break;
    case FileKind::audio: readAudio(path, snapshot, created); break;
    case FileKind::video: readVideo(path, snapshot, created); break;
    case FileKind::code: readText(path, snapshot); break;
    }
}

} // namespace

namespace FileMetadataExtractor {

// UTF-8 goes first because it can fail, while Latin 1 accepts every byte and would hide the
// difference. A file at or above the UTF-8 limit goes straight to the streaming count, which needs
// no whole-file buffer.
TextCounts countText(const QString& path, std::int64_t fileSize) {
    if (fileSize < utf8ReadLimit)
        if (auto counts = countUtf8(path)) return *counts;
    if (auto counts = countLatin1(path)) return *counts;
    // Reached when the file could not be opened or read to its end: the counts keep their defaults
    // and only an encoding name is given.
    TextCounts unread;
    unread.encoding = QStringLiteral("UTF-8");
    return unread;
}

// Names the codes it knows and spells out the rest, so a codec missing from the table still gets a
// label made from its own four bytes.
QString fourCCToCodecName(std::uint32_t value) {
    switch (value) {
    case code('.', 'm', 'p', '3'): return QStringLiteral("MP3");
    case code('a', 'a', 'c', ' '):
    case code('m', 'p', '4', 'a'): return QStringLiteral("AAC");
    case code('a', 'l', 'a', 'c'): return QStringLiteral("Apple Lossless (ALAC)");
    case code('f', 'l', 'a', 'c'): return QStringLiteral("FLAC");
    case code('l', 'p', 'c', 'm'): return QStringLiteral("Linear PCM");
    case code('a', 'v', 'c', '1'): return QStringLiteral("H.264 (AVC)");
    case code('h', 'v', 'c', '1'):
    case code('h', 'e', 'v', '1'): return QStringLiteral("HEVC (H.265)");
    case code('m', 'p', '4', 'v'): return QStringLiteral("MPEG-4");
    case code('a', 'p', 'c', 'o'): return QStringLiteral("Apple ProRes 422 Proxy");
    case code('a', 'p', 'c', 's'): return QStringLiteral("Apple ProRes 422 LT");
    case code('a', 'p', 'c', 'n'): return QStringLiteral("Apple ProRes 422");
    case code('a', 'p', 'c', 'h'): return QStringLiteral("Apple ProRes 422 HQ");
    case code('a', 'p', '4', 'h'): return QStringLiteral("Apple ProRes 4444");
    case code('a', 'p', '4', 'x'): return QStringLiteral("Apple ProRes 4444 XQ");
    default: break;
    }
    // Takes the code apart from the highest byte down: 0x6F707573 gives the bytes of "opus" and,
    // after upper-casing, the name "OPUS".
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    QString name = QString::fromUtf8(bytes, 4);
    qsizetype begin = 0;
    qsizetype end = name.size();
    // Short codes are padded to four bytes, so blanks are cut from both ends: "wav " becomes
    // "WAV", and a code of four spaces ends as "Unknown".
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(name[begin])) ++begin;
    while (end > begin && blank(name[end - 1])) --end;
    name = name.mid(begin, end - begin).toUpper();
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

// Fills the snapshot in a fixed order: the extension and size have to be in place before the
// content reader runs, because readContents and readText use them. Failed attributes do not stop
// it.
FileMetadataSnapshot extract(const QString& path, FileKind kind) {
    FileMetadataSnapshot snapshot;
    const QFileInfo info(path);
    snapshot.url = path;
    snapshot.fileName = info.fileName();
    // A dot in first place starts a hidden name, not an extension: ".profile" has none, "a.tar.GZ"
    // has "gz", and "name." has an empty one.
    const qsizetype dot = snapshot.fileName.lastIndexOf(QLatin1Char('.'));
    snapshot.fileExtension = dot > 0 ? snapshot.fileName.mid(dot + 1).toLower() : QString();
    snapshot.kind = kind;

    const Attributes attributes = readAttributes(path);
    snapshot.fileSize = attributes.size;
    snapshot.creationDate = attributes.created;
    snapshot.modificationDate = attributes.modified;
    snapshot.posixPermissions = attributes.permissions;

    // No system metadata index here: where-froms come from provenance alone,
    // and the content creation date is the one the content itself records.
    const ProvenanceData provenance = ProvenanceInspector::inspect(path);
    std::optional<QStringList> whereFroms;
    if (!provenance.whereFroms.isEmpty()) whereFroms = provenance.whereFroms;
    std::optional<QStringList> domains;
    if (!provenance.domains.isEmpty()) domains = provenance.domains;
    const std::optional<QString> downloadApp = provenance.agentAppName;

    snapshot.formattedSize = MetadataTexts::formattedSize(snapshot.fileSize);
    snapshot.exactBytesString = MetadataTexts::exactBytes(snapshot.fileSize);

    // A FIFO, socket or device would block or never end under a content
    // reader; such paths get their attributes only.
    const bool readContent = !attributes.readable || attributes.regular;
    // Kept apart from `creationDate`, which holds the file system's birth time. It stays empty
    // unless a reader finds a date inside the file.
    std::optional<double> contentCreated;
    if (readContent) readContents(path, kind, snapshot, contentCreated);
    return snapshot.withQuarantine(whereFroms, domains, downloadApp, contentCreated);
}

// Streams the file through OpenSSL and returns 64 lower-case hex digits. A failure to open or read
// throws, so the digest of a half-read file is never returned. An empty file gives the digest of
// no bytes.
QString computeSHA256(const QString& path) {
    // Hashing a FIFO or device would wait or run forever.
    const ReadableFile file(path);
    if (file.notRegular()) throw TallowmereError(QStringLiteral("cannot hash %1: not a regular file").arg(path));
    if (!file.isOpen()) throw TallowmereError(QStringLiteral("cannot open %1: %2").arg(path, file.error()));
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        throw TallowmereError(QStringLiteral("cannot start SHA-256"));
    // Large reads in order, each next piece asked of the disk before the
    // piece in hand is hashed, so reading and hashing overlap. The buffer is
    // the thread's own and kept: scans hash thousands of files per thread.
    constexpr std::size_t chunkSize = std::size_t(4) << 20;
    // One 4 MiB buffer stays with each thread that has hashed a file, until the thread ends. Old
    // contents never reach a digest, as only the bytes just read are hashed.
    thread_local std::unique_ptr<char[]> buffer;
    if (!buffer) buffer.reset(new char[chunkSize]);
    const bool large = file.size() > qint64(chunkSize);
    if (large) {
        file.adviseSequential();
        // The first chunk is asked for here because the loop asks only for the chunk after the one
        // it reads: at offset 0 it prefetches the range from 4 to 8 MiB.
        file.prefetch(0, qint64(chunkSize));
    }
    qint64 offset = 0;
    for (;;) {
        if (large) file.prefetch(offset + qint64(chunkSize), qint64(chunkSize));
        const ssize_t got = readSome(file, buffer.get(), chunkSize);
        if (got < 0)
            throw TallowmereError(QStringLiteral("cannot read %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        if (got == 0) break;
        offset += got;
        EVP_DigestUpdate(context.get(), buffer.get(), std::size_t(got));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context.get(), digest, &length);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex());
}

} // namespace FileMetadataExtractor
