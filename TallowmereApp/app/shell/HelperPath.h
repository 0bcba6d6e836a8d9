// Where the indexing helper "furrow" is: $TALLOWMERE_FURROW (development
// builds only), beside the application, in the build tree's helper folder,
// or in the installation's libexec/tallowmere.
#pragma once

#include <QString>

namespace HelperPath {

QString furrow();

} // namespace HelperPath
