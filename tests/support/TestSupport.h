// Small helpers shared by the tests: a private temporary folder per test and
// writing fixture files from a few lines.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// The tests' private temporary folder (TempFolder) is the one the picture
// programs share.
#include "Platform/TempFolder.h"

// Path of the furrow program built with the tests.
QString furrowPath();

class QImage;
// How many distinct colours a picture holds (every second pixel of every
// second row), counting no further than `enough`: tells a drawn picture from
// a blank one.
int distinctColours(const QImage& image, int enough);

// Writes the Exif of a photograph to the picture at `path` (a JPEG): maker
// "Acme", model "Shooter 9", lens "Wide 4mm", 4.25 mm, f/1.8, 1/250 s,
// ISO 400, 300 dpi, taken "2023:07:14 18:02:55". Throws what exiv2 throws.
void writeCameraExif(const QString& path);

// A mono 16-bit PCM WAV file of a sine tone at `hertz`, `seconds` long;
// false when it cannot be written.
bool writeToneWav(const QString& path, double hertz, double seconds);

#include <ostream>
#include <optional>

// Readable QString values in GoogleTest failure messages.
void PrintTo(const QString& value, std::ostream* out);
void PrintTo(const std::optional<QString>& value, std::ostream* out);
