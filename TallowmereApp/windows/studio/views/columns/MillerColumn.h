// One column of the column browser, 250 points wide: a header (the home
// button in the root column, the title, the row count, the refresh button in
// the root column), a hairline, and the lazily painted list of rows. While
// its folder's first listing runs it shows a spinner instead. It reports
// clicks, double clicks and context menu requests on its rows; the column
// browser decides what they do. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "search/ItemGrouping.h"

#include <QWidget>
#include <optional>
#include <vector>

class QLabel;
class QListView;
class QToolButton;
class ActivitySpinner;
class MillerColumnModel;

class MillerColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 250;
    // Longer lists are grouped on a pool thread (grouping may read file
    // facts); they show ungrouped until their groups arrive.
    static constexpr int groupedInPlaceLimit = 1'000;

    MillerColumn(int columnIndex, QWidget* parent = nullptr);

    int columnIndex() const { return m_columnIndex; }
    void setColumnIndex(int columnIndex);
    void setTitle(const QString& title);
    QString title() const;
    // Rows in the order to show; grouped under `groupMode` unless none.
    // `key` names what the rows were made from, so the caller can skip an
    // equal update.
    void setRows(std::vector<ResultRow> rows, ItemGroupMode groupMode, double now, const QString& key = {});
    const QString& rowsKey() const { return m_rowsKey; }
    const std::vector<ResultRow>& rows() const;
    void setSelectedURL(const std::optional<QString>& url);
    // The home button shows in the root column outside the unfiltered library.
    void setHomeShown(bool shown);
    // A spinner in place of the header and list while the first listing runs.
    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }

    // Takes the colours of the current appearance.
    void applyLook();

    QListView* list() const { return m_list; }
    MillerColumnModel* model() const { return m_model; }
    QString countText() const;
    // Where the first `limit` rows sit, as names and centres in `to`'s coordinates.
    std::vector<std::pair<QString, QPoint>> rowPositions(const QWidget* to, int limit) const;

Q_SIGNALS:
    void rowClicked(const ResultRow& row, const std::vector<ResultRow>& rows, int columnIndex);
    void rowDoubleClicked(const ResultRow& row);
    void contextMenuRequested(const ResultRow& row, const QPoint& globalPosition);
    void homeClicked();
    void refreshClicked();

private:
    void updateHeaderButtons();

    int m_columnIndex;
    bool m_loading = false;
    bool m_homeShown = false;
    QString m_rowsKey;
    std::uint64_t m_grouping = 0;  // the newest grouping asked of the pool
    QWidget* m_header;
    QWidget* m_separator;
    QToolButton* m_home;
    QLabel* m_title;
    QLabel* m_count;
    QToolButton* m_refresh;
    QListView* m_list;
    MillerColumnModel* m_model;
    ActivitySpinner* m_spinner;
};
