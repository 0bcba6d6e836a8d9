// A picture's properties (size, orientation, camera and exposure fields,
// colour model) from exiv2, Qt's image reader and libheif. Only headers and
// metadata blocks are read; no pixels are
// decoded. exiv2 throws on damaged files; every throw is caught here and
// leaves the fields it would have filled absent.
#include "extract/libraries/PictureProperties.h"

#include "extract/libraries/HeifPicture.h"
#include "extract/libraries/LibraryMessages.h"
#include "extract/libraries/PictureFile.h"

#include <QColorSpace>
#include <QFileInfo>
#include <QImageReader>
#include <QPixelFormat>
#include <exiv2/exiv2.hpp>
#include <libheif/heif.h>
#include <mutex>

namespace {

// Each exiv2 read passes through here first. The XMP parser's initialisation is not thread-safe,
// so call_once makes concurrent first callers wait until one of them has finished all three steps.
void prepareExiv2() {
    static std::once_flag once;
    std::call_once(once, [] {
        LibraryMessages::install();
        Exiv2::XmpParser::initialize();
        Exiv2::enableBMFF(true);
    });
}


// Absent when the key is missing or its value is not stored as ASCII. A value made up only of
// padding or blanks comes back as a present but empty string.
std::optional<QString> textValue(const Exiv2::ExifData& exif, const char* key) {
    const auto found = exif.findKey(Exiv2::ExifKey(key));
    if (found == exif.end() || found->typeId() != Exiv2::asciiString) return std::nullopt;
    // EXIF text is NUL-padded ASCII; the padding is not part of the value.
    std::string text = found->toString();
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed();
}

// Gates the number readers below: text, undefined bytes and other types are refused here, so their
// characters are never converted into a number.
bool isNumeric(Exiv2::TypeId type) {
    switch (type) {
    case Exiv2::unsignedByte: case Exiv2::unsignedShort: case Exiv2::unsignedLong: case Exiv2::unsignedRational:
    case Exiv2::signedByte: case Exiv2::signedShort: case Exiv2::signedLong: case Exiv2::signedRational:
    case Exiv2::tiffFloat: case Exiv2::tiffDouble:
        return true;
    default:
        return false;
    }
}

// Reads the first component only; a missing key, a non-numeric type or an empty value gives
// nothing.
std::optional<double> realValue(const Exiv2::ExifData& exif, const char* key) {
    const auto found = exif.findKey(Exiv2::ExifKey(key));
    if (found == exif.end() || !isNumeric(found->typeId()) || found->count() < 1) return std::nullopt;
    // Rationals are divided as doubles, since toFloat would round first: 28/10 gives 2.8, not the
    // nearest float widened to 2.7999999523.
    if (found->typeId() == Exiv2::unsignedRational || found->typeId() == Exiv2::signedRational) {
        const Exiv2::Rational value = found->toRational(0);
        // A zero denominator would give infinity or NaN, so the field counts as absent.
        if (value.second == 0) return std::nullopt;
        return double(value.first) / double(value.second);
    }
    return double(found->toFloat(0));
}

std::optional<int> integerValue(const Exiv2::ExifData& exif, const char* key) {
    const auto found = exif.findKey(Exiv2::ExifKey(key));
    if (found == exif.end() || !isNumeric(found->typeId()) || found->count() < 1) return std::nullopt;
    return int(found->toLong(0));
}

// The group is the middle part of a key: "Photo" in "Exif.Photo.FNumber".
bool hasGroup(const Exiv2::ExifData& exif, const char* group) {
    for (const Exiv2::Exifdatum& datum : exif)
        if (datum.groupName() == group) return true;
    return false;
}

// Writes into `properties` as it goes, so what was stored before a throw survives. `opened` is
// only ever raised here, never lowered, because an earlier reader may already have set it.
void readExiv2(const QString& path, PictureProperties& properties, bool& opened) {
    prepareExiv2();
    try {
        const ReadableFile file(path);
        if (!file.isOpen()) return;
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(file.libraryPath().toStdString());
        if (!image.get()) return;
        image->readMetadata();
        opened = true;
        // A size of zero means exiv2 does not know it; the fields then keep what they held.
        if (image->pixelWidth() > 0 && image->pixelHeight() > 0) {
            properties.pixelWidth = image->pixelWidth();
            properties.pixelHeight = image->pixelHeight();
        }
        if (image->iccProfileDefined()) {
            const Exiv2::DataBuf* icc = image->iccProfile();
            const QColorSpace space = QColorSpace::fromIccProfile(
                QByteArray(reinterpret_cast<const char*>(icc->pData_), qsizetype(icc->size_)));
            if (space.isValid() && !space.description().isEmpty()) properties.profileName = space.description();
        }
        const Exiv2::ExifData& exif = image->exifData();
        // No EXIF is not a failure: the size, the profile name and `opened` set above still stand.
        if (exif.empty()) return;
        if (auto x = realValue(exif, "Exif.Image.XResolution")) {
            // Resolution unit 3 is centimetres; 2 (or none) is inches.
            const std::optional<int> unit = integerValue(exif, "Exif.Image.ResolutionUnit");
            // For example, 118 dots per centimetre become 118 * 2.54 = 299.72 per inch.
            properties.dpiWidth = unit && *unit == 3 ? *x * 2.54 : *x;
        }
        if (hasGroup(exif, "Photo")) {
            // Filled locally and stored at the end, so a throw midway leaves `exif` wholly absent
            // rather than half filled. Single fields can still be absent in a stored one.
            PictureProperties::Exif photo;
            photo.dateTimeOriginal = textValue(exif, "Exif.Photo.DateTimeOriginal");
            photo.isoSpeed = integerValue(exif, "Exif.Photo.ISOSpeedRatings");
            photo.focalLength = realValue(exif, "Exif.Photo.FocalLength");
            photo.fNumber = realValue(exif, "Exif.Photo.FNumber");
            photo.exposureTime = realValue(exif, "Exif.Photo.ExposureTime");
            photo.lensModel = textValue(exif, "Exif.Photo.LensModel");
            properties.exif = photo;
        }
        // One entry of this group is enough, so a picture with only a resolution gets a `tiff`
        // whose make and model are both absent.
        if (hasGroup(exif, "Image")) {
            PictureProperties::Tiff tiff;
            tiff.make = textValue(exif, "Exif.Image.Make");
            tiff.model = textValue(exif, "Exif.Image.Model");
            properties.tiff = tiff;
        }
    } catch (...) {
        // A damaged metadata block: keep whatever was read before it.
    }
}

// The bytes decide the format, so a picture with the wrong extension is still read. A file that
// could not be opened yields an empty reader, which fails canRead and leaves `opened` alone.
void readHeader(const QString& path, PictureProperties& properties, bool& opened) {
    const PictureFile file(path);
    const auto reader = file.reader(true);
    if (!reader->canRead()) return;
    opened = true;
    // Invalid when the format's handler can't tell the size without decoding; the size is then
    // left for exiv2 to supply.
    const QSize size = reader->size();
    if (size.isValid() && size.width() > 0 && size.height() > 0) {
        properties.pixelWidth = size.width();
        properties.pixelHeight = size.height();
    }
    const QImage::Format format = reader->imageFormat();
    // Some handlers report garbage for a damaged header; only real formats count.
    if (format <= QImage::Format_Invalid || format >= QImage::NImageFormats) return;
    const QPixelFormat pixel = QImage::toPixelFormat(format);
    // Everything outside this list is reported as RGB, indexed colour included.
    const bool gray = format == QImage::Format_Grayscale8 || format == QImage::Format_Grayscale16 ||
                      format == QImage::Format_Mono || format == QImage::Format_MonoLSB ||
                      format == QImage::Format_Alpha8;
    properties.colorModel = gray ? QStringLiteral("Gray") : QStringLiteral("RGB");
    properties.hasAlpha = pixel.alphaUsage() == QPixelFormat::UsesAlpha;
}

void readHeif(const QString& path, PictureProperties& properties, bool& opened) {
    const ReadableFile file(path);
    if (!file.isOpen()) return;
    heif_context* context = heif_context_alloc();
    if (!context) return;
    heif_image_handle* handle = nullptr;
    // The primary image is asked for only once the file has been read. The handle exists only when
    // both calls succeed, so it is released inside the branch, while the context is freed on
    // either outcome.
    if (heif_context_read_from_file(context, file.libraryPath().constData(), nullptr).code == heif_error_Ok &&
        heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok) {
        opened = true;
        properties.pixelWidth = heif_image_handle_get_width(handle);
        properties.pixelHeight = heif_image_handle_get_height(handle);
        properties.hasAlpha = heif_image_handle_has_alpha_channel(handle) != 0;
        properties.colorModel = QStringLiteral("RGB");
        heif_image_handle_release(handle);
    }
    heif_context_free(context);
}

} // namespace

namespace PicturePropertiesReader {

// One reader succeeding is enough for a result, as both raise the same `opened`.
std::optional<PictureProperties> read(const QString& path) {
    PictureProperties properties;
    bool opened = false;
    // The image header first, so that its own size wins over a size that
    // metadata (a stale EXIF dimension) may claim.
    if (HeifPicture::isHeifName(path)) readHeif(path, properties, opened);
    else readHeader(path, properties, opened);
    // Copied before exiv2 runs, because it overwrites the same fields. With a header of 4000 x
    // 3000 and a metadata claim of 1600 x 1200, the result is 4000 x 3000; without a header size,
    // exiv2's stays.
    const std::optional<int> width = properties.pixelWidth;
    const std::optional<int> height = properties.pixelHeight;
    readExiv2(path, properties, opened);
    if (width && height) {
        properties.pixelWidth = width;
        properties.pixelHeight = height;
    }
    if (!opened) return std::nullopt;
    return properties;
}

} // namespace PicturePropertiesReader
