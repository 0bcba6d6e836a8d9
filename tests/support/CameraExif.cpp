// writeCameraExif (TestSupport.h), in a file of its own: the test support is
// an archive, and only the suites that write a photograph's Exif take this
// member and with it exiv2, which every other test program then never loads.
#include "TestSupport.h"

#include <cstdint>
#include <exiv2/exiv2.hpp>

void writeCameraExif(const QString& path) {
    auto image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    Exiv2::ExifData exif = image->exifData();
    exif["Exif.Image.Make"] = "Acme";
    exif["Exif.Image.Model"] = "Shooter 9";
    exif["Exif.Image.XResolution"] = Exiv2::Rational(300, 1);
    exif["Exif.Image.ResolutionUnit"] = std::uint16_t(2);
    exif["Exif.Photo.FNumber"] = Exiv2::Rational(18, 10);
    exif["Exif.Photo.ExposureTime"] = Exiv2::Rational(1, 250);
    exif["Exif.Photo.FocalLength"] = Exiv2::Rational(425, 100);
    exif["Exif.Photo.ISOSpeedRatings"] = std::uint16_t(400);
    exif["Exif.Photo.DateTimeOriginal"] = "2023:07:14 18:02:55";
    exif["Exif.Photo.LensModel"] = "Wide 4mm";
    image->setExifData(exif);
    image->writeMetadata();
}
