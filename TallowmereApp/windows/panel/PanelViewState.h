// What the panel's result views show and how they report the user's
// gestures: the result set, the just-landed files, the selection, the
// marks, the weaker fold, the card size and the search phase. The views
// keep no state of their own beyond hover and thumbnails; they read this
// object on every change and send every gesture back through its signals,
// which the panel's controller answers. Tests and the picture program fill
// it by hand. GUI thread.
#pragma once

#include "components/ResultSet.h"

#include <QObject>
#include <QPoint>
#include <QSet>
#include <QStringList>
#include <optional>

class QWidget;

namespace PanelViews {
// The selection value of the weaker fold row, the controller's: U+0000
// followed by "weaker". No file row carries it (row ids are absolute paths).
const QString& weakerRowID();
// The just-landed list shows at most this many files, captioned ⌘1 to ⌘8.
inline constexpr int justLandedLimit = 8;
} // namespace PanelViews

class PanelViewState : public QObject {
    Q_OBJECT
public:
    explicit PanelViewState(QObject* parent = nullptr) : QObject(parent) {}

    const ResultSet& results() const { return m_results; }
    const std::vector<ResultRow>& recentLandedRows() const { return m_recentLanded; }
    const std::optional<QString>& selection() const { return m_selection; }
    const QSet<QString>& markedIDs() const { return m_marked; }
    const QStringList& markedOrder() const { return m_markedOrder; }
    bool showWeaker() const { return m_showWeaker; }
    // Whether the user moved the selection since last typing; not observed.
    bool navigated() const { return m_navigated; }
    double gridCardSize() const { return m_gridCardSize; }
    bool isCardlessGrid() const { return m_cardless; }
    bool isPrivacyShieldActive() const;

    // Setters notify only when the value changes.
    void setResults(const ResultSet& results);
    void setRecentLandedRows(const std::vector<ResultRow>& rows);
    void setSelection(const std::optional<QString>& selection);
    void setMarkedIDs(const QStringList& markedOrder);
    void setShowWeaker(bool value);
    void setNavigated(bool value) { m_navigated = value; }
    void setGridCardSize(double size);
    void setCardlessGrid(bool value);
    // Overrides the shared shield's switch (tests and pictures); none reads
    // `PrivacyShieldStore::shared()`.
    void setPrivacyShieldOverride(std::optional<bool> active);

    // The list's own select action: selection to the row, navigated on.
    void selectRow(const ResultRow& row);
    // The URLs a drag of `row` carries: every marked file in marking order
    // when two or more are marked and the row is one of them, else its own.
    QStringList dragURLs(const ResultRow& row) const;
    // A row by id among ranked, weaker and just-landed rows.
    std::optional<ResultRow> row(const QString& id) const;

Q_SIGNALS:
    void resultsChanged();
    void recentLandedRowsChanged();
    void selectionChanged();
    void marksChanged();
    void showWeakerChanged();
    void gridChanged();
    void shieldChanged();

    // Gestures, for the controller (Command toggles a mark, Shift marks a
    // range, neither clears the marks; then the row is selected).
    void rowClicked(const ResultRow& row, Qt::KeyboardModifiers modifiers);
    // Double click: select the row, then open it.
    void rowOpenRequested(const ResultRow& row);
    void weakerToggleRequested();
    // `source` is the view under the pointer (the menu's and drag's owner).
    void contextMenuRequested(const ResultRow& row, const QPoint& globalPosition, QWidget* source);
    // A press moved beyond the drag distance; `urls` is dragURLs(row).
    void dragRequested(const ResultRow& row, const QStringList& urls, QWidget* source);

private:
    ResultSet m_results;
    std::vector<ResultRow> m_recentLanded;
    std::optional<QString> m_selection;
    QSet<QString> m_marked;
    QStringList m_markedOrder;
    bool m_showWeaker = false;
    bool m_navigated = false;
    double m_gridCardSize = 200;
    bool m_cardless = true;
    std::optional<bool> m_shieldOverride;
};
