/*
 * Reads and stamps files, measures vectors and pictures, and writes fixtures for the tests. The
 * helpers keep no state between calls. A file that cannot be read comes back as an empty or zero
 * value instead of an error, so a test sees it as a failed comparison.
 */
#include "TestSupport.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <cmath>
#include <stdexcept>
#include <fcntl.h>
#include <sys/stat.h>

QString furrowPath() { return QStringLiteral(FURROW_PATH); }

void PrintTo(const QString& value, std::ostream* out) { *out << '"' << value.toStdString() << '"'; }

void PrintTo(const std::optional<QString>& value, std::ostream* out) {
    if (value) PrintTo(*value, out);
    else *out << "nullopt";
}

QByteArray fileContents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

double modifiedTime(const QString& path) {
    // Zeroed first, so a failed stat leaves the time at 0.
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return double(status.st_mtim.tv_sec) + double(status.st_mtim.tv_nsec) / 1e9;
}

void setModifiedTime(const QString& path, double when) {
    // Access time comes first, then modification time: 10.25 gives 10 s, and 10 s with 250,000,000
    // ns.
    const struct timespec times[2] = {{qint64(when), 0},
                                      {qint64(std::floor(when)), long((when - std::floor(when)) * 1e9)}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

double dotProduct(const std::vector<float>& a, const std::vector<float>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) sum += double(a[i]) * b[i];
    return sum;
}

int distinctColours(const QImage& image, int enough) {
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            seen.insert(image.pixel(x, y));
            // Stops as soon as the answer can no longer change, which spares most of a large
            // picture.
            if (int(seen.size()) >= enough) return enough;
        }
    return int(seen.size());
}

void keepShot(const QImage& shot, const QString& name) {
    const QString outDir = qEnvironmentVariable("TALLOWMERE_SHOTS");
    if (outDir.isEmpty()) return;
    QDir().mkpath(outDir);
    shot.save(outDir + QLatin1Char('/') + name);
}

bool writeToneWav(const QString& path, double hertz, double seconds) {
    const int rate = 8'000;
    const int samples = int(rate * seconds);
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // WAV fields are little-endian, while QDataStream writes big-endian by default.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // Counts what follows these first 8 bytes: 36 of header and 2 per sample. One second has 8,000
    // samples, which gives 16,036.
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    // The 16-byte format chunk: PCM, one channel, the rate, bytes per second, 2 bytes per frame,
    // 16 bits.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (int n = 0; n < samples; ++n) out << qint16(9'000 * std::sin(2 * 3.14159265 * hertz * n / rate));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}
