// The documents tests write wallpapers and suppression ledgers below the XDG
// data and cache folders, which the process reads once: both point into a
// private temporary folder before any test runs, removed when it ends.
#pragma once

#include <QString>

namespace PrivateHomes {

// The XDG_DATA_HOME of this test process.
QString dataHome();

} // namespace PrivateHomes
