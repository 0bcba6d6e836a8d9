// The moment a picture was taken, as its camera stored it in Exif
// (DateTimeOriginal, "YYYY:MM:DD hh:mm:ss"), read with exiv2. Used by picture
// preparation; stateless, any thread.
#pragma once

#include <QString>
#include <optional>

namespace PictureDate {

std::optional<QString> taken(const QString& path);

}  // namespace PictureDate
