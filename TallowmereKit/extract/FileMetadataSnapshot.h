// Everything the application shows about one file on disk, with its display
// texts made once when the snapshot is built. Made only by
// FileMetadataInspector::extract (off the main thread); the inspectors and
// drawers hold it and read its fields and texts directly. A plain value: safe
// to copy between threads. Absent means "does not apply or cannot be read".
#pragma once

#include "index/Model.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

struct FileMetadataSnapshot {
    QString url;  // absolute path of the file
    QString fileName;
    QString fileExtension;  // lower-cased, empty when none
    FileKind kind = FileKind::doc;
    std::int64_t fileSize = 0;
    QString formattedSize;
    QString exactBytesString;
    std::optional<double> creationDate;  // seconds since 1970
    std::optional<double> modificationDate;
    std::optional<double> contentCreationDate;
    std::optional<QStringList> whereFroms;
    std::optional<QStringList> provenanceDomains;
    std::optional<QString> downloadApp;
    std::optional<QString> posixPermissions;
    std::optional<int> pixelWidth;
    std::optional<int> pixelHeight;
    std::optional<QString> aspectRatioString;
    std::optional<QString> megapixelsString;
    std::optional<QString> colorModel;
    std::optional<QString> colorProfileName;
    std::optional<bool> hasAlpha;
    std::optional<int> dpi;
    std::optional<QString> cameraMake;
    std::optional<QString> cameraModel;
    std::optional<QString> lensModel;
    std::optional<QString> focalLength;
    std::optional<QString> fNumber;
    std::optional<int> iso;
    std::optional<QString> exposureTime;
    std::optional<QString> dateTaken;
    std::optional<double> durationSeconds;
    std::optional<QString> formattedDuration;
    std::optional<QString> videoCodec;
    std::optional<double> frameRate;
    std::optional<std::int64_t> videoBitrate;
    std::optional<QString> audioCodec;
    std::optional<int> audioChannels;
    std::optional<double> audioSampleRate;
    std::optional<std::int64_t> audioBitrate;
    std::optional<int> pageCount;
    std::optional<QString> pdfTitle;
    std::optional<QString> pdfAuthor;
    std::optional<QString> pdfCreator;
    std::optional<bool> isEncrypted;
    std::optional<int> lineCount;
    std::optional<int> characterCount;
    std::optional<QString> encoding;  // "UTF-8" or "ISO-Latin-1"

    // One-line technical summary, parts joined by " · ".
    QString specsSummary() const;
    // The colour model, else the profile name; absent when both are empty.
    std::optional<QString> colorSpace() const;
    // A copy with the provenance fields replaced where an argument is given.
    FileMetadataSnapshot withQuarantine(std::optional<QStringList> whereFroms,
                                        std::optional<QStringList> provenanceDomains,
                                        std::optional<QString> downloadApp,
                                        std::optional<double> contentCreationDate) const;

    bool operator==(const FileMetadataSnapshot&) const = default;
};

// The text helpers that make the snapshot's display texts.
namespace MetadataTexts {
// "16:9", "4:3", or "1.78:1" when the reduced form exceeds 32; absent unless
// both sides are present and positive.
std::optional<QString> aspectRatioText(std::optional<int> width, std::optional<int> height);
std::int64_t gcd(std::int64_t a, std::int64_t b);
// "0:59", "1:02:05", "100:00:00".
QString formatTimecode(double seconds);
// "12.2 MP"; absent unless both sides are at least 1.
std::optional<QString> megapixelsText(std::optional<int> width, std::optional<int> height);
// "1/250s" below one second, else "2.5s".
QString exposureText(double seconds);
QString focalLengthText(double millimetres);
QString fNumberText(double fNumber);
// Short size in decimal units ("1.2 MB", "Zero KB").
QString formattedSize(std::int64_t bytes);
// "1,234,567 bytes".
QString exactBytes(std::int64_t bytes);
} // namespace MetadataTexts
