// The page the browsing window shows: the library (all files or one result
// group), applications, recent files, the timeline, a collection, a smart
// collection, a folder, a tag, the origins page or one of the full-page
// tools. A plain value: equal when the case and the payload are equal,
// hashable, never written to disk.
#pragma once

#include "components/ResultSet.h"
#include "searchstate/StudioEnums.h"

#include <QHash>
#include <QString>
#include <QUuid>

#include <cstddef>
#include <functional>
#include <optional>

class StudioNavSection {
public:
    // Declaration order; the number is the case's position.
    enum class Kind {
        library, applications, recent, timeline, bin, smartBin, folder, smartOrganizer,
        findDuplicates, secretVault, staleAssets, settings, featureGuide, tag, momentStudio, sources
    };

    StudioNavSection() = default;  // library, all kinds

    static StudioNavSection library(std::optional<ResultGroupKind> kind = std::nullopt);
    static StudioNavSection applications();
    static StudioNavSection recent();
    static StudioNavSection timeline(StudioTimelineFilter window);
    static StudioNavSection bin(const QUuid& id);
    static StudioNavSection smartBin(const QUuid& id);
    static StudioNavSection folder(const QString& path);
    static StudioNavSection smartOrganizer();
    static StudioNavSection findDuplicates();
    static StudioNavSection secretVault();
    static StudioNavSection staleAssets(StaleCleanerTab tab);
    static StudioNavSection settings(SettingsTab tab);
    static StudioNavSection featureGuide();
    static StudioNavSection tag(const QString& name);
    static StudioNavSection momentStudio();
    static StudioNavSection sources(std::optional<QString> origin = std::nullopt);

    Kind kind() const { return m_kind; }

    // Payload readers; each gives nothing for a section of another case.
    std::optional<ResultGroupKind> libraryKind() const;
    std::optional<StudioTimelineFilter> timelineWindow() const;
    std::optional<QUuid> binID() const;            // bin and smartBin
    std::optional<QString> folderPath() const;
    std::optional<QString> tagName() const;
    std::optional<QString> sourceName() const;     // sources with an origin
    std::optional<StaleCleanerTab> staleTab() const;
    std::optional<SettingsTab> settingsTab() const;

    // "library-images", "timeline-Past 7 days", "bin-<UUID upper case>",
    // "settings" (whatever the tab) …: the identity of the page shown.
    QString pageID() const;
    // The full-page tools, which list no files.
    bool isWorkflow() const;

    bool operator==(const StudioNavSection& other) const;
    bool operator!=(const StudioNavSection& other) const { return !(*this == other); }

    std::size_t hash() const;

private:
    explicit StudioNavSection(Kind kind) : m_kind(kind) {}

    // Only the fields of the section's own case are set; the others keep
    // their first values, so comparing all of them compares the payload.
    Kind m_kind = Kind::library;
    std::optional<ResultGroupKind> m_group;
    StudioTimelineFilter m_window = StudioTimelineFilter::all;
    QUuid m_id;
    std::optional<QString> m_text;  // folder path, tag name, origin
    StaleCleanerTab m_staleTab = StaleCleanerTab::screenshots;
    SettingsTab m_settingsTab = SettingsTab::general;
};

template <>
struct std::hash<StudioNavSection> {
    std::size_t operator()(const StudioNavSection& section) const noexcept { return section.hash(); }
};

inline size_t qHash(const StudioNavSection& section, size_t seed = 0) noexcept
{
    return section.hash() ^ seed;
}
