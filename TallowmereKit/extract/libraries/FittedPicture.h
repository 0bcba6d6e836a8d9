// The one reader of a picture at a bounded size, for every thumbnail,
// preview, palette and picture vector: the file opened through PictureFile
// (a regular file, never a FIFO or device), HEIF through libheif, the
// picture upright and at most `maxSide` pixels on its longer side.
// Qt scales a 1-bit picture smoothly into a new 1-bit picture with a
// black-and-white colour table, whether the reader scales it (a scaled read)
// or the caller does: a one-colour PNG comes back grey, a two-colour drawing
// as dithered noise. Pictures with a colour table are therefore decoded
// whole and turned into 32-bit pixels before they are scaled; the others
// keep the decoder's own scaled read (JPEG decodes at 1/2, 1/4 or 1/8 of its
// pixels). Stateless; any thread.
#pragma once

#include <QImage>
#include <QString>

class QImageReader;

namespace FittedPicture {

// The picture `reader` is set to read (its auto-transform is the caller's
// choice), at most `maxSide` on its longer side (0: full size), never with
// a colour table. A null image when it can't be decoded.
QImage read(QImageReader& reader, int maxSide);

// The picture file at `path`, upright, at most `maxSide` on its longer side
// (0: full size): read by the format its name gives, else by its bytes. A
// null image when it can't be read, with the reason in `error` when given
// ("not a regular file", the system's word, the decoder's).
QImage read(const QString& path, int maxSide, QString* error = nullptr);

} // namespace FittedPicture
