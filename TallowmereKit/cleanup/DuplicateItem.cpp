// JSON form and derived values of a duplicate candidate.
#include "cleanup/DuplicateItem.h"

#include "cleanup/CleanupJson.h"
#include "extract/FileMetadataSnapshot.h"

// "/home/u/a.txt" gives "a.txt"; a path without a slash is returned whole, and one that ends in a
// slash gives an empty name.
QString DuplicateItem::name() const
{
    const auto slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

QString DuplicateItem::formattedSize() const
{
    return MetadataTexts::formattedSize(size);
}

nlohmann::json DuplicateItem::toJson() const
{
    nlohmann::json object{{"id", id}, {"path", path.toStdString()}, {"size", size}, {"modified", modified}};
    // Leaving the key out keeps "unknown" distinct from a stored 0.
    if (width)
        object["width"] = *width;
    if (height)
        object["height"] = *height;
    return object;
}

DuplicateItem DuplicateItem::fromJson(const nlohmann::json& object)
{
    CleanupJson::requireObject(object, "duplicate item");
    // The values are matched to the struct's members by position, so this order must follow the
    // declaration. `id` and `size` have the same type, and swapping them would still compile.
    return {CleanupJson::requiredInt(object, "id"),
            CleanupJson::requiredString(object, "path"),
            CleanupJson::requiredInt(object, "size"),
            CleanupJson::requiredNumber(object, "modified"),
            CleanupJson::optionalInt(object, "width"),
            CleanupJson::optionalInt(object, "height")};
}
