// Where the sheets of the preview's action bar come from: each subsystem that
// owns one (clip export, collections, crop and search, renaming, PDF pages,
// moving, file information) registers how to open it for a row. The bar and
// its menu offer a tool or an item only when its sheet is registered, so no
// button opens nothing. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace PreviewSheets {

// What a sheet gets: the row, the 1-based page the host shows (if any), the
// widget to attach to, and `closed`, which the sheet calls when it goes away.
struct Request {
    ResultRow row;
    std::optional<int> currentPage;
    QWidget* parent = nullptr;
    std::function<void()> closed;
};
using Opener = std::function<void(const Request&)>;

// `sheet` is the text of PreviewActions::ActiveSheet ("export", "crop", ...).
void registerSheet(const QString& sheet, Opener opener);
void unregisterSheet(const QString& sheet);
bool has(const QString& sheet);
// False when no opener is registered.
bool open(const QString& sheet, const Request& request);

} // namespace PreviewSheets
