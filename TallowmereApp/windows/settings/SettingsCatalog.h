// The searchable rows of the settings page: one entry per row a pane shows,
// with the words under which the settings search finds it, and the ranking
// the sidebar's search field uses. Pure data and one pure function; any thread.
#pragma once

#include "searchstate/StudioEnums.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct SettingsEntry {
    QString id;                      // camel case, unique; the row's anchor and highlight key
    SettingsTab tab = SettingsTab::general;
    QString title;                   // source language; also its own string-table key
    std::optional<QString> subtitle; // source language
    QStringList keywords;            // lower case

    bool operator==(const SettingsEntry&) const = default;
};

namespace SettingsCatalog {

// Every row, grouped by tab in tab order; built once.
const std::vector<SettingsEntry>& all();
// The row with this id. Asking for an id the catalogue lacks is a programming
// error: it asserts in debug builds and answers the first row otherwise.
const SettingsEntry& entry(const QString& id);
std::optional<SettingsEntry> find(const QString& id);
// The rows of one tab, in catalogue order.
std::vector<SettingsEntry> entries(SettingsTab tab);

// The entries of `in` that match `query`, best first: equal title, title
// prefix, title contains, keyword contains, subtitle or tab title contains
// (source and localized forms). Entries of equal rank keep their input order.
// A blank query matches nothing.
std::vector<SettingsEntry> matches(const QString& query, const std::vector<SettingsEntry>& in);
// The rank `matches` gives one entry (0 best ... 4), none when it does not match.
std::optional<int> rank(const QString& normalizedQuery, const SettingsEntry& entry);
// The query as `matches` compares it: trimmed, lower-cased, NFC.
QString normalizedQuery(const QString& query);

} // namespace SettingsCatalog
