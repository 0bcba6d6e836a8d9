// The rules of the inspector's hero picture and PDF pager, apart from the
// widgets: which of placeholder, picture, spinner or icon shows, which
// default icon a row gets, when the pager shows, the key of the picture
// load, and how a page step or jump (from the pager or the window's
// notifications) moves the active page. Pure functions; any thread.
#pragma once

#include "components/ResultRow.h"

#include <QVariant>
#include <optional>

namespace InspectorHeroRules {

enum class Content { privacyPlaceholder, picture, progress, icon };
enum class DefaultIcon { archive, sound, folder, file };

// The first case that applies: placeholder while the shield is on and
// blurs thumbnails, the picture when one is at hand, the spinner while a
// picture loads, else the default icon.
Content content(bool isPrivacyShieldActive, bool blurThumbnails, bool hasPicture, bool isLoading);
// Archive by the lower-cased extension (zip, gz, tar, bz2, 7z; "a.tar.gz"
// counts as gz) before anything else, then sound for audio rows, then a
// folder, else the file's own icon.
DefaultIcon defaultIcon(const ResultRow& row);
// The pager shows for a PDF row counted at more than one page, never over
// the privacy placeholder or the spinner.
bool pagerApplies(FileKind kind, int totalPages);
bool pagerShows(FileKind kind, int totalPages, Content content);

// "<id>-<page>": the active page for a PDF row, 0 for any other.
QString pictureTaskKey(const ResultRow& row, int activePage);

// An integer carried by a notification's object; none for anything else
// (a text, a double, nothing). Kept within ±1,000,000.
std::optional<int> integerObject(const QVariant& object);
// The page after a step of `step` (none counts as 0) or a jump to `page`
// (none is ignored): within 1...totalPages; none when nothing changes,
// the row is no PDF or the document has fewer than two pages.
std::optional<int> stepped(FileKind kind, int activePage, int totalPages, std::optional<int> step);
std::optional<int> jumped(FileKind kind, int activePage, int totalPages, std::optional<int> page);
// The page kept once the document is counted: the active page, pulled
// back to the last page when the document is shorter.
int afterCount(int activePage, int count);

// "4 of 12" and the pager's tooltip "Page 4 of 12 · Shortcuts: [ and ]".
QString pageText(int activePage, int totalPages);
QString pagerTooltip(int activePage, int totalPages);

} // namespace InspectorHeroRules
