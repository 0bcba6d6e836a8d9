// Checked reads of the JSON objects the file-care records decode: a missing
// key or a value of the wrong type becomes a TallowmereError naming the key,
// never an exception from the JSON library or a silent default.
#pragma once

#include <QString>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace CleanupJson {
void requireObject(const nlohmann::json& value, const char* what);
std::int64_t requiredInt(const nlohmann::json& object, const char* key);
double requiredNumber(const nlohmann::json& object, const char* key);
QString requiredString(const nlohmann::json& object, const char* key);
const nlohmann::json& requiredArray(const nlohmann::json& object, const char* key);
// A missing key and null both read as absent.
std::optional<std::int64_t> optionalInt(const nlohmann::json& object, const char* key);
} // namespace CleanupJson
