#include "extract/libraries/PictureDate.h"

#include "Platform/ReadableFile.h"
#include "extract/libraries/LibraryMessages.h"

#include <exiv2/exiv2.hpp>

#include <mutex>

namespace PictureDate {

std::optional<QString> taken(const QString& path) {
    static std::once_flag setup;
    std::call_once(setup, [] {
        // HEIC keeps its Exif in a BMFF box that exiv2 only reads when asked;
        // its own messages go to the log, not between ours.
        Exiv2::enableBMFF(true);
        LibraryMessages::install();
    });
    try {
        const ReadableFile file(path);
        if (!file.isOpen()) return std::nullopt;
        auto image = Exiv2::ImageFactory::open(file.libraryPath().toStdString());
        if (!image.get()) return std::nullopt;
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        const auto found = exif.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
        if (found == exif.end() || found->typeId() != Exiv2::asciiString) return std::nullopt;
        const QString text = QString::fromStdString(found->toString()).trimmed();
        if (text.isEmpty()) return std::nullopt;
        return text;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace PictureDate
