// The pinned files the home shows, kept up to date off the GUI thread: a
// pin, an unpin or a change of the privacy shield starts a check of which
// pinned files still exist on a worker (a drive that hangs never stalls the
// window); the newest answer only becomes the rows, filtered by the shield
// and the private collection as the pinned store's own visible rows are.
// GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QObject>
#include <vector>

class PinnedFilesStore;
class PrivacyShieldStore;

class HomePinnedRows : public QObject {
    Q_OBJECT
public:
    HomePinnedRows(PinnedFilesStore& store, PrivacyShieldStore& shield, QObject* parent = nullptr);

    const std::vector<ResultRow>& rows() const { return m_rows; }
    // Starts a new check; answers of older ones are dropped.
    void reload();
    // Whether a check is under way.
    bool isLoading() const { return m_pending > 0; }

Q_SIGNALS:
    void rowsChanged();

private:
    PinnedFilesStore& m_store;
    PrivacyShieldStore& m_shield;
    std::vector<ResultRow> m_rows;
    quint64 m_generation = 0;
    int m_pending = 0;
};
