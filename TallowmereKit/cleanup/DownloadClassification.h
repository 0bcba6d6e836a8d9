// The three enumerations that classify a download the Downloads scan
// proposes for cleanup: its kind of file, each piece of evidence that it is no
// longer needed, and how strongly it is suggested. Each is stored as its text
// value, which is also its id; creating one from any other text gives
// nothing. Plain values; any thread.
#pragma once

#include <QString>

#include <array>
#include <optional>

enum class DownloadStaleCategory { installer, archive, document, media, other };
enum class DownloadFlagReason { installedInstaller, extractedArchive, duplicateDownload, neverOpened, largeUnused, dormantOld };
enum class DownloadSuggestionTier { strong, moderate, review };

namespace DownloadClassification {

inline constexpr std::array allCategories{DownloadStaleCategory::installer, DownloadStaleCategory::archive,
                                          DownloadStaleCategory::document, DownloadStaleCategory::media,
                                          DownloadStaleCategory::other};
inline constexpr std::array allReasons{DownloadFlagReason::installedInstaller, DownloadFlagReason::extractedArchive,
                                       DownloadFlagReason::duplicateDownload,  DownloadFlagReason::neverOpened,
                                       DownloadFlagReason::largeUnused,        DownloadFlagReason::dormantOld};
inline constexpr std::array allTiers{DownloadSuggestionTier::strong, DownloadSuggestionTier::moderate,
                                     DownloadSuggestionTier::review};

QString toText(DownloadStaleCategory category);
QString shortTitle(DownloadStaleCategory category);
QString systemIcon(DownloadStaleCategory category);
std::optional<DownloadStaleCategory> categoryFromText(const QString& text);

QString toText(DownloadFlagReason reason);
QString shortLabel(DownloadFlagReason reason);
QString systemIcon(DownloadFlagReason reason);
// Display order: large-and-unused comes before never-opened.
int sortRank(DownloadFlagReason reason);
std::optional<DownloadFlagReason> reasonFromText(const QString& text);

QString toText(DownloadSuggestionTier tier);
QString shortLabel(DownloadSuggestionTier tier);
int sortRank(DownloadSuggestionTier tier);
std::optional<DownloadSuggestionTier> tierFromText(const QString& text);

} // namespace DownloadClassification
