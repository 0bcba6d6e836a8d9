// What the quick-action menu reaches of the search panel it opens over: the
// row whose menu is open and closing that menu, the panel's sheets for a row
// and the panel's services. A sheet left unset is one the panel cannot show,
// and the menu does not offer it. The shell fills one from its panel for
// every menu it makes (assembly/QuickActionPanel). GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "quickactions/QuickActionServices.h"

#include <QString>
#include <functional>
#include <optional>

struct QuickActionPanelLink {
    // The ID of the row whose menu the panel shows, if any.
    std::function<std::optional<QString>()> openMenuRow;
    // Closes the panel's menu.
    std::function<void()> closeMenu;
    // The panel's sheets for a row.
    std::function<void(const ResultRow&)> smartRename;
    std::function<void(const ResultRow&)> moveToFolder;
    std::function<void(const ResultRow&)> saveToBin;
    std::function<void(const ResultRow&)> pdfCut;
    QuickActionServices services;
};
