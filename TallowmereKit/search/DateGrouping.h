// The date sections of a list grouped by a date (last opened, added, modified,
// created): Today, Yesterday, Previous 7 Days, Previous 30 Days, one section
// per month of the last year, and Older, relative to a reference date in the
// user's calendar. Pure; callable on any thread.
#pragma once

#include "Platform/Calendar.h"

#include <QHash>
#include <QString>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

struct DateBucket {
    struct Kind {
        enum class Case { today, yesterday, previous7Days, previous30Days, month, older };
        Case kind = Case::older;
        // Only for `month`.
        int year = 0;
        int month = 0;
        QString name;
        bool operator==(const Kind&) const = default;
    };

    Kind kind;
    QString title;
    int sortIndex = 0;

    QString id() const { return title; }
    bool operator==(const DateBucket&) const = default;
    bool operator<(const DateBucket& other) const { return sortIndex < other.sortIndex; }

    static const DateBucket today;
    static const DateBucket yesterday;
    static const DateBucket previous7Days;
    static const DateBucket previous30Days;
    static const DateBucket older;
    static DateBucket month(int year, int month, const QString& name, int currentYear);
};

size_t qHash(const DateBucket& bucket, size_t seed = 0) noexcept;

namespace DateGrouping {

DateBucket bucket(double date, double referenceDate, const Calendar& calendar);

// The same answer as bucket() for many dates against one reference date:
// the section boundaries are worked out once, so a date costs a few
// comparisons (and one calendar lookup per month boundary crossed).
class Bucketer {
public:
    Bucketer(double referenceDate, const Calendar& calendar);
    DateBucket bucket(double date) const;

private:
    DateBucket monthOf(double date) const;

    const Calendar& m_calendar;
    int m_referenceYear = 0;
    bool m_valid = false;
    double m_dayStart = 0;
    std::optional<double> m_yesterdayStart;
    double m_weekAgo = 0, m_monthAgo = 0, m_yearAgo = 0;
    QStringList m_monthNames;
    // The last month section answered, with its bounds.
    mutable double m_monthStart = 0, m_monthEnd = -1;
    mutable DateBucket m_month;
};

template <typename Item>
std::vector<std::pair<DateBucket, std::vector<Item>>> group(const std::vector<Item>& items,
                                                            const std::function<double(const Item&)>& date,
                                                            double referenceDate, const Calendar& calendar) {
    std::vector<std::pair<DateBucket, std::vector<Item>>> groups;
    QHash<DateBucket, size_t> index;
    for (const Item& item : items) {
        const DateBucket found = bucket(date(item), referenceDate, calendar);
        auto at = index.constFind(found);
        if (at == index.constEnd()) {
            at = index.insert(found, groups.size());
            groups.emplace_back(found, std::vector<Item>{});
        }
        groups[*at].second.push_back(item);
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& a, const auto& b) { return a.first.sortIndex < b.first.sortIndex; });
    return groups;
}

} // namespace DateGrouping
