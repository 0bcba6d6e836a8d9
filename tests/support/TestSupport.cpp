#include "TestSupport.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <cmath>
#include <stdexcept>

QString furrowPath() { return QStringLiteral(FURROW_PATH); }

void PrintTo(const QString& value, std::ostream* out) { *out << '"' << value.toStdString() << '"'; }

void PrintTo(const std::optional<QString>& value, std::ostream* out) {
    if (value) PrintTo(*value, out);
    else *out << "nullopt";
}

int distinctColours(const QImage& image, int enough) {
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            seen.insert(image.pixel(x, y));
            if (int(seen.size()) >= enough) return enough;
        }
    return int(seen.size());
}

bool writeToneWav(const QString& path, double hertz, double seconds) {
    const int rate = 8'000;
    const int samples = int(rate * seconds);
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (int n = 0; n < samples; ++n) out << qint16(9'000 * std::sin(2 * 3.14159265 * hertz * n / rate));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}
