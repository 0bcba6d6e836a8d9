// Small helpers shared by the tests: a private temporary folder per test and
// writing fixture files from a few lines.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempFolder {
public:
    TempFolder();
    const QString& path() const { return m_path; }
    // Absolute path of `relative` inside the folder.
    QString file(const QString& relative) const;
    // Writes `contents` to `relative` (creating parent folders); returns its path.
    QString write(const QString& relative, const QByteArray& contents) const;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// Path of the furrow program built with the tests.
QString furrowPath();

class QImage;
// How many distinct colours a picture holds (every second pixel of every
// second row), counting no further than `enough`: tells a drawn picture from
// a blank one.
int distinctColours(const QImage& image, int enough);

// A mono 16-bit PCM WAV file of a sine tone at `hertz`, `seconds` long;
// false when it cannot be written.
bool writeToneWav(const QString& path, double hertz, double seconds);

#include <ostream>
#include <optional>

// Readable QString values in GoogleTest failure messages.
void PrintTo(const QString& value, std::ostream* out);
void PrintTo(const std::optional<QString>& value, std::ostream* out);
