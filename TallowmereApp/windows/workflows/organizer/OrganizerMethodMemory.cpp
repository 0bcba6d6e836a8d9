#include "workflows/organizer/OrganizerMethodMemory.h"

#include "Platform/UserDefaults.h"

#include <QDir>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

namespace {

std::string entryKey(const QString& folder)
{
    QString standard = QDir::cleanPath(folder);
    while (standard.size() > 1 && standard.endsWith(u'/')) standard.chop(1);
    return standard.toStdString();
}

} // namespace

std::optional<OrganizeMethod> OrganizerMethodMemory::method(const QString& folder) const
{
    const auto stored = m_defaults.dictionary(key);
    if (!stored || !stored->is_object()) return std::nullopt;
    const auto entry = stored->find(entryKey(folder));
    if (entry == stored->end() || !entry->is_object()) return std::nullopt;
    const auto method = entry->find("method");
    if (method == entry->end() || !method->is_string()) return std::nullopt;
    return OrganizeMethods::fromRawValue(QString::fromStdString(method->get<std::string>()));
}

void OrganizerMethodMemory::remember(OrganizeMethod method, const QString& folder, double date)
{
    nlohmann::json stored = m_defaults.dictionary(key).value_or(nlohmann::json::object());
    if (!stored.is_object()) stored = nlohmann::json::object();
    stored[entryKey(folder)] = {{"method", OrganizeMethods::rawValue(method).toStdString()}, {"date", date}};
    if (int(stored.size()) > maximumEntries) {
        std::vector<std::pair<double, std::string>> byDate;
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            double when = 0;
            if (it->is_object())
                if (const auto d = it->find("date"); d != it->end() && d->is_number()) when = d->get<double>();
            byDate.emplace_back(when, it.key());
        }
        std::sort(byDate.begin(), byDate.end());
        for (size_t i = 0; i < byDate.size() - size_t(maximumEntries); ++i) stored.erase(byDate[i].second);
    }
    m_defaults.setValue(key, stored);
}
