#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <stdexcept>

TempFolder::TempFolder() : m_dir(QDir::tempPath() + QStringLiteral("/tallowmere-test-XXXXXX")) {
    if (!m_dir.isValid()) throw std::runtime_error("cannot create a temporary folder");
    // Canonical, so tests compare against the same form the code stores.
    m_path = QFileInfo(m_dir.path()).canonicalFilePath();
}

QString TempFolder::file(const QString& relative) const { return m_path + QLatin1Char('/') + relative; }

QString TempFolder::write(const QString& relative, const QByteArray& contents) const {
    const QString path = file(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(contents) != contents.size())
        throw std::runtime_error("cannot write fixture " + path.toStdString());
    return path;
}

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
