// InspectorHeroRules: see InspectorHeroRules.h.
#include "studio/views/inspector/InspectorHeroRules.h"

#include "components/StringTable.h"

#include <QFileInfo>
#include <algorithm>

namespace InspectorHeroRules {

Content content(bool isPrivacyShieldActive, bool blurThumbnails, bool hasPicture, bool isLoading)
{
    if (isPrivacyShieldActive && blurThumbnails) return Content::privacyPlaceholder;
    if (hasPicture) return Content::picture;
    if (isLoading) return Content::progress;
    return Content::icon;
}

DefaultIcon defaultIcon(const ResultRow& row)
{
    static const QStringList archives = {QStringLiteral("zip"), QStringLiteral("gz"), QStringLiteral("tar"),
                                         QStringLiteral("bz2"), QStringLiteral("7z")};
    // The last extension only: "a.tar.gz" is a gz file.
    if (archives.contains(QFileInfo(row.url).suffix().toLower())) return DefaultIcon::archive;
    if (row.kind == FileKind::audio) return DefaultIcon::sound;
    if (row.isFolder) return DefaultIcon::folder;
    return DefaultIcon::file;
}

bool pagerApplies(FileKind kind, int totalPages) { return kind == FileKind::pdf && totalPages > 1; }

bool pagerShows(FileKind kind, int totalPages, Content content)
{
    return pagerApplies(kind, totalPages) && (content == Content::picture || content == Content::icon);
}

QString pictureTaskKey(const ResultRow& row, int activePage)
{
    return row.id + QLatin1Char('-') + QString::number(row.kind == FileKind::pdf ? activePage : 0);
}

std::optional<int> integerObject(const QVariant& object)
{
    switch (object.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return int(std::clamp<qlonglong>(object.toLongLong(), -1'000'000, 1'000'000));
    default: return std::nullopt;
    }
}

namespace {
std::optional<int> moved(int activePage, int totalPages, int target)
{
    const int page = std::max(1, std::min(target, totalPages));
    if (page == activePage) return std::nullopt;
    return page;
}
} // namespace

std::optional<int> stepped(FileKind kind, int activePage, int totalPages, std::optional<int> step)
{
    if (kind != FileKind::pdf || totalPages < 2) return std::nullopt;
    return moved(activePage, totalPages, activePage + step.value_or(0));
}

std::optional<int> jumped(FileKind kind, int activePage, int totalPages, std::optional<int> page)
{
    if (kind != FileKind::pdf || totalPages < 2 || !page) return std::nullopt;
    return moved(activePage, totalPages, *page);
}

int afterCount(int activePage, int count) { return count < activePage ? count : activePage; }

QString pageText(int activePage, int totalPages)
{
    return StringTable::formatted(QStringLiteral("%lld of %lld"), {qint64(activePage), qint64(totalPages)});
}

QString pagerTooltip(int activePage, int totalPages)
{
    return StringTable::formatted(QStringLiteral("Page %lld of %lld · Shortcuts: [ and ]"),
                                  {qint64(activePage), qint64(totalPages)});
}

} // namespace InspectorHeroRules
