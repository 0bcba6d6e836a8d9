/*
 * Checks the colour palette code from the bottom up: names and their texts, the classing of one
 * RGB value, hex and word parsing, the tally over raw RGBA bytes, then extraction from picture
 * files and decoded images. Extraction tests paint a known colour and compare the dominant name
 * and the buckets with it. An empty optional means that the picture could not be read, while a
 * readable picture without visible pixels gives a palette with no buckets. The extractor's cache
 * outlives a single test, so tests that need a fresh read clear it first.
 */
#include "extract/ColorPalette.h"
#include "Fixtures.h"
#include "MediaFixtures.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <QImage>
#include <gtest/gtest.h>
#include <libheif/heif.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <jpeglib.h>
#include <cstring>
#include <functional>
#include <iostream>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <thread>

using D = DominantColorName;
namespace Names = DominantColorNames;
namespace Extractor = ColorPaletteExtractor;

TEST(DominantColorName, TextsAndRawValues) {
    EXPECT_EQ(Names::allCases().size(), 11u);
    EXPECT_EQ(Names::allCases().front(), D::red);
    EXPECT_EQ(Names::allCases().back(), D::light);
    EXPECT_EQ(Names::rawValue(D::amber), "Amber / Orange");
    EXPECT_EQ(Names::id(D::magenta), "Magenta / Pink");
    EXPECT_EQ(Names::shortTitle(D::magenta), "Pink");
    EXPECT_EQ(Names::queryToken(D::magenta), "pink");
    EXPECT_EQ(Names::queryToken(D::monochrome), "monochrome");
    EXPECT_EQ(Names::hex(D::dark), "#1E293B");
    for (D name : Names::allCases()) EXPECT_EQ(Names::fromRawValue(Names::rawValue(name)), name);
    EXPECT_EQ(Names::fromRawValue(u"red"), std::nullopt);
    EXPECT_EQ(Names::fromRawValue(u"Amber"), std::nullopt);
}

TEST(ColorClassify, HueAndNeutralBounds) {
    struct Case { float r, g, b; D expected; };
    // The rows sit near the borders. Green 0.27 beside full red is a hue of 60 * 0.27 = 16
    // degrees, still red, while 0.53 gives 32 degrees, amber. Blue 0.5 beside full red is 330
    // degrees, magenta, and 0.2 is 348 degrees, red again. Darkness overrules hue: 0.13, 0, 0.1
    // has a clear tint but counts as dark. Greys turn light between 0.85 and 0.86.
    const Case cases[] = {
        {1, 0, 0, D::red},          {1, 0.27f, 0, D::red},       {1, 0.53f, 0, D::amber},
        {1, 0, 1, D::purple},       {1, 1, 0, D::yellow},        {0, 1, 1, D::cyan},
        {0, 0, 0, D::dark},         {0.125f, 0.125f, 0.125f, D::dark}, {0.13f, 0, 0.1f, D::dark},
        {1, 1, 1, D::light},        {0.86f, 0.86f, 0.86f, D::light},   {0.85f, 0.85f, 0.85f, D::monochrome},
        {0.5f, 0.5f, 0.5f, D::monochrome}, {0, 1, 0, D::green},  {0, 0, 1, D::blue},
        {1, 0, 0.5f, D::magenta},   {1, 0, 0.2f, D::red},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Extractor::classifyRGB(c.r, c.g, c.b), c.expected) << c.r << "," << c.g << "," << c.b;
}

TEST(ColorParseHex, AcceptsOnlySixDigits) {
    // The flag says whether the leading # is required. Blanks around the text are dropped and the
    // digits come back in upper case.
    auto parsed = Extractor::parseHex(" #3b82f6 ", true);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->hex, "#3B82F6");
    EXPECT_EQ(parsed->color, D::blue);
    EXPECT_EQ(Extractor::parseHex("3b82f6", true), std::nullopt);
    EXPECT_EQ(Extractor::parseHex("3b82f6", false), (ParsedHexColor{"#3B82F6", D::blue}));
    // Three-digit and eight-digit forms are refused too. The last entry has six characters after
    // the #, so a check of the length alone would let its minus sign through to a number parser.
    for (const char* bad : {"#3b82f", "#3b82g6", "##3b82f6", "#abc", "#3b82f6ff", "", "#", "+3b82f6", "#-3b82f"})
        EXPECT_EQ(Extractor::parseHex(QString::fromUtf8(bad), false), std::nullopt) << bad;
}

TEST(ColorParseHex, DisplayColoursOfSomeFamiliesFallElsewhere) {
    // Pairs a family with the class its own display colour falls into, for the four that do not
    // map to themselves. The display colour of dark, #1E293B, has blue as its largest part and is
    // classed as blue. A name shown as hex and classed again may therefore come back as another
    // name.
    const std::map<D, D> expected{{D::yellow, D::amber}, {D::purple, D::blue}, {D::monochrome, D::blue},
                                  {D::dark, D::blue}};
    for (D name : Names::allCases()) {
        auto parsed = Extractor::parseHex(Names::hex(name), true);
        ASSERT_TRUE(parsed);
        const D want = expected.count(name) ? expected.at(name) : name;
        EXPECT_EQ(parsed->color, want) << Names::rawValue(name).toStdString();
    }
}

TEST(ColorFromToken, WordsAndHex) {
    struct Case { const char* token; std::optional<D> expected; };
    const Case cases[] = {
        {"  Teal ", D::cyan},           {"GREY", D::monochrome},  {"Black and White", D::monochrome},
        {"Light / White", D::light},    {"ff0000", D::red},        {"#ff8800", D::amber},
        {"ff8800", D::amber},           {"fuchsia", std::nullopt}, {"", std::nullopt},
        {"  \n", std::nullopt},         {"navy", D::blue},         {"pink", D::magenta},
    };
    // Blanks and case are ignored, several words can mean one name, and six hex digits work with
    // or without the #. An unknown word such as fuchsia gives nothing instead of a nearest match.
    for (const Case& c : cases) EXPECT_EQ(Names::fromToken(QString::fromUtf8(c.token)), c.expected) << c.token;
}

TEST(ColorAnalyze, TalliesOpaquePixels) {
    // Four bytes a pixel in the order red, green, blue, alpha: red, blue, red, blue, all opaque,
    // so each name holds 2 / 4 = 0.5.
    const std::vector<unsigned char> pixels{255, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0, 255, 0, 0, 255, 255};
    const ColorPalette palette = Extractor::analyze(pixels, 4);
    ASSERT_EQ(palette.buckets.size(), 2u);
    EXPECT_FLOAT_EQ(palette.buckets[0].ratio, 0.5f);
    EXPECT_FLOAT_EQ(palette.buckets[1].ratio, 0.5f);
    QStringList hexes{palette.buckets[0].hex, palette.buckets[1].hex};
    // With equal shares either bucket may come first, so the hexes are sorted before comparing and
    // either dominant name is accepted.
    hexes.sort();
    EXPECT_EQ(hexes, (QStringList{"#0000FF", "#FF0000"}));
    EXPECT_TRUE(palette.dominant == D::red || palette.dominant == D::blue);
    EXPECT_EQ(palette.buckets[0].id(), Names::rawValue(palette.buckets[0].name));

    // Transparent pixels are skipped; a count past the buffer stops at its end.
    const std::vector<unsigned char> clear(16, 0);
    const ColorPalette empty = Extractor::analyze(clear, 100);
    EXPECT_TRUE(empty.buckets.empty());
    EXPECT_EQ(empty.dominant, D::monochrome);
    // Without buckets the dominant name falls back to monochrome and still matches, while red has
    // a share of 0, which reaches a threshold of 0 but not one of 0.12.
    EXPECT_TRUE(empty.matches(D::monochrome, 0.12f));
    EXPECT_FALSE(empty.matches(D::red, 0.12f));
    EXPECT_TRUE(empty.matches(D::red, 0));
    // Six bytes hold one whole pixel and half of a second; the half pixel is left out of the
    // tally, which leaves one bucket.
    const std::vector<unsigned char> truncated{255, 0, 0, 255, 0, 0};
    EXPECT_EQ(Extractor::analyze(truncated, 2).buckets.size(), 1u);
}

TEST(ColorMatches, ChromaticShareOfAGreyPicture) {
    // Of the whole picture 0.8 is neutral and 0.2 coloured. Blue has 0.1, below the asked 0.12,
    // yet matches because it is half of the coloured part. Light is neutral and is held to its
    // plain share of 0.2, with the bound itself included.
    ColorPalette palette{D::dark, {ColorBucket(D::dark, 0.6f), ColorBucket(D::light, 0.2f),
                                   ColorBucket(D::blue, 0.1f), ColorBucket(D::red, 0.1f)}};
    EXPECT_TRUE(palette.matches(D::blue, 0.12f));
    EXPECT_FALSE(palette.matches(D::light, 0.25f));
    EXPECT_TRUE(palette.matches(D::light, 0.2f));
    // The dominant name matches even at a threshold above its own share of 0.6.
    EXPECT_TRUE(palette.matches(D::dark, 0.9f));
    EXPECT_FALSE(palette.matches(D::green, 0.12f));
    // Red is the whole coloured part here, but 0.04 of the picture is too little for that to
    // count.
    ColorPalette grey{D::monochrome, {ColorBucket(D::monochrome, 0.96f), ColorBucket(D::red, 0.04f)}};
    EXPECT_FALSE(grey.matches(D::red, 0.12f));
    EXPECT_EQ(ColorBucket(D::blue, 0.5f).hex, "#3B82F6");
}

TEST(ColorExtract, PictureFilesAndTheirCache) {
    Extractor::clearCache();
    TempFolder folder;
    const QString half = folder.file("half.png");
    ASSERT_TRUE(MediaFixtures::picture(200, 100, QColor(255, 0, 0), QColor(0, 0, 255)).save(half));
    auto palette = Extractor::extract(half);
    ASSERT_TRUE(palette);
    ASSERT_EQ(palette->buckets.size(), 2u);
    EXPECT_NEAR(palette->buckets[0].ratio, 0.5f, 0.05f);

    const QString transparent = folder.file("clear.png");
    ASSERT_TRUE(MediaFixtures::picture(40, 40, Qt::transparent, std::nullopt, QImage::Format_ARGB32).save(transparent));
    auto clear = Extractor::extract(transparent);
    ASSERT_TRUE(clear);
    EXPECT_TRUE(clear->buckets.empty());

    // A rewritten file is read afresh: the cache follows size and mtime.
    const QString green = folder.file("swap.png");
    ASSERT_TRUE(MediaFixtures::picture(64, 64, QColor(0, 200, 0)).save(green));
    EXPECT_EQ(Extractor::extract(green)->dominant, D::green);
    // Same path, new content: a cache keyed by the path alone would still answer green here.
    ASSERT_TRUE(MediaFixtures::picture(80, 80, QColor(0, 0, 220)).save(green));
    EXPECT_EQ(Extractor::extract(green)->dominant, D::blue);

    // A JPEG larger than the thumbnail is scaled while decoding.
    const QString photo = folder.file("big.jpg");
    ASSERT_TRUE(MediaFixtures::picture(1200, 900, QColor(240, 160, 10)).save(photo, "JPG", 90));
    EXPECT_EQ(Extractor::extract(photo)->dominant, D::amber);
}

TEST(ColorExtract, BadFilesGiveNoPalette) {
    TempFolder folder;
    QByteArray png;
    {
        QImage image = MediaFixtures::picture(50, 50, QColor(10, 200, 10));
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    const QString missing = folder.file("missing.png");
    EXPECT_EQ(Extractor::extract(missing), std::nullopt);
    EXPECT_EQ(Extractor::extract(folder.write("empty.png", "")), std::nullopt);
    EXPECT_EQ(Extractor::extract(folder.write("text.png", "not a picture at all")), std::nullopt);
    // A PNG named .jpg is read by its content.
    EXPECT_EQ(Extractor::extract(folder.write("wrong.jpg", png))->dominant, D::green);
    const QString locked = folder.write("locked.png", png);
    QFile::setPermissions(locked, QFileDevice::Permissions());
    if (::geteuid() != 0) EXPECT_EQ(Extractor::extract(locked), std::nullopt);
    // Truncated copies never crash or hang, whatever they give.
    for (int length : {8, 16, 33, 60, int(png.size()) / 2, int(png.size()) - 1})
        (void)Extractor::extract(folder.write(QStringLiteral("cut%1.png").arg(length), png.left(length)));
    EXPECT_EQ(Extractor::extract(QImage()), std::nullopt);
    // A FIFO named like a picture is never opened (opening would wait for a writer).
    const QString fifo = folder.file("pipe.png");
    // No writer is ever attached, so a blocking open would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
    EXPECT_EQ(Extractor::extract(fifo), std::nullopt);
}

TEST(ColorExtract, ConcurrentCallsAgree) {
    Extractor::clearCache();
    TempFolder folder;
    const QString path = folder.file("red.png");
    ASSERT_TRUE(MediaFixtures::picture(100, 100, QColor(230, 20, 20)).save(path));
    std::vector<std::thread> threads;
    // The threads add to one counter, hence the atomic. Four threads with 20 calls each make 80;
    // an empty result or another dominant colour leaves the total short. As the cache was cleared,
    // the first calls may meet before a result is stored.
    std::atomic<int> reds{0};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int j = 0; j < 20; ++j)
                if (auto p = Extractor::extract(path); p && p->dominant == D::red) ++reds;
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(reds.load(), 80);
}

namespace {

// Encodes a solid colour as HEIC with libheif; false when no encoder is built in.
bool writeHeic(const QString& path, QColor color) {
    if (!heif_have_encoder_for_format(heif_compression_HEVC)) return false;
#if defined(__SANITIZE_ADDRESS__)
    // The HEVC encoder keeps a process-wide allocation it never frees; that
    // belongs to the fixture maker, not to the code under test.
    __lsan::ScopedDisabler encoderAllocations;
#endif
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_image* image = nullptr;
    bool written = false;
    // Each step runs only when the one before it succeeded. After a failure the later pointers
    // stay null, which is why the releases below test them; the context is freed either way.
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok &&
        heif_image_create(64, 64, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code == heif_error_Ok &&
        heif_image_add_plane(image, heif_channel_interleaved, 64, 64, 8).code == heif_error_Ok) {
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Rows may be padded, so a row starts at y * stride and not at y * 192; within it
                // a pixel takes three bytes.
                plane[y * stride + x * 3] = uint8_t(color.red());
                plane[y * stride + x * 3 + 1] = uint8_t(color.green());
                plane[y * stride + x * 3 + 2] = uint8_t(color.blue());
            }
        written = heif_context_encode_image(context, image, encoder, nullptr, nullptr).code == heif_error_Ok &&
                  heif_context_write_to_file(context, path.toUtf8().constData()).code == heif_error_Ok;
    }
    if (image) heif_image_release(image);
    if (encoder) heif_encoder_release(encoder);
    heif_context_free(context);
    return written;
}

} // namespace

TEST(ColorExtract, HeicPictures) {
    TempFolder folder;
    const QString path = folder.file("photo.heic");
    if (!writeHeic(path, QColor(20, 60, 230))) GTEST_SKIP() << "libheif has no HEVC encoder here";
    auto palette = Extractor::extract(path);
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->dominant, D::blue);
    EXPECT_EQ(Extractor::extract(folder.write("broken.heic", "ftypheic nonsense")), std::nullopt);
}

namespace {

// One colour as each picture layout a decoder may hand over.
const QColor purple(0x7a, 0x1f, 0xa2);

// A CMYK JPEG as image editors write it (Adobe marker, inverted ink values),
// made with libjpeg: every pixel the ink of `colour`.
bool writeCmykJpeg(const QString& path, QColor colour) {
    FILE* file = std::fopen(path.toUtf8().constData(), "wb");
    if (!file) return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = 64;
    info.image_height = 48;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    // The defaults are derived from the input colour space, so that has to be set first. Quality
    // and the marker flag come after this call, because it sets both itself.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    info.write_Adobe_marker = TRUE;
    jpeg_start_compress(&info, TRUE);
    const double r = colour.redF(), g = colour.greenF(), b = colour.blueF();
    const double k = 1 - std::max({r, g, b});
    // Ink is what a channel lacks compared with the brightest one. For pure black k is 1 and the
    // division would be by zero, so no colour ink is used. For the purple 122, 31, 162, k is 1 -
    // 162/255 = 0.365 and the red channel needs 1 - 122/162 = 0.247 of ink; the four stored bytes
    // are 192, 49, 255 and 162. Multiplied back, 192 * 162 / 255 gives 122 again.
    const auto ink = [k](double channel) { return k >= 1 ? 0.0 : (1 - channel - k) / (1 - k); };
    // Adobe's CMYK JPEGs store 255 for no ink.
    const unsigned char stored[4] = {static_cast<unsigned char>(std::lround(255 * (1 - ink(r)))),
                                     static_cast<unsigned char>(std::lround(255 * (1 - ink(g)))),
                                     static_cast<unsigned char>(std::lround(255 * (1 - ink(b)))),
                                     static_cast<unsigned char>(std::lround(255 * (1 - k)))};
    std::vector<unsigned char> row(64 * 4);
    for (int x = 0; x < 64; ++x) std::memcpy(row.data() + x * 4, stored, 4);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

QImage filled(QImage::Format format, QColor colour) {
    QImage image(64, 48, format);
    image.fill(colour);
    return image;
}

// A picture with a colour table of its own; every pixel takes entry 0.
QImage withColourTable(QImage::Format format, QList<QRgb> table) {
    QImage image(64, 48, format);
    image.setColorTable(table);
    // The 0 is an index into the table and not a colour, so the table has to be set for the
    // picture to have one.
    image.fill(0);
    return image;
}

} // namespace

// Every layout a picture file can come in gives the palette of the colours a
// viewer shows: a one-bit colour map once read as grey and black.
TEST(ColorExtract, EveryPictureLayoutGivesItsTrueColours) {
    TempFolder folder;
    struct Case {
        const char* name;
        std::function<bool(const QString&)> write;  // false: this machine cannot make it
        D expected;
    };
    // Opacity must not darken a colour: grey 0xF0 at half opacity premultiplies to about 120 of
    // 255, a mid grey, and purple at alpha 54 to about 26, 7, 34. In the one-bit map both entries
    // are purple, so either bit value gives it. In the eight-bit map black and white are in the
    // table, but no pixel uses them.
    const std::vector<Case> cases{
        {"one-bit colour map.png",
         [](const QString& p) { return withColourTable(QImage::Format_Mono, {purple.rgb(), purple.rgb()}).save(p); },
         D::purple},
        {"eight-bit colour map.png",
         [](const QString& p) {
             return withColourTable(QImage::Format_Indexed8, {purple.rgb(), qRgb(0, 0, 0), qRgb(255, 255, 255)}).save(p);
         },
         D::purple},
        {"colour map.gif",
         [](const QString& p) {
             return Fixtures::haveFfmpeg() &&
                    Fixtures::ffmpeg({"-f", "lavfi", "-i", "color=c=0x7a1fa2:s=64x48", "-frames:v", "1", p});
         },
         D::purple},
        {"rgb.png", [](const QString& p) { return filled(QImage::Format_RGB32, purple).save(p); }, D::purple},
        {"sixteen-bit.png", [](const QString& p) { return filled(QImage::Format_RGBX64, purple).save(p); },
         D::purple},
        {"grey.png", [](const QString& p) { return filled(QImage::Format_Grayscale8, QColor(128, 128, 128)).save(p); },
         D::monochrome},
        {"sixteen-bit grey.png",
         [](const QString& p) { return filled(QImage::Format_Grayscale16, QColor(20, 20, 20)).save(p); }, D::dark},
        // Near-white grey at half opacity: light, not the mid grey its
        // premultiplied value would be.
        {"grey with alpha.png",
         [](const QString& p) {
             return Fixtures::haveFfmpeg() &&
                    Fixtures::ffmpeg({"-f", "lavfi", "-i", "color=c=0xF0F0F080:s=64x48", "-frames:v", "1", "-vf",
                                      "format=rgba,format=ya8", p});
         },
         D::light},
        // Purple at a fifth of full opacity: still purple, not the dark its
        // premultiplied bytes would be.
        {"faint alpha.png",
         [](const QString& p) {
             QColor faint = purple;
             faint.setAlpha(0x36);
             return filled(QImage::Format_ARGB32, faint).save(p);
         },
         D::purple},
        {"cmyk.jpg", [](const QString& p) { return writeCmykJpeg(p, purple); }, D::purple},
        {"photo.jpg", [](const QString& p) { return filled(QImage::Format_RGB32, purple).save(p, "JPG", 95); },
         D::purple},
        {"picture.heic", [](const QString& p) { return writeHeic(p, purple); }, D::purple},
    };
    for (const Case& entry : cases) {
        Extractor::clearCache();
        const QString path = folder.file(QString::fromUtf8(entry.name));
        if (!entry.write(path)) {
            // A case this machine cannot make is reported and passed over; GTEST_SKIP would end
            // the whole test and drop the cases after it.
            std::cout << "cannot make " << entry.name << " here; not checked\n";
            continue;
        }
        const auto palette = Extractor::extract(path);
        ASSERT_TRUE(palette) << entry.name;
        EXPECT_EQ(palette->dominant, entry.expected) << entry.name << ": " << Names::rawValue(palette->dominant).toStdString();
        EXPECT_TRUE(palette->matches(entry.expected, 0.12f)) << entry.name;
    }

    // Decoded pictures handed over in memory: premultiplied and 16-bit
    // premultiplied colour, and a colour table.
    QColor faint = purple;
    faint.setAlpha(0x36);
    // Premultiplied formats store the scaled-down values, so alpha has to be divided out again to
    // find purple. In the one-bit picture entry 1 is black, which would show if the bit values
    // were read the wrong way round.
    for (const QImage& image : {filled(QImage::Format_ARGB32_Premultiplied, faint),
                                filled(QImage::Format_RGBA64_Premultiplied, faint),
                                withColourTable(QImage::Format_MonoLSB, {purple.rgb(), qRgb(0, 0, 0)})}) {
        const auto palette = Extractor::extract(image);
        ASSERT_TRUE(palette) << image.format();
        EXPECT_EQ(palette->dominant, D::purple) << image.format();
    }
}
