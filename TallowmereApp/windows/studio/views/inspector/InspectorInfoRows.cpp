// InspectorInfoRows: see InspectorInfoRows.h.
#include "studio/views/inspector/InspectorInfoRows.h"

#include "components/Formatters.h"
#include "components/StringTable.h"
#include "studio/views/inspector/InspectorHeroRules.h"
#include "studio/window/QuickFileSpecsCard.h"

#include <QFileInfo>

#include "Platform/Calendar.h"
#include "Platform/DateTimeText.h"

namespace InspectorInfoRows {

using StringTable::localized;

QString kindLabel(const ResultRow& row, const std::optional<FileMetadataSnapshot>& snapshot)
{
    if (row.isApplication()) return localized(QStringLiteral("Application"));
    // A folder and an archive are named as what they are, as the hero
    // above them draws them, not by the kind the index files them under.
    if (row.isFolder) return localized(QStringLiteral("Folder"));
    if (InspectorHeroRules::defaultIcon(row) == InspectorHeroRules::DefaultIcon::archive) {
        const QString extension = QFileInfo(row.url).suffix().toUpper();
        return StringTable::formatted(QStringLiteral("%@ Archive"), {extension});
    }
    return ResultRow::kindLabel(snapshot ? snapshot->kind : row.kind);
}

QString sizeText(const ResultRow& row)
{
    if (row.isFolder && !row.isApplication()) {
        // The listing counts a folder's entries; without a count, none is claimed.
        bool counted = false;
        const qint64 items = row.info.value(QStringLiteral("items")).toLongLong(&counted);
        if (!counted) return QStringLiteral("--");
        return StringTable::formatted(QStringLiteral("%lld items"), {items});
    }
    if (row.size < 1) return QStringLiteral("--");
    return Formatters::byteCount(row.size);
}

QString kindAndSize(const ResultRow& row, const std::optional<FileMetadataSnapshot>& snapshot)
{
    return StringTable::formatted(QStringLiteral("%@ · %@"), {kindLabel(row, snapshot), sizeText(row)});
}

namespace {
// A text field counts only when it holds something.
std::optional<QString> text(const std::optional<QString>& value)
{
    if (value && !value->isEmpty()) return value;
    return std::nullopt;
}
std::optional<QString> firstText(const std::optional<QString>& a, const std::optional<QString>& b)
{
    if (auto found = text(a)) return found;
    return text(b);
}
} // namespace

std::vector<InfoRow> rows(const ResultRow& row, const std::optional<FileMetadataSnapshot>& snapshot,
                          const Calendar& calendar)
{
    std::vector<InfoRow> result;
    auto add = [&result](const char* label, const QString& value) {
        result.push_back(InfoRow{QString::fromUtf8(label), value});
    };
    auto date = [&calendar](double instant) { return DateTimeText::mediumDateShortTime(instant, calendar); };
    const FileMetadataSnapshot* s = snapshot ? &*snapshot : nullptr;

    if (s && s->creationDate) add("Created", date(*s->creationDate));
    add("Modified", date(s && s->modificationDate ? *s->modificationDate : row.modified));
    if (s && s->contentCreationDate) add("Content created", date(*s->contentCreationDate));
    else if (s && s->dateTaken) add("Content created", *s->dateTaken);

    std::optional<qint64> width = s && s->pixelWidth ? std::optional<qint64>(*s->pixelWidth)
                                                     : QuickFileSpecsCard::infoInteger(row, QStringLiteral("width"));
    std::optional<qint64> height = s && s->pixelHeight ? std::optional<qint64>(*s->pixelHeight)
                                                       : QuickFileSpecsCard::infoInteger(row, QStringLiteral("height"));
    if (width && height)
        add("Dimensions", QString::number(*width) + QStringLiteral(" × ") + QString::number(*height));

    if (s)
        if (auto space = firstText(s->colorProfileName, s->colorModel)) add("Colour space", *space);
    if (auto duration = s ? text(s->formattedDuration) : std::nullopt) add("Duration", *duration);
    else if (auto seconds = row.duration()) add("Duration", ResultRow::clock(*seconds));
    if (s)
        if (auto codec = firstText(s->videoCodec, s->audioCodec)) add("Codec", *codec);
    std::optional<qint64> pages = s && s->pageCount ? std::optional<qint64>(*s->pageCount)
                                                    : QuickFileSpecsCard::infoInteger(row, QStringLiteral("pages"));
    if (pages) add("Pages", QString::number(*pages));
    if (s)
        if (auto device = text(s->cameraModel)) add("Device", *device);
    const QString origin = row.info.value(QStringLiteral("sourceTitle"));
    if (!origin.isEmpty()) add("Origin", origin);
    const QString domain = row.info.value(QStringLiteral("domain"));
    if (!domain.isEmpty()) add("Domain", domain);
    return result;
}

std::optional<QStringList> whereFroms(const std::optional<FileMetadataSnapshot>& snapshot)
{
    if (!snapshot || !snapshot->whereFroms || snapshot->whereFroms->isEmpty()) return std::nullopt;
    return snapshot->whereFroms;
}

QString maskedAddress() { return QStringLiteral("https://…/download"); }

bool opens(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

WhereFrom whereFrom(const QString& address, bool isPrivacyShieldActive, bool maskPaths)
{
    WhereFrom entry;
    entry.shown = isPrivacyShieldActive && maskPaths ? maskedAddress() : address;
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (opens(url)) entry.link = url;
    return entry;
}

const Calendar& fullDateCalendar()
{
    static const Calendar calendar = Calendar::current();
    return calendar;
}

} // namespace InspectorInfoRows
