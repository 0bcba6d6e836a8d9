// What the inspector's identity header and information section say about a
// row, apart from the widgets: the kind label and the size text of the
// second header line, the information rows in their fixed order with their
// fallbacks on the row's own info, and the download addresses ("Where from")
// with their masking and the rule of which of them open. Labels and values
// are shown as they are. Pure functions; any thread.
#pragma once

#include "components/ResultRow.h"
#include "extract/FileMetadataSnapshot.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <vector>

class Calendar;

namespace InspectorInfoRows {

struct InfoRow {
    QString label;
    QString value;
    bool operator==(const InfoRow&) const = default;
};

struct WhereFrom {
    QString shown;             // the address, or the masked stand-in
    std::optional<QUrl> link;  // the real address, only for http and https
    bool operator==(const WhereFrom&) const = default;
};

// "Application" for an application; else the label of the snapshot's kind
// once it is loaded, else of the row's kind.
QString kindLabel(const ResultRow& row, const std::optional<FileMetadataSnapshot>& snapshot);
// "--" for a plain folder or a size below one byte; else the byte count in
// the file style. An application bundle shows its size.
QString sizeText(const ResultRow& row);
// "<kind> · <size>".
QString kindAndSize(const ResultRow& row, const std::optional<FileMetadataSnapshot>& snapshot);

// The rows from "Created" to "Domain", each only when it has a value; dates
// in `calendar` (medium date, short time).
std::vector<InfoRow> rows(const ResultRow& row, const std::optional<FileMetadataSnapshot>& snapshot,
                          const Calendar& calendar);
// The snapshot's download addresses when it holds at least one.
std::optional<QStringList> whereFroms(const std::optional<FileMetadataSnapshot>& snapshot);

// The stand-in every address shows while the shield masks paths.
QString maskedAddress();
// One address: masked when the shield is on and masks paths; a link only
// when it is a whole http or https address. Other schemes (file, custom
// handlers) come from whoever sent the file, so they are shown, never opened.
WhereFrom whereFrom(const QString& address, bool isPrivacyShieldActive, bool maskPaths);
// Whether the inspector may hand `url` to the desktop's default handler.
bool opens(const QUrl& url);

// The dates of the information rows: the user's calendar, made once.
const Calendar& fullDateCalendar();

} // namespace InspectorInfoRows
