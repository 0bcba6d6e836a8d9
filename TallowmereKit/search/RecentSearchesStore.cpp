/*
 * Keeps the search history in memory and writes its changes through to the user defaults. Adding,
 * removing, clearing and cutting the list update memory first, then the defaults, and signal last,
 * so a listener finds both up to date. The history switch gates loading and adding.
 */
#include "search/RecentSearchesStore.h"

#include "search/QueryText.h"

RecentSearchesStore::RecentSearchesStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_defaults(defaults) {
    m_enabled = defaults.boolValue(enabledKey).value_or(true);
    const qint64 stored = defaults.integerValue(maxCountKey).value_or(0);
    // A missing, zero or negative stored count gives 10; large ones are capped before the
    // conversion to int could overflow.
    m_maxCount = stored <= 0 ? 10 : int(std::min<qint64>(stored, std::numeric_limits<int>::max()));
    if (m_enabled) m_queries = defaults.stringArray(key).value_or(QStringList());
}

RecentSearchesStore& RecentSearchesStore::shared() {
    static RecentSearchesStore store(UserDefaults::standard());
    return store;
}

void RecentSearchesStore::setQueries(const QStringList& queries) {
    if (queries == m_queries) return;
    m_queries = queries;
    Q_EMIT queriesChanged();
}

void RecentSearchesStore::setHistoryEnabled(bool enabled) {
    const bool changed = enabled != m_enabled;
    m_enabled = enabled;
    m_defaults.setBool(enabledKey, enabled);
    if (changed) Q_EMIT isHistoryEnabledChanged();
    // Runs after the switch's own signal, so its listeners may still see the old entries.
    if (!enabled) clear();
}

void RecentSearchesStore::setMaxCount(int count) {
    count = std::max(count, 0);
    const bool changed = count != m_maxCount;
    m_maxCount = count;
    m_defaults.setInteger(maxCountKey, count);
    if (changed) Q_EMIT maxCountChanged();
    if (m_queries.size() > m_maxCount) {
        m_queries = m_queries.mid(0, m_maxCount);
        storeQueries();
        Q_EMIT queriesChanged();
    }
}

void RecentSearchesStore::add(const QString& query) {
    if (!m_enabled) return;
    const QString text = QueryText::trimmed(query);
    if (text.size() < 2) return;
    // Removing before prepending moves a repeated query to the front in its newest spelling:
    // adding "Cat" to dog, cat gives Cat, dog.
    m_queries.removeIf([&](const QString& entry) { return entry.compare(text, Qt::CaseInsensitive) == 0; });
    m_queries.prepend(text);
    if (m_queries.size() > m_maxCount) m_queries = m_queries.mid(0, m_maxCount);
    storeQueries();
    Q_EMIT queriesChanged();
}

// The query is compared untrimmed, while add() stores trimmed text, so surrounding spaces prevent
// a match with such entries.
void RecentSearchesStore::remove(const QString& query) {
    m_queries.removeIf([&](const QString& entry) { return entry.compare(query, Qt::CaseInsensitive) == 0; });
    storeQueries();
    Q_EMIT queriesChanged();
}

void RecentSearchesStore::clear() {
    m_queries.clear();
    m_defaults.remove(key);
    Q_EMIT queriesChanged();
}

void RecentSearchesStore::storeQueries() {
    m_defaults.setStringArray(key, m_queries);
}
