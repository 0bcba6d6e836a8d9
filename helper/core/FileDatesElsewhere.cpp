// furrow-core links no field library. The organizer's scan names one reader
// of file contents all the same: the date a picture, video or PDF carries,
// which the timeline recipes file by. `furrow organize-scan` hands every
// timeline scan to furrow-verbs before it scans (handToFurrowVerbs), so in
// this program that reader is never reached; should it be, it fails loudly
// rather than file a photo under its copy's date. Being defined here, the
// library's reader (CarriedDate.cpp, with exiv2, FFmpeg and poppler behind
// it) is never linked into furrow-core.
#include "extract/CarriedDate.h"

#include "Platform/Error.h"

namespace CarriedDate {

std::optional<double> read(const QString&, const Calendar&) {
    throw TallowmereError(QStringLiteral("furrow-core reads no file contents: a timeline scan is furrow-verbs' to run"));
}

} // namespace CarriedDate
