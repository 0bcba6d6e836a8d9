// Small helpers shared by the tests: a private temporary folder per test,
// writing fixture files from a few lines, keeping screenshots.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <vector>

// The tests' private temporary folder (TempFolder) is the one the picture
// programs share.
#include "Platform/TempFolder.h"

// Ages in the fixtures of download and screenshot scans are counted in days
// back from a fixed present (15 January 2027), in seconds since the epoch.
inline constexpr double daySeconds = 86'400;
inline constexpr double fixedPresent = 1'800'000'000;

// The bytes of the file at `path`; empty when it cannot be read.
QByteArray fileContents(const QString& path);

// The modification time of the file at `path`, in seconds since the epoch
// to the nanosecond (0 when it cannot be read).
double modifiedTime(const QString& path);

// Sets the modification time of the file at `path` to `when` (seconds since
// the epoch, to the nanosecond; not before 1970) and its access time to the
// whole second of it.
void setModifiedTime(const QString& path, double when);

// Path of the furrow program built with the tests.
QString furrowPath();

// The dot product of two vectors over the length they share, summed in
// double precision: the cosine of two unit vectors.
double dotProduct(const std::vector<float>& a, const std::vector<float>& b);

class QImage;
// How many distinct colours a picture holds (every second pixel of every
// second row), counting no further than `enough`: tells a drawn picture from
// a blank one.
int distinctColours(const QImage& image, int enough);

// Writes the Exif of a photograph to the picture at `path` (a JPEG): maker
// "Acme", model "Shooter 9", lens "Wide 4mm", 4.25 mm, f/1.8, 1/250 s,
// ISO 400, 300 dpi, taken "2023:07:14 18:02:55". Throws what exiv2 throws.
void writeCameraExif(const QString& path);

// Saves `shot` as `name` in the folder TALLOWMERE_SHOTS names (made when
// missing); nothing without it, so a plain test run writes no pictures.
void keepShot(const QImage& shot, const QString& name);

// A mono 16-bit PCM WAV file of a sine tone at `hertz`, `seconds` long;
// false when it cannot be written.
bool writeToneWav(const QString& path, double hertz, double seconds);

#include <ostream>
#include <optional>

// Readable QString values in GoogleTest failure messages.
void PrintTo(const QString& value, std::ostream* out);
void PrintTo(const std::optional<QString>& value, std::ostream* out);
