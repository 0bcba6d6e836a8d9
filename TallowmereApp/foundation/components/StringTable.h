// The application reaches the string table under its components, beside the
// other shared UI helpers; the table itself lives in the core library, so
// that furrow words its texts the same way. The short lookups below are the
// ones the application's files make everywhere: say("Move to Trash"),
// says("%lld Items", {count}).
#pragma once

#include "Platform/StringTable.h"

// The text shown for `key` (UTF-8, as written in the source).
inline QString say(const char* key) { return StringTable::localized(QString::fromUtf8(key)); }
inline QString say(const QString& key) { return StringTable::localized(key); }

// The text shown for `key` with its slots filled (StringTable::formatted).
inline QString says(const char* key, std::initializer_list<StringTable::Argument> arguments)
{
    return StringTable::formatted(QString::fromUtf8(key), arguments);
}
