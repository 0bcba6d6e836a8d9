// The one registry of the application's sheets: each subsystem that owns a
// sheet (clip export, collections, crop and search, renaming, PDF pages,
// moving, file information) registers, under one name, how to make its
// dialog for a row. Every host presents sheets from here: the preview's
// action bar and its menu (which offer a tool only when its sheet is
// registered, so no button opens nothing), the search panel and the browsing
// window. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QDialog;
class QWidget;

namespace PreviewSheets {

// What a sheet gets: the row, the 1-based page the host shows (if any), the
// widget to attach to, and `closed`, which the sheet calls when it goes away.
// The other callbacks are for sheets that hand back a result; a host leaves
// the ones it has no use for empty.
struct Request {
    ResultRow row;
    std::optional<int> currentPage;
    QWidget* parent = nullptr;
    std::function<void()> closed;
    // A rename sheet renamed the file; the new path.
    std::function<void(const QString& newPath)> renamed;
    // A crop sheet asks for a search by the cropped picture.
    std::function<void(const QImage& picture)> searchCrop;
    // Sheets over several files (a timeline export): the rows, in display order.
    std::vector<ResultRow> rows;
    // The size the sheet is shown at, when the caller fixes one (the file
    // information drawer's frame).
    QSize frame;
    // The privacy shield's state when the sheet was asked for, for sheets
    // that show file details.
    std::optional<bool> privacyShieldActive;
};
using Opener = std::function<void(const Request&)>;
// Makes the sheet's dialog, parented to `request.parent`, without showing it.
using DialogMaker = std::function<QDialog*(const Request&)>;

// `sheet` is the text of PreviewActions::ActiveSheet ("export", "crop", ...)
// or another host's name for a sheet ("timelineExport", ...).
void registerSheet(const QString& sheet, Opener opener);
// Registers a sheet by its dialog; `open` shows it window-modal on the
// parent's window, deletes it when it closes and calls `closed` then.
void registerDialog(const QString& sheet, DialogMaker maker);
void unregisterSheet(const QString& sheet);
bool has(const QString& sheet);
// False when no opener is registered.
bool open(const QString& sheet, const Request& request);
// The dialog of a sheet registered with `registerDialog`, for hosts that
// present and close it themselves; null when there is none.
QDialog* makeDialog(const QString& sheet, const Request& request);

} // namespace PreviewSheets
