// Reads a picture's properties without decoding its pixels: size, colour
// model, alpha, embedded profile, resolution and the camera's EXIF and TIFF
// fields. exiv2 reads the metadata (HEIC included), Qt's image reader and
// libheif the header facts. Used by the metadata inspector on its caller's
// thread.
#pragma once

#include <QString>
#include <optional>

struct PictureProperties {
    std::optional<int> pixelWidth;
    std::optional<int> pixelHeight;
    std::optional<QString> colorModel;  // "RGB" or "Gray"
    std::optional<QString> profileName;
    std::optional<bool> hasAlpha;
    std::optional<double> dpiWidth;

    // Present when the picture carries EXIF (photo) fields.
    struct Exif {
        std::optional<QString> dateTimeOriginal;
        std::optional<int> isoSpeed;
        std::optional<double> focalLength;
        std::optional<double> fNumber;
        std::optional<double> exposureTime;
        std::optional<QString> lensModel;
    };
    // Present when the picture carries TIFF (image) fields.
    struct Tiff {
        std::optional<QString> make;
        std::optional<QString> model;
    };
    std::optional<Exif> exif;
    std::optional<Tiff> tiff;
};

namespace PicturePropertiesReader {
// Absent when the file is not a picture that any of the readers can open.
std::optional<PictureProperties> read(const QString& path);
} // namespace PicturePropertiesReader
