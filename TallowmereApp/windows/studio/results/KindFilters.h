// The row of small toggle chips under the browsing window's title row that
// narrows a search to one kind of file: All, Images, Documents, Video,
// Audio and, when code folders are chosen, Code. Everything it shows is read
// from the window model (kind filter, query text, counts by kind, whether
// the query is a code query) and every click writes the model's kind filter,
// whose own change handling reruns the search. The header shows the row
// only while a query is active and calls `refresh` when the model changes.
// GUI thread.
#pragma once

#include "components/ResultSet.h"

#include <QWidget>
#include <map>
#include <optional>
#include <vector>

class KindFilterChip;
class SearchModel;

// What one chip shows, worked out from the model.
struct KindChipFace {
    std::optional<ResultGroupKind> kind;  // none: All
    QString title;                        // localised
    QString symbol;                       // empty: no symbol
    int shortcut = 1;                     // the digit in the tooltip
    bool selected = false;
    std::optional<int> count;             // the number shown, if any
    QString tooltip;                      // "Video (⌘4)", localised
    bool operator==(const KindChipFace&) const = default;
};

class KindFilters : public QWidget {
    Q_OBJECT
public:
    KindFilters(SearchModel& search, bool showsCode, QWidget* parent = nullptr);

    // Whether the divider and the Code chip are built (code folders chosen).
    void setShowsCode(bool showsCode);
    bool showsCode() const { return m_showsCode; }
    // Brings every chip up to date with the model.
    void refresh();

    // The chips, left to right, for a model state (no Code chip without
    // `showsCode`).
    static std::vector<KindChipFace> faces(const std::optional<ResultGroupKind>& filter, bool isCode,
                                           const QString& query, const std::map<ResultGroupKind, int>& counts,
                                           bool showsCode);
    // The kind filter after a click on the chip of `chip` (none: All).
    static std::optional<ResultGroupKind> afterClick(const std::optional<ResultGroupKind>& filter,
                                                     const std::optional<ResultGroupKind>& chip);
    // The chip shown now for a kind (none: All), or null.
    KindFilterChip* chip(const std::optional<ResultGroupKind>& kind) const;
    // The chips shown now, left to right.
    std::vector<KindFilterChip*> shownChips() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SearchModel& m_search;
    bool m_showsCode;
    std::vector<KindFilterChip*> m_chips;  // All, the four kinds, Code
    QWidget* m_divider;
};
