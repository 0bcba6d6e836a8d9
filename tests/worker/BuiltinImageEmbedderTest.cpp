/*
 * Checks the image embedder by drawing scenes from formulas, writing them out as PNG, JPEG or
 * HEIC, and comparing the vectors that come back by dot product. Since the vectors have unit
 * length, that product is their cosine: near 1 for the same scene at another size, clearly lower
 * for a different one. Most tests share one embedder, and files live in a temporary folder that
 * belongs to the test. Other tests hand a picture over in memory, look at the decoding step alone,
 * feed in files that must end in an error, or pin the exact bits of a vector.
 */
#include "worker/BuiltinImageEmbedder.h"
#include "worker/EmbeddingMath.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <gtest/gtest.h>
#include <libheif/heif.h>
#include <cmath>
#include <memory>
#include <sys/stat.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Built on first use and then shared by the tests, so a result must not depend on what was
// embedded earlier in the process.
const BuiltinImageEmbedder& embedder() {
    static const BuiltinImageEmbedder instance;
    return instance;
}

// Pictures drawn from formulas over relative coordinates, so the same scene at
// another size is the same picture resized.
QImage scene(int kind, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Samples at pixel centres, so u and v stay strictly between 0 and 1 at any size. A
            // 1x1 picture samples the middle of the scene, u = v = 0.5.
            const double u = (x + 0.5) / width, v = (y + 0.5) / height;
            int r = 0, g = 0, b = 0;
            switch (kind) {
            case 0: { // sky, sun, meadow
                r = int(90 + 80 * v); g = int(150 + 60 * v); b = 240;
                // A disc of radius 0.1 in relative units, so it is an ellipse unless the picture
                // is square: at 900x600 its half-axes are 90 and 60 pixels.
                if ((u - 0.7) * (u - 0.7) + (v - 0.25) * (v - 0.25) < 0.01) { r = 250; g = 200; b = 40; }
                if (v > 0.65) { r = 40; g = int(140 + 60 * u); b = 50; }
                break;
            }
            case 1: { // dark checks with blue stripes
                // Eight columns by six rows; the parity of column plus row picks the shade.
                const bool check = (int(u * 8) + int(v * 6)) % 2 == 0;
                r = check ? 30 : 70; g = check ? 30 : 60; b = check ? 40 : 90;
                // Of 40 narrow columns the first of each five is blue. A check is five such
                // columns wide, so a stripe covers the left fifth of it.
                if (int(u * 40) % 5 == 0) { r = 20; g = 60; b = 200; }
                break;
            }
            case 2: { // a warm blob on brown
                const double d = (u - 0.5) * (u - 0.5) + (v - 0.45) * (v - 0.45);
                r = d < 0.06 ? 230 : 120; g = d < 0.06 ? 180 : 80; b = d < 0.06 ? 150 : 40;
                break;
            }
            default: { // lines of "text" on white, like a page or a screenshot
                // Of 30 bands the odd ones hold ink, between margins of a tenth of the width.
                // Every seventh of 60 columns stays blank, which breaks a line into "words".
                const bool ink = int(v * 30) % 2 == 1 && u > 0.1 && u < 0.9 && int(u * 60) % 7 != 0;
                r = g = b = ink ? 20 : 250;
                break;
            }
            }
            image.setPixel(x, y, qRgb(r, g, b));
        }
    return image;
}

// A quality of -1 leaves the choice to the image format's default. Failure throws, so a test can't
// go on with a picture that was never written.
QString save(const TempFolder& folder, const QString& name, const QImage& image, const char* format, int quality = -1) {
    const QString path = folder.file(name);
    QImageWriter writer(path, format);
    writer.setQuality(quality);
    if (!writer.write(image)) throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

// An embedder error is recorded as a test failure without stopping the test; the caller then goes
// on with an empty vector.
std::vector<float> vectorOf(const QString& path) {
    auto result = embedder().embed(path);
    if (auto* error = std::get_if<QString>(&result)) {
        ADD_FAILURE() << path.toStdString() << ": " << error->toStdString();
        return {};
    }
    return std::get<std::vector<float>>(result);
}

// Writes `image` as HEIC with libheif's HEVC encoder; false when there is none.
bool saveHeic(const QImage& source, const QString& path) {
#if defined(__SANITIZE_ADDRESS__)
    // The HEVC encoder keeps a small global allocation for good; it is the
    // fixture's, not ours.
    __lsan::ScopedDisabler encoderLeak;
#endif
    if (!heif_have_encoder_for_format(heif_compression_HEVC)) return false;
    // Three bytes a pixel without padding between pixels, the layout of the interleaved RGB plane
    // made below; the row copy relies on the two agreeing.
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    // The libheif objects are handed to owners as soon as they exist, so the early returns below
    // release whatever was made so far.
    std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(), heif_context_free);
    heif_encoder* rawEncoder = nullptr;
    if (heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &rawEncoder).code != heif_error_Ok) return false;
    std::unique_ptr<heif_encoder, decltype(&heif_encoder_release)> encoder(rawEncoder, heif_encoder_release);
    heif_encoder_set_lossy_quality(encoder.get(), 80);
    heif_image* rawImage = nullptr;
    if (heif_image_create(image.width(), image.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &rawImage).code != heif_error_Ok)
        return false;
    std::unique_ptr<heif_image, decltype(&heif_image_release)> heifImage(rawImage, heif_image_release);
    heif_image_add_plane(heifImage.get(), heif_channel_interleaved, image.width(), image.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(heifImage.get(), heif_channel_interleaved, &stride);
    // Copied row by row because the two sides may pad their rows differently: QImage aligns rows
    // to 4 bytes, while libheif reports its own stride. Only the width * 3 bytes of pixels are
    // taken.
    for (int y = 0; y < image.height(); ++y) std::memcpy(plane + y * stride, image.constScanLine(y), size_t(image.width()) * 3);
    if (heif_context_encode_image(context.get(), heifImage.get(), encoder.get(), nullptr, nullptr).code != heif_error_Ok) return false;
    return heif_context_write_to_file(context.get(), QFile::encodeName(path).constData()).code == heif_error_Ok;
}

} // namespace

TEST(BuiltinImageEmbedder, ResizedRecompressedCopyScoresAboveOtherPictures) {
    TempFolder folder;
    std::vector<std::vector<float>> originals;
    std::vector<std::vector<float>> copies;
    for (int kind = 0; kind < 4; ++kind) {
        const QImage original = scene(kind, 900, 600);
        originals.push_back(vectorOf(save(folder, QStringLiteral("original%1.png").arg(kind), original, "png")));
        // Both sizes are 3:2, so ignoring the aspect ratio distorts nothing; the copy differs by a
        // third of the scale and by strong JPEG compression.
        const QImage smaller = original.scaled(300, 200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        copies.push_back(vectorOf(save(folder, QStringLiteral("copy%1.jpg").arg(kind), smaller, "jpeg", 40)));
    }
    for (int kind = 0; kind < 4; ++kind) {
        const double same = dotProduct(originals[kind], copies[kind]);
        EXPECT_GT(same, 0.9) << "scene " << kind;
        for (int other = 0; other < 4; ++other) {
            if (other == kind) continue;
            // A high score alone would also come from an embedder that finds everything alike, so
            // the copy must also win by a clear margin, over both the copies and the originals of
            // the other scenes.
            EXPECT_GT(same - dotProduct(originals[kind], copies[other]), 0.3) << "scene " << kind << " against " << other;
            EXPECT_GT(same - dotProduct(originals[kind], originals[other]), 0.3) << "scene " << kind << " against " << other;
        }
    }
}

TEST(BuiltinImageEmbedder, VectorsAreUnitLength) {
    // Shapes at the edge: a single pixel (scene 3 gives ink there, grey 20), a strip 3 pixels
    // wide, and a one-bit format. Only the length of the vector matters here, not its direction.
    for (const QImage& image : {scene(0, 64, 48), scene(3, 1, 1), scene(1, 3, 700), QImage(10, 10, QImage::Format_Mono)}) {
        const auto vector = embedder().embed(image);
        ASSERT_EQ(vector.size(), 768u);
        EXPECT_NEAR(dotProduct(vector, vector), 1.0, 1e-5);
    }
}

TEST(BuiltinImageEmbedder, TransparentPixelsCountAsWhite) {
    QImage clear(40, 30, QImage::Format_ARGB32);
    // The hidden colours vary from pixel to pixel, for example red 114 and green 17 at x = 10, y =
    // 3, so any colour leaking through zero alpha would move the vector away from that of plain
    // white.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) clear.setPixel(x, y, qRgba((x * 37) % 256, (y * 91) % 256, 77, 0));
    QImage white(40, 30, QImage::Format_RGB32);
    white.fill(Qt::white);
    const auto a = embedder().embed(clear);
    const auto b = embedder().embed(white);
    EXPECT_EQ(a, b);
}

TEST(BuiltinImageEmbedder, LargePicturesDecodeSmall) {
    TempFolder folder;
    const QString jpeg = save(folder, QStringLiteral("big.jpg"), scene(0, 2400, 1600), "jpeg", 80);
    auto decoded = BuiltinImageEmbedder::decode(jpeg, 512);
    ASSERT_TRUE(std::holds_alternative<QImage>(decoded));
    EXPECT_LE(std::max(std::get<QImage>(decoded).width(), std::get<QImage>(decoded).height()), 512);
    // The small decode still matches the picture at another size.
    const QString small = save(folder, QStringLiteral("small.png"), scene(0, 480, 320), "png");
    EXPECT_GT(dotProduct(vectorOf(jpeg), vectorOf(small)), 0.9);
}

TEST(BuiltinImageEmbedder, UnreadableFilesGiveAnError) {
    TempFolder folder;
    struct Case { QString path; QString errorStart; };
    // A valid PNG whose first 40 bytes hold the 8-byte signature, the 25-byte header chunk and 7
    // bytes more: the size can be read, but no pixel data.
    const QByteArray png = [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        scene(2, 50, 50).save(&buffer, "PNG");
        return bytes;
    }();
    const QString fifo = folder.file(QStringLiteral("pipe.png"));
    // Nobody writes to this pipe, so an ordinary blocking open for reading would hang the test;
    // the file's type has to be found out first. /dev/zero, below, likewise never comes to an end.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const Case cases[] = {
        {folder.file(QStringLiteral("missing.png")), QStringLiteral("can't open file: ")},
        {folder.write(QStringLiteral("noise.png"), QByteArray(5000, '\x5a')), QStringLiteral("can't read picture: ")},
        {folder.write(QStringLiteral("empty.jpg"), QByteArray()), QStringLiteral("can't read picture: ")},
        {folder.write(QStringLiteral("header-only.png"), png.left(40)), QStringLiteral("can't read picture: ")},
        {folder.write(QStringLiteral("fake.heic"), QByteArray("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24) + QByteArray(100, '\0')),
         QStringLiteral("can't read HEIF picture: ")},
        {folder.path(), QStringLiteral("can't read picture: not a regular file")},
        {fifo, QStringLiteral("can't read picture: not a regular file")},
        {QStringLiteral("/dev/zero"), QStringLiteral("can't read picture: not a regular file")},
        {folder.write(QStringLiteral("drawing.svg"),
                      "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><text x='1' y='9'>a</text></svg>"),
         QStringLiteral("can't read picture: ")},
    };
    for (const Case& c : cases) {
        auto result = embedder().embed(c.path);
        ASSERT_TRUE(std::holds_alternative<QString>(result)) << c.path.toStdString();
        EXPECT_TRUE(std::get<QString>(result).startsWith(c.errorStart)) << c.path.toStdString() << ": " << std::get<QString>(result).toStdString();
    }
}

TEST(BuiltinImageEmbedder, ReadsHeicThroughLibheif) {
    TempFolder folder;
    const QString heic = folder.file(QStringLiteral("photo.heic"));
    if (!saveHeic(scene(2, 1200, 800), heic)) GTEST_SKIP() << "libheif has no HEVC encoder here";
    auto decoded = BuiltinImageEmbedder::decode(heic, 512);
    // The message is only evaluated when the assertion fails, which is when the variant does hold
    // the error text; otherwise std::get would throw.
    ASSERT_TRUE(std::holds_alternative<QImage>(decoded)) << std::get<QString>(decoded).toStdString();
    // The longer side becomes 512 and the other follows the ratio: 800 * 512 / 1200 = 341.3, so
    // 341.
    EXPECT_EQ(std::get<QImage>(decoded).size(), QSize(512, 341));
    const QString png = save(folder, QStringLiteral("photo.png"), scene(2, 600, 400), "png");
    const QString other = save(folder, QStringLiteral("other.png"), scene(0, 600, 400), "png");
    EXPECT_GT(dotProduct(vectorOf(heic), vectorOf(png)), 0.9);
    EXPECT_GT(dotProduct(vectorOf(heic), vectorOf(png)) - dotProduct(vectorOf(heic), vectorOf(other)), 0.3);
}

// Pinned like the text vectors: a change here needs a new revision.
TEST(BuiltinImageEmbedder, VectorsAreBitIdenticalAndPinned) {
    // Handed over in memory, so no image file codec has a part in the pinned value.
    const QImage picture = scene(0, 320, 240);
    const auto first = embedder().embed(picture);
    const BuiltinImageEmbedder other;
    EXPECT_EQ(first, other.embed(picture));
    // Hashes the raw bytes of the floats, 768 * 4 = 3072 of them, so a change in the last bit of
    // one value is enough to fail the test.
    const uint64_t sum = EmbeddingMath::hash(reinterpret_cast<const char*>(first.data()), qsizetype(first.size() * sizeof(float)));
    EXPECT_EQ(EmbeddingMath::hex(sum).toStdString(), "f2afcdc022c1e5a8");
}
