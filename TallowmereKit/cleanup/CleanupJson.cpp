// Checked reads of file-care JSON objects.
#include "cleanup/CleanupJson.h"

#include "Platform/Error.h"

namespace CleanupJson {
namespace {

// Null counts as missing, and so does any key looked up in a value that is not an object. The
// returned reference points into object and must not outlive it.
const nlohmann::json& required(const nlohmann::json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        throw TallowmereError(QStringLiteral("missing key \"%1\"").arg(QLatin1String(key)));
    return *found;
}

// Never returns, so the callers' conversions after the type test run only on a value of the right
// type.
[[noreturn]] void wrongType(const char* key, const char* expected)
{
    throw TallowmereError(QStringLiteral("key \"%1\" is not %2").arg(QLatin1String(key), QLatin1String(expected)));
}

} // namespace

void requireObject(const nlohmann::json& value, const char* what)
{
    if (!value.is_object())
        throw TallowmereError(QStringLiteral("%1 is not a JSON object").arg(QLatin1String(what)));
}

std::int64_t requiredInt(const nlohmann::json& object, const char* key)
{
    const auto& value = required(object, key);
    // 3 passes but 3.0 is refused, since the test goes by how the number was written, not by its
    // value.
    if (!value.is_number_integer())
        wrongType(key, "an integer");
    return value.get<std::int64_t>();
}

double requiredNumber(const nlohmann::json& object, const char* key)
{
    const auto& value = required(object, key);
    // Integers are accepted as well: 5 reads as 5.0.
    if (!value.is_number())
        wrongType(key, "a number");
    return value.get<double>();
}

QString requiredString(const nlohmann::json& object, const char* key)
{
    const auto& value = required(object, key);
    if (!value.is_string())
        wrongType(key, "a string");
    return QString::fromStdString(value.get<std::string>());
}

// Hands out the array inside object without a copy. The elements are not checked.
const nlohmann::json& requiredArray(const nlohmann::json& object, const char* key)
{
    const auto& value = required(object, key);
    if (!value.is_array())
        wrongType(key, "an array");
    return value;
}

// Only absence is tolerated: a text such as "5" still throws.
std::optional<std::int64_t> optionalInt(const nlohmann::json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return std::nullopt;
    if (!found->is_number_integer())
        wrongType(key, "an integer");
    return found->get<std::int64_t>();
}

} // namespace CleanupJson
