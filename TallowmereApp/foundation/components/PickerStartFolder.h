// The folder a file or folder picker opens in. Left to itself a dialog opens
// in the process's working folder, which means nothing to the user (often
// "/" or wherever the session started the application): every picker asks
// here instead. Main thread.
#pragma once

#include <QString>

namespace PickerStartFolder {

// `preferred` when it is an existing folder; else the folder of `nearPath`
// (itself when it is a folder) when that exists; else the home folder.
QString resolve(const QString& preferred, const QString& nearPath = {});

} // namespace PickerStartFolder
