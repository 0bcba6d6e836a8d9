// The bounded picture read keeps every PNG's colours at a small size, and
// opens nothing but a regular file.
#include "extract/libraries/FittedPicture.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A PNG written byte by byte, so each colour type and bit depth is exactly
// the one under test (an encoder would choose its own).
QByteArray chunk(const char* type, const QByteArray& data) {
    // The checksum covers the type and the data but not the length, so these two are joined first.
    // The type must be exactly four characters.
    QByteArray body = QByteArray(type, 4) + data;
    quint32 crc = 0xffffffffu;
    for (const char byte : body) {
        // The cast matters where char is signed: without it, a byte above 127 would be
        // sign-extended and disturb the upper bits of the checksum.
        crc ^= quint8(byte);
        // The bracket is all ones when the lowest bit is set and zero otherwise, so the polynomial
        // is applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian(quint32(data.size()), out.data());
    QByteArray tail(4, Qt::Uninitialized);
    qToBigEndian(crc ^ 0xffffffffu, tail.data());
    return out + body + tail;
}

// One picture to build and the colour it should average to. columnSamples holds whole pixels, so
// its length must be a non-zero multiple of the channel count, and each sample must fit the depth.
struct Png {
    const char* name;
    int colourType;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    int depth;
    QByteArray palette;              // RGB triples
    std::vector<int> columnSamples;  // samples of one pixel, column by column (repeating)
    int r, g, b;                     // the picture's mean colour
};

QByteArray pngBytes(const Png& png, int width, int height) {
    const int channels = png.colourType == 2 ? 3 : png.colourType == 4 ? 2 : png.colourType == 6 ? 4 : 1;
    // The number of columns before the pattern repeats: {0, 1} in a palette gives 2, a single RGB
    // triple gives 1.
    const int perPixel = int(png.columnSamples.size()) / channels;
    QByteArray row(1, '\0');  // filter: none
    quint32 bits = 0;
    int held = 0;
    for (int x = 0; x < width; ++x)
        for (int c = 0; c < channels; ++c) {
            const int sample = png.columnSamples[std::size_t((x % perPixel) * channels + c)];
            // Samples of 16 bits are written high byte first. 90 * 257 is 0x5A5A, so both bytes
            // are 90.
            if (png.depth == 16) {
                row += char(sample >> 8);
                row += char(sample & 0xff);
                continue;
            }
            // The leftmost pixel ends up in the highest bits: at depth 1, the pattern 0, 1 packs
            // to 01010101. The depths that reach this line divide 8, so held meets 8 exactly.
            bits = (bits << png.depth) | quint32(sample);
            held += png.depth;
            if (held == 8) {
                row += char(bits);
                bits = 0;
                held = 0;
            }
        }
    // Pads a last partial byte on the right. A width of 400 fills whole bytes at every depth used
    // here.
    if (held > 0) row += char(bits << (8 - held));
    QByteArray header(13, '\0');
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = char(png.depth);
    header[9] = char(png.colourType);
    const QByteArray zlib = qCompress(row.repeated(height)).mid(4);  // qCompress puts a length first
    QByteArray file("\x89PNG\r\n\x1a\n", 8);
    // Order matters to a PNG reader: the header comes first, the palette before the pixel data,
    // and the end mark last.
    file += chunk("IHDR", header);
    if (!png.palette.isEmpty()) file += chunk("PLTE", png.palette);
    return file + chunk("IDAT", zlib) + chunk("IEND", {});
}

QByteArray rgb(std::initializer_list<int> values) {
    QByteArray out;
    for (const int value : values) out += char(value);
    return out;
}

} // namespace

TEST(FittedPicture, EveryPngColourTypeAndDepthKeepsItsColoursWhenSmall) {
    TempFolder folder;
    // Used in alternate columns, the two colours average to 108, 82, 121, which the palette cases
    // expect.
    const QByteArray two = rgb({16, 64, 192, 200, 100, 50});
    // Small grey samples stretch to the full range: at 4 bits, 8 becomes 8 * 17 = 136, and at 2
    // bits, 1 and 2 become 85 and 170, averaging 127.5.
    const Png cases[] = {
        // A one-colour picture as image editors write it: a 1-bit palette of one entry.
        {"one colour, 1-bit palette", 3, 1, rgb({16, 64, 192}), {0}, 16, 64, 192},
        {"two colours, 1-bit palette", 3, 1, two, {0, 1}, 108, 82, 121},
        {"2-bit palette", 3, 2, two, {0, 1}, 108, 82, 121},
        {"4-bit palette", 3, 4, two, {0, 1}, 108, 82, 121},
        {"8-bit palette", 3, 8, two, {0, 1}, 108, 82, 121},
        {"1-bit grey", 0, 1, {}, {0, 1}, 128, 128, 128},
        {"2-bit grey", 0, 2, {}, {1, 2}, 128, 128, 128},
        {"4-bit grey", 0, 4, {}, {8}, 136, 136, 136},
        {"8-bit grey", 0, 8, {}, {90}, 90, 90, 90},
        {"16-bit grey", 0, 16, {}, {90 * 257}, 90, 90, 90},
        {"8-bit grey and alpha", 4, 8, {}, {90, 255}, 90, 90, 90},
        {"16-bit grey and alpha", 4, 16, {}, {90 * 257, 65535}, 90, 90, 90},
        {"8-bit RGB", 2, 8, {}, {16, 64, 192}, 16, 64, 192},
        {"16-bit RGB", 2, 16, {}, {16 * 257, 64 * 257, 192 * 257}, 16, 64, 192},
        {"8-bit RGBA", 6, 8, {}, {16, 64, 192, 255}, 16, 64, 192},
        {"16-bit RGBA", 6, 16, {}, {16 * 257, 64 * 257, 192 * 257, 65535}, 16, 64, 192},
    };
    for (const Png& png : cases) {
        SCOPED_TRACE(png.name);
        const QString path = folder.file(QStringLiteral("picture.png"));
        folder.write(QStringLiteral("picture.png"), pngBytes(png, 400, 300));
        QString error;
        const QImage image = FittedPicture::read(path, 96, &error);
        ASSERT_FALSE(image.isNull()) << error.toStdString();
        // The longer side is brought to 96, and 300 * 96 / 400 gives 72, so the shape is kept.
        EXPECT_EQ(image.size(), QSize(96, 72));
        double r = 0, g = 0, b = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                r += qRed(pixel), g += qGreen(pixel), b += qBlue(pixel);
            }
        const double n = double(image.width()) * image.height();
        // The mean of the whole picture is compared because neighbouring columns blend when
        // shrunk; 3 steps leave room for rounding.
        EXPECT_NEAR(r / n, png.r, 3);
        EXPECT_NEAR(g / n, png.g, 3);
        EXPECT_NEAR(b / n, png.b, 3);
    }
}

TEST(FittedPicture, OpensNothingButARegularFile) {
    TempFolder folder;
    const QString fifo = folder.file("waiting.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Opening the pipe would wait for a writer, the device would supply bytes without end, and a
    // folder holds no picture.
    for (const QString& path : {fifo, QStringLiteral("/dev/zero"), folder.path()}) {
        SCOPED_TRACE(path.toStdString());
        // Runs on its own thread so a stuck read can be timed out. The path is captured by value,
        // so the thread has its own copy.
        auto read = std::async(std::launch::async, [path] {
            QString error;
            const QImage image = FittedPicture::read(path, 64, &error);
            return std::pair{image.isNull(), error};
        });
        if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Release a reader stuck in open() before failing.
            const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            // The non-blocking open gives -1 if nobody is reading the pipe, so there may be
            // nothing to close.
            if (writer >= 0) ::close(writer);
            // The thread must finish before the loop goes on, since the future's destructor would
            // wait for it anyway.
            read.wait();
            ADD_FAILURE() << "the read waited on " << path.toStdString();
            continue;
        }
        const auto [refused, error] = read.get();
        EXPECT_TRUE(refused);
        EXPECT_TRUE(error.contains("not a regular file")) << error.toStdString();
    }
}
