// The entries of one of the panel's result views, built from the view
// state: the ranked rows, the weaker fold (the list's fold row or the
// grid's toggle) and, while it is open, the weaker rows; or the just-landed
// heading and its first eight files. Each entry is keyed by its row's id
// (the fold by `weakerRowID`). Rebuilt when the rows or the fold change;
// selection, marks and the shield only repaint. GUI thread.
#pragma once

#include "panel/PanelViewState.h"

#include <QAbstractListModel>

enum class PanelEntryKind { file, weakerFold, header };

struct PanelEntry {
    PanelEntryKind kind = PanelEntryKind::file;
    ResultRow row;           // file entries
    QString id;              // row id, weakerRowID for the fold, empty for the header
    bool weaker = false;     // drawn at 85 % opacity
    int landedIndex = -1;    // 0 … 7 in the just-landed list
};

class PanelEntryModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The grid holds the same entries as the result list; its cards have
    // their own tooltips and accessibility labels.
    enum class Source { results, justLanded, grid };
    enum Role { EntryRole = Qt::UserRole + 1, IDRole };

    PanelEntryModel(PanelViewState& state, Source source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const PanelEntry& entry(int index) const { return m_entries[size_t(index)]; }
    int count() const { return int(m_entries.size()); }
    // The entry keyed by `id`, or -1.
    int indexOf(const QString& id) const;
    PanelViewState& state() const { return m_state; }
    Source source() const { return m_source; }

    // The entries that a state builds, in order (pure; tests read them).
    static std::vector<PanelEntry> entries(const PanelViewState& state, Source source);

private:
    void rebuild();
    void repaintAll();

    PanelViewState& m_state;
    Source m_source;
    std::vector<PanelEntry> m_entries;
};
