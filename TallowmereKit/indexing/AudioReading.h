// Audio in the batch run is read by its metadata only: no sound is cut into
// windows or embedded. Used by Indexer (AudioReading.cpp).
#pragma once

#include <QString>

namespace AudioReading {
// The duration as the file's info and note write it.
QString durationText(double seconds);  // one decimal
QString wholeSeconds(double seconds);  // cut toward zero; "0" when not finite
} // namespace AudioReading
