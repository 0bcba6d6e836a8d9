#include "PrivateHomes.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

struct Homes {
    Homes() {
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath(QStringLiteral("data"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(root.filePath(QStringLiteral("cache"))));
    }
    QTemporaryDir root;
};

// Made during static initialisation, before main() and any test.
const Homes homes;

} // namespace

namespace PrivateHomes {

QString dataHome() { return homes.root.filePath(QStringLiteral("data")); }

} // namespace PrivateHomes
