// An item of the root folder that a plan leaves where it is, with the reason.
#pragma once

#include <QString>
#include <array>
#include <optional>

struct OrganizerSkippedItem {
    enum class Reason { folder = 0, appOrLibrary = 1, sharedCompanion = 2, unmatchedCompanion = 3 };
    static constexpr std::array<Reason, 4> allReasons = {Reason::folder, Reason::appOrLibrary, Reason::sharedCompanion,
                                                         Reason::unmatchedCompanion};
    // 0 to 3, else none.
    static std::optional<Reason> reasonFromRawValue(int value) {
        if (value < 0 || value > 3)
            return std::nullopt;
        return Reason(value);
    }

    QString url;
    Reason reason = Reason::folder;

    bool operator==(const OrganizerSkippedItem&) const = default;
};
