// Reading a file row's `info` column: a JSON object of text values written by
// the indexer (camera, dimensions, pages, "taken"...). Anything else reads as
// empty, so a damaged column never fails a search. Pure; any thread.
#pragma once

#include <QMap>
#include <QString>
#include <optional>

namespace IndexInfo {
QMap<QString, QString> dictionary(const std::optional<QString>& json);
}
