// The builtin image embedder's HEIF pictures, decoded through libheif. Any
// thread.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <variant>

namespace EmbedderHeifPicture {

// True when a file starting with these bytes is a HEIF container.
bool looksLikeHeif(const QByteArray& head);

// The primary picture of the file (its path as the system names it), scaled
// down to fit `maxSide`, or the reason it can't be read.
std::variant<QImage, QString> decode(const QByteArray& path, int maxSide);

} // namespace EmbedderHeifPicture
