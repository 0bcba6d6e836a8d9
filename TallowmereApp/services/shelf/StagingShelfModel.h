// The staging shelf's bar without its widget: the rows of the shelf store,
// one chip model per staged row id (kept while the id stays, made anew when
// it comes back), the header count, the host's shield flag handed to every
// chip, the click action of the host (none in the drop panel), and the bar's
// actions: Copy All, Share All (the desktop's mail composer with every file
// attached; unavailable where there is none), the files Drag All carries and
// Clear. It follows the store's change signal and the shared shield.
//
// One per view; GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "shelf/StagingShelfServices.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>

class PageUndoHistory;
class StagedFileChipModel;

class StagingShelfModel : public QObject {
    Q_OBJECT
public:
    // `onSelectRow` runs when a chip is clicked; empty: a click does nothing.
    StagingShelfModel(const StagingShelfServices& services, bool isPrivacyShieldActive,
                      std::function<void(const ResultRow&)> onSelectRow, QObject* parent = nullptr);

    const QList<ResultRow>& rows() const;
    bool isEmpty() const { return rows().isEmpty(); }
    // The chips in shelf order.
    const QList<StagedFileChipModel*>& chips() const { return m_chips; }
    // "· 3".
    QString countText() const;
    QStringList dragURLs() const;

    void setPrivacyShieldActive(bool active);
    bool isPrivacyShieldActive() const { return m_shieldActive; }
    // Known once the search for the mail composer has answered.
    bool canShare() const { return m_canShare; }

    void copyAll();
    void shareAll();
    // Empties the shelf; `history`: the page the shelf is shown on.
    void clear(PageUndoHistory* history = nullptr);
    void unstage(const ResultRow& row);

    const StagingShelfServices& services() const { return m_services; }

Q_SIGNALS:
    // The list of chips changed (rows came, went or were renamed).
    void rowsChanged();
    void shareAvailabilityChanged(bool available);

private:
    void reconcile();
    void setCanShare(bool canShare);

    StagingShelfServices m_services;
    bool m_shieldActive = false;
    bool m_canShare = false;
    std::function<void(const ResultRow&)> m_onSelectRow;
    QList<StagedFileChipModel*> m_chips;
};
