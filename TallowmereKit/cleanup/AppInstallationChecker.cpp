/*
 * Guesses from the name of an installer or archive which application it holds, finds out whether
 * that application is installed, and peeks into ZIP archives without unpacking them.
 * checkInstallation() reduces the file name to a candidate name and version, then searches the
 * catalog it was given or, without one, the desktop entries in the application folders. Both
 * routes return the installer's version beside the installed one, in a form compareVersions() can
 * take. The ZIP peek reads the archive's directory through a callback, so files and data in memory
 * share one parser.
 */
#include "cleanup/AppInstallationChecker.h"

#include "Platform/DesktopEntry.h"
#include "Platform/FileAttributes.h"
#include "Platform/PackageVersions.h"
#include "Platform/PathText.h"
#include "Platform/ReadableFile.h"
#include "search/QueryRegex.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <unistd.h>

#include <cerrno>
#include <functional>

namespace {

// `characters` is a set, not a prefix: "-v1.2_" trimmed of "vV-_ " gives "1.2". Text made up of
// these characters alone becomes empty.
QString trimmedOf(const QString& text, const QString& characters)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && characters.contains(text[begin]))
        ++begin;
    while (end > begin && characters.contains(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// Letters and digits are not boundaries, so "Code2" does not count as a longer form of "Code".
bool isBoundary(QChar c)
{
    return c.isSpace() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.') ||
           c == QLatin1Char('(');
}

// Works in both directions: "Visual Studio" and "Visual Studio Code" match because a space follows
// the shorter name. Names under three characters are refused, as they would match too much. Equal
// lengths are left to exactMatch(), which also keeps the index of the character after the prefix
// in range.
bool prefixAtWordBoundary(const QString& first, const QString& second)
{
    const QString a = first.toLower(), b = second.toLower();
    const QString& shorter = a.size() <= b.size() ? a : b;
    const QString& longer = a.size() <= b.size() ? b : a;
    if (shorter.size() < 3 || shorter.size() >= longer.size() || !longer.startsWith(shorter))
        return false;
    return isBoundary(longer[shorter.size()]);
}

bool exactMatch(const QString& first, const QString& second)
{
    return first.compare(second, Qt::CaseInsensitive) == 0;
}

// Reads little-endian, as ZIP stores its numbers: the bytes 34 12 (hexadecimal) give 0x1234. The
// detour through uint8_t stops bytes from 0x80 up from being sign-extended. The caller must make
// sure that both bytes exist.
std::uint16_t u16(const QByteArray& bytes, qsizetype at)
{
    return std::uint16_t(std::uint8_t(bytes[at])) | std::uint16_t(std::uint8_t(bytes[at + 1])) << 8;
}

std::uint32_t u32(const QByteArray& bytes, qsizetype at)
{
    return std::uint32_t(u16(bytes, at)) | std::uint32_t(u16(bytes, at + 2)) << 16;
}

constexpr qint64 endRecordSize = 22;
// 22 fixed bytes plus 65535, the most a 16-bit comment length can state, make 65557.
constexpr qint64 maxTail = 65557;  // the end record and the longest comment
// Caps the memory used at 512 KiB; headers beyond it add neither names nor sizes to the result.
constexpr qint64 maxDirectory = 524288;
// The fixed part of a directory header; name, extra field and comment follow it.
constexpr qsizetype headerSize = 46;

// The peek over any random-access source: `readAt(offset, length)` gives
// exactly that many bytes, or none on failure.
std::optional<ArchivePeekResult> peek(qint64 size, int maxEntries,
                                      const std::function<std::optional<QByteArray>(qint64, qint64)>& readAt)
{
    // An archive without entries is the end record alone, 22 bytes, and gives no result.
    if (size < endRecordSize + 1)
        return std::nullopt;
    const qint64 tailLength = std::min(size, maxTail);
    const auto tail = readAt(size - tailLength, tailLength);
    if (!tail)
        return std::nullopt;
    qsizetype end = -1;
    // The end record sits behind everything else except its own comment, so the search runs
    // backwards. Starting 22 bytes before the end guarantees that the fields read below lie inside
    // the tail.
    for (qsizetype at = tail->size() - endRecordSize; at >= 0; --at) {
        if (tail->at(at) == 0x50 && tail->at(at + 1) == 0x4B && tail->at(at + 2) == 0x05 && tail->at(at + 3) == 0x06) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return std::nullopt;
    const int recordCount = u16(*tail, end + 10);
    const qint64 directorySize = u32(*tail, end + 12);
    const qint64 directoryOffset = u32(*tail, end + 16);
    if (directoryOffset >= size)
        return std::nullopt;
    // A directory said to run past the end of the file is read to the end.
    const qint64 wanted = std::min({directorySize, maxDirectory, size - directoryOffset});
    const auto directory = readAt(directoryOffset, wanted);
    if (!directory)
        return std::nullopt;

    ArchivePeekResult result;
    qsizetype position = 0;
    // Each round moves on by at least 46 bytes, so the loop ends whatever lengths the headers
    // state. A header cut off by the size cap is not read.
    while (position + headerSize <= directory->size()) {
        const auto& d = *directory;
        if (!(d[position] == 0x50 && d[position + 1] == 0x4B && d[position + 2] == 0x01 && d[position + 3] == 0x02))
            break;
        // Adds the sizes the archive states, without measuring them, and does so even for entries
        // whose names are not listed.
        result.totalUncompressedSize += u32(d, position + 24);
        const qsizetype nameLength = u16(d, position + 28);
        const qsizetype extraLength = u16(d, position + 30);
        const qsizetype commentLength = u16(d, position + 32);
        if (position + headerSize + nameLength <= d.size()) {
            const QByteArray raw = d.mid(position + headerSize, nameLength);
            // Stateless decoding treats a sequence cut off at the end as an error. Names that are
            // not valid UTF-8, as some archivers write them, are left out of the list.
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString name = decoder.decode(raw);
            if (!decoder.hasError() && !name.endsWith(QLatin1Char('/')) && result.topFileNames.size() < maxEntries)
                result.topFileNames << name.section(QLatin1Char('/'), -1);
        }
        // A 9-byte name, 28 extra bytes and no comment put the next header 46 + 9 + 28 = 83 bytes
        // further on.
        position += headerSize + nameLength + extraLength + commentLength;
    }
    // The end record's count also covers folders and entries beyond the size cap. Taking the
    // larger number keeps the total from falling below the names listed.
    result.totalFiles = std::max<int>(recordCount, int(result.topFileNames.size()));
    return result;
}

} // namespace

AppInstallationChecker::AppInstallationChecker() : AppInstallationChecker(DesktopEntry::applicationFolders()) {}

AppInstallationChecker::AppInstallationChecker(QStringList standardAppDirectories)
    : m_standardAppDirectories(std::move(standardAppDirectories))
{
}

AppInstallationChecker& AppInstallationChecker::shared()
{
    static AppInstallationChecker checker;
    return checker;
}

// The stem "my_tool-v1.4.2-arm64" gives the version "1.4.2-arm64" and the name "My tool".
AppInstallationChecker::Candidate AppInstallationChecker::candidateAppName(const QString& fileName)
{
    // Needs at least two groups of digits joined by a dot, so the 7 in "Tool-7" stays part of the
    // name.
    static const QueryRegex versionPattern(QStringLiteral("(?i)(?:[-_ ]|^)v?(\\d+(\\.\\d+)+([-_a-z0-9]+)?)"));
    // A separator has to come before the word, which keeps "Macro" or a leading "Intel" whole.
    static const QueryRegex platformWords(QStringLiteral(
        "(?i)[-_.]\\b(mac|darwin|osx|apple|intel|arm64|x86_64|universal|aarch64|silicon|m1|m2|m3|m4)\\b"));
    static const QueryRegex installerWords(
        QStringLiteral("(?i)[-_.]\\b(installer|setup|install|preview|beta|rc\\d+|stable|nightly)\\b"));
    static const QueryRegex containerWords(QStringLiteral("(?i)[-_.]\\b(dmg|pkg|zip|app)\\b"));

    const QString fallback = PathText::stemOf(fileName);
    QString working = fallback;
    std::optional<QString> version;
    // Taken out before the word lists run, so a suffix attached to the version, such as "-beta",
    // stays with it.
    if (const auto match = versionPattern.find(working)) {
        version = trimmedOf(match->text(working), QStringLiteral("vV-_ "));
        working.remove(match->start, match->length());
    }
    for (const QueryRegex* words : {&platformWords, &installerWords, &containerWords})
        if (words->isValid())
            working = words->replaceAll(working, QString());
    working.replace(QLatin1Char('_'), QLatin1Char(' '));
    working.replace(QLatin1Char('-'), QLatin1Char(' '));
    working = working.trimmed();
    if (working.size() >= 2 && working[0].isLower())
        working[0] = working[0].toUpper();
    // A stem that is nothing but a version, such as "1.2.3", would leave no name, so the stem
    // itself is used.
    return {working.isEmpty() ? fallback : working, version};
}

bool AppInstallationChecker::namesMatch(const QString& candidate, const QString& application)
{
    return exactMatch(candidate, application) || prefixAtWordBoundary(candidate, application);
}

AppInstallationStatus AppInstallationChecker::checkInstallation(
    const QString& path, const std::optional<QList<ApplicationCatalog::AppEntry>>& installedApps) const
{
    const auto [name, version] = candidateAppName(QFileInfo(path).fileName());
    // Happens for a path that ends in a slash, which has no file name.
    if (name.isEmpty())
        return {false, std::nullopt, std::nullopt, std::nullopt, version};
    // A catalog that was passed but is empty still counts: the answer is then "not installed",
    // without a look at the folders.
    if (installedApps)
        return matchInCatalog(name, version, *installedApps);

    // Desktop entries are named by their desktop-file ID, mostly in lower case.
    for (const auto& folder : m_standardAppDirectories) {
        for (const auto& id : {name, name.toLower()}) {
            const QString entry = folder + QLatin1Char('/') + id + QStringLiteral(".desktop");
            if (QFileInfo(entry).isFile())
                return {true, name, entry, readAppVersion(entry), version};
        }
    }
    // The slower pass, which reads the entries themselves, runs once the direct lookup has failed
    // in all folders. Earlier folders win; within one folder the order is whatever the file system
    // gives.
    for (const auto& folder : m_standardAppDirectories) {
        const auto entries = QDir(folder).entryInfoList(QDir::Files, QDir::NoSort);
        for (const QFileInfo& info : entries) {
            if (info.suffix().toLower() != QLatin1String("desktop"))
                continue;
            // The file's base name stands in when the entry cannot be read or states no Name.
            QString appName = info.completeBaseName();
            if (const auto keys = DesktopEntry::read(info.absoluteFilePath()))
                if (const auto shown = keys->value(QStringLiteral("Name")); !shown.isEmpty())
                    appName = shown;
            if (namesMatch(name, appName))
                return {true, appName, info.absoluteFilePath(), readAppVersion(info.absoluteFilePath()), version};
        }
    }
    return {false, name, std::nullopt, std::nullopt, version};
}

AppInstallationStatus AppInstallationChecker::matchInCatalog(const QString& candidateName,
                                                             const std::optional<QString>& installerVersion,
                                                             const QList<ApplicationCatalog::AppEntry>& installedApps) const
{
    const auto found = [&](const ApplicationCatalog::AppEntry& app) {
        // The package database is asked only when the catalog states no version.
        auto installed = app.version;
        if (!installed)
            installed = PackageVersions::shared().versionOwning(app.url);
        return AppInstallationStatus{true, app.name, app.url, installed, installerVersion};
    };
    // Exact names get a pass of their own, so the candidate "Code" finds "Code" even when "Code
    // Insiders" comes earlier in the list.
    for (const auto& app : installedApps)
        if (exactMatch(candidateName, app.name))
            return found(app);
    for (const auto& app : installedApps)
        if (prefixAtWordBoundary(candidateName, app.name))
            return found(app);
    return {false, candidateName, std::nullopt, std::nullopt, installerVersion};
}

std::optional<QString> AppInstallationChecker::readAppVersion(const QString& entryPath)
{
    if (const auto keys = DesktopEntry::read(entryPath)) {
        const QString stated = keys->value(QStringLiteral("X-AppVersion"));
        if (!stated.isEmpty())
            return stated;
    }
    return PackageVersions::shared().versionOwning(entryPath);
}

// Compares runs of digits as numbers, so "1.10" is newer than "1.9". Missing parts count as 0,
// which makes "2" equal to "2.0". Letters merely separate numbers: "1.2-beta" equals "1.2".
int AppInstallationChecker::compareVersions(const QString& first, const QString& second)
{
    const auto numbers = [](const QString& text) {
        std::vector<qint64> values;
        qsizetype i = 0;
        while (i < text.size()) {
            if (!text[i].isDigit()) {
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < text.size() && text[end].isDigit())
                ++end;
            bool ok = false;
            // Numerals other than 0 to 9, or a run too long for a number, are dropped.
            const auto value = text.mid(i, end - i).toLongLong(&ok);
            if (ok)
                values.push_back(value);
            i = end;
        }
        return values;
    };
    const auto a = numbers(first), b = numbers(second);
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const auto x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// Reads the attribute in which some browsers and download tools note a file's address. An absent
// and an empty value both give none.
std::optional<QString> AppInstallationChecker::fetchDownloadSource(const QString& path)
{
    const auto origin = FileAttributes::read(path, "user.xdg.origin.url");
    if (!origin || origin->isEmpty())
        return std::nullopt;
    return QString::fromUtf8(*origin);
}

std::optional<ArchivePeekResult> AppInstallationChecker::peekZipArchive(const QString& path, int maxEntries)
{
    if (QFileInfo(path).suffix().toLower() != QLatin1String("zip"))
        return std::nullopt;
    ReadableFile file(path);
    if (!file.isOpen())
        return std::nullopt;
    const int descriptor = file.descriptor();
    // The descriptor belongs to `file`, which outlives this call. pread() may return fewer bytes
    // than asked for, so the loop goes on until the exact length the parser relies on is there.
    return peek(file.size(), maxEntries, [descriptor](qint64 offset, qint64 length) -> std::optional<QByteArray> {
        QByteArray bytes(length, Qt::Uninitialized);
        qint64 done = 0;
        while (done < length) {
            const auto got = ::pread(descriptor, bytes.data() + done, std::size_t(length - done), offset + done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return std::nullopt;  // an error, or the file shrank under us
            done += got;
        }
        return bytes;
    });
}

std::optional<ArchivePeekResult> AppInstallationChecker::peekZipData(const QByteArray& archive, int maxEntries)
{
    return peek(archive.size(), maxEntries, [&archive](qint64 offset, qint64 length) -> std::optional<QByteArray> {
        // mid() would quietly return a shorter piece at the end of the data, so the range is
        // checked first to keep the promise of exactly `length` bytes or none.
        if (offset < 0 || length < 0 || offset + length > archive.size())
            return std::nullopt;
        return archive.mid(offset, length);
    });
}
