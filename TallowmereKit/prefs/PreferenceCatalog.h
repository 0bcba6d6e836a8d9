// Every setting of the preference and privacy stores by its key, with its
// type, its typed reading (default included) as text and a writer that parses
// text into the type and goes through the store's own setter (so the write
// has the setter's effects and notifications). For tools that name a setting
// by key, such as `furrow pref-read` / `pref-write`. Main thread.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace PreferenceCatalog {

struct Entry {
    QString key;
    QString type;        // "bool", "integer", "double" or "enum"
    QStringList choices; // the raw values of an enumeration
    std::function<QString()> read;
    // False when the text is not a value of the type.
    std::function<bool(const QString& text)> write;
};

const std::vector<Entry>& entries();
const Entry* find(const QString& key);

} // namespace PreferenceCatalog
