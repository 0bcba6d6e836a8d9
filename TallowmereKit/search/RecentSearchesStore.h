// The history of search texts that led somewhere, newest first, without
// repeats that differ only in letter case, at most `maxCount` long, kept in
// the user defaults ("recentSearches", "saveSearchHistory",
// "maxSearchHistoryCount"). Confined to the main thread, as the search panel,
// the browsing window and the settings window use it.
#pragma once

#include "Platform/UserDefaults.h"

#include <QObject>
#include <QStringList>

class RecentSearchesStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList queries READ queries WRITE setQueries NOTIFY queriesChanged)
    Q_PROPERTY(bool isHistoryEnabled READ isHistoryEnabled WRITE setHistoryEnabled NOTIFY isHistoryEnabledChanged)
    Q_PROPERTY(int maxCount READ maxCount WRITE setMaxCount NOTIFY maxCountChanged)

public:
    static inline const QString key = QStringLiteral("recentSearches");
    static inline const QString enabledKey = QStringLiteral("saveSearchHistory");
    static inline const QString maxCountKey = QStringLiteral("maxSearchHistoryCount");

    // Loads the three values from `defaults`, which must outlive the store.
    explicit RecentSearchesStore(UserDefaults& defaults, QObject* parent = nullptr);
    // Over the standard user defaults.
    static RecentSearchesStore& shared();

    QStringList queries() const { return m_queries; }
    bool isHistoryEnabled() const { return m_enabled; }
    int maxCount() const { return m_maxCount; }

    void setQueries(const QStringList& queries);
    // Stored at once; turning history off clears it.
    void setHistoryEnabled(bool enabled);
    // Stored at once; a longer history is cut to the newest entries. Negative
    // values count as 0.
    void setMaxCount(int count);

    // Records a query (trimmed, at least 2 characters) at the front.
    void add(const QString& query);
    void remove(const QString& query);
    void clear();

Q_SIGNALS:
    void queriesChanged();
    void isHistoryEnabledChanged();
    void maxCountChanged();

private:
    void storeQueries();

    UserDefaults& m_defaults;
    QStringList m_queries;
    bool m_enabled = true;
    int m_maxCount = 10;
};
