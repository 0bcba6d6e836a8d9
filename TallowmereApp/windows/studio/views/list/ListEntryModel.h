// What the list view's scrolling body shows, flattened into one column of
// entries: section headers and their rows (a collapsed section keeps its
// header with the full count and drops its rows; a row of two groups is
// listed in both), or the rows alone without grouping; then the fold of
// weaker results and, while it is open, the weaker rows in one flat run;
// then the caller's footer. Rebuilt whole when the rows, their order, the
// grouping, the collapsed sections or the fold change; the selection and
// hover are read when painting and never rebuild it. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "search/ItemGrouping.h"

#include <QAbstractListModel>
#include <QSet>
#include <functional>
#include <optional>
#include <vector>

struct ListEntry {
    enum class Kind { section, row, weakerToggle, weakerRow, footer };
    Kind kind = Kind::row;
    ResultRow row;             // rows and weaker rows
    GroupBucket bucket;        // sections
    int count = 0;             // a section's rows, the fold's weaker results
    bool collapsed = false;    // a collapsed section; an open fold
    bool isRow() const { return kind == Kind::row || kind == Kind::weakerRow; }
};

class ListEntryModel : public QAbstractListModel {
    Q_OBJECT
public:
    struct Inputs {
        std::vector<ResultRow> rows;     // in the order shown (sorted, or the caller's)
        std::vector<ResultRow> weaker;   // in the order shown; empty: no fold
        bool grouped = false;
        QSet<QString> collapsedSections;
        bool showWeaker = false;
        bool hasFooter = false;
        // The groups of a row under the grouping mode.
        std::function<std::vector<GroupBucket>(const ResultRow&)> bucketsFor;
    };

    explicit ListEntryModel(QObject* parent = nullptr);

    // The flattened entries for `inputs`.
    static std::vector<ListEntry> entriesFor(const Inputs& inputs);

    void setEntries(std::vector<ListEntry> entries);
    const std::vector<ListEntry>& entries() const { return m_entries; }
    const ListEntry& entry(int index) const { return m_entries[size_t(index)]; }
    // The first entry showing the row `id`, or -1.
    int firstIndexOf(const QString& id) const;

    // Gives the accessibility label of a row; set by the view.
    std::function<QString(const ResultRow&)> accessibleText;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<ListEntry> m_entries;
};
