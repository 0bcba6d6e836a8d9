// The right drawer's rules as plain functions, read by the drawer and by the
// window's notification receivers: the preview picture's size for a stored
// drawer width, which tab a closed or toggled tab leaves behind, which shown
// row a collection entry stands for, the query that lists an origin's files,
// which rows reveal the preview on selection, and whether the drawer is open
// on the page shown. Pure functions of their arguments (and of the context's
// model and settings); GUI thread where a context is read.
#pragma once

#include "components/ResultRow.h"
#include "components/StudioAnimation.h"
#include "components/StudioViewMode.h"
#include "prefs/PreferenceValues.h"
#include "studio/window/StudioWindowState.h"

#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

class UserDefaults;
struct CollectionItem;
struct DiscoveredSource;
struct StudioWindowContext;

class StudioDrawerRules {
public:
    // The stored drawer width as stored (no clamping), else the default.
    static double storedDrawerWidth(const UserDefaults& defaults);
    // The preview picture inside a drawer of stored width `width`:
    // max(W − 24, 180) wide and min(max(W × 0.72, 110), 200) high.
    static QSizeF pictureSize(double width);

    // The tab shown once the collections or information tab is left: the
    // collections when the information tab was opened over them (`before`),
    // else the preview while it is wanted outside the columns view, else none.
    static std::optional<StudioRightDrawerTab> tabAfterLeaving(StudioViewMode mode, bool showsPreview,
                                                               std::optional<StudioRightDrawerTab> before = std::nullopt);
    // Toggling `tab`: leaves it when it is shown (`current` is the tab on
    // screen, none while the drawer is hidden), else opens it.
    static std::optional<StudioRightDrawerTab> toggled(std::optional<StudioRightDrawerTab> current,
                                                       StudioRightDrawerTab tab, StudioViewMode mode,
                                                       bool showsPreview,
                                                       std::optional<StudioRightDrawerTab> before = std::nullopt);

    // The motion of a change of the open tab: a 0.05 s ease-out under reduce
    // motion, else a critically damped spring of response 0.22 s.
    static MotionSpec tabMotion(bool reduceMotion);

    // Whether the shown `row` stands for the collection entry `item`: same
    // file, and for a moment of a recording the same moment, for a PDF page
    // the same page, for anything else an entry without moment or page.
    static bool matches(const ResultRow& row, const CollectionItem& item);
    static std::optional<ResultRow> firstMatch(const std::vector<ResultRow>& rows, const CollectionItem& item);

    // The search that lists an origin's files: "from:" and the id, or the
    // title in double quotes when the id holds a hyphen or a blank. Quotes
    // inside the title are dropped so they cannot end the quoted text early.
    static QString originQuery(const DiscoveredSource& source);

    // Whether selecting `row` reveals the preview under `mode`.
    static bool autoReveals(PreviewAutoRevealMode mode, const std::optional<ResultRow>& row);

    // The library's start page with folders to search and searchable files.
    static bool isHomeLaunchpad(const StudioWindowContext& context);
    // Whether the drawer shows on the page shown: never on a workflow page,
    // only the collections tab on the start page, only the collections and
    // information tabs in the columns view, any open tab elsewhere.
    static bool isRightDrawerOpen(const StudioWindowContext& context);
};
