// The one-line excerpt of bounded length that the index stores for each
// segment (limit 240) and search results show (limit 400). Pure; any thread.
#pragma once

#include <QString>

// At most `limit` characters of `text` on one line, white space collapsed,
// followed by "…" when the text was cut.
QString excerpt(const QString& text, int limit);
