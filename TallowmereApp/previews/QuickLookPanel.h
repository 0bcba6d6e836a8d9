// The preview window as QuickLookCoordinator drives it: whether it is on
// screen, showing one file (at the row's page or moment when a row is given)
// and closing. QuickLookWindow is the live one; tests give a recording fake.
#pragma once

#include "components/ResultRow.h"

#include <QString>
#include <optional>

class QuickLookPanel {
public:
    virtual ~QuickLookPanel() = default;
    virtual bool isVisible() const = 0;
    // Shows `url` (read again, also when it is the file already shown) and
    // brings the window to the front.
    virtual void present(const QString& url, const std::optional<ResultRow>& row) = 0;
    virtual void close() = 0;
};
