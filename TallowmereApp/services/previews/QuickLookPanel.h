// The preview window as QuickLookCoordinator drives it: whether it is on
// screen, showing one file (at the row's page or moment when a row is given),
// which file that is, moving it to a page or moment, and closing. QuickLookWindow is the live one; tests give a recording fake.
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
    // The file shown now (empty when none).
    virtual QString currentItemPath() const { return {}; }
    // Moves the shown file to a place: "CurrentPage" (a page counted from 0)
    // or "CurrentTime" (seconds); other keys are ignored.
    virtual void setDisplayState(const QString& key, double value) { (void)key, (void)value; }
};
