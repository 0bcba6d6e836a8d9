// The order tag lists are shown in: case-insensitive, with runs of digits
// compared by their numeric value ("Item2" before "item10"). Pure; any thread.
#pragma once

#include <QString>

namespace NaturalOrder {
// Negative, zero or positive as `a` sorts before, with or after `b`.
int compare(const QString& a, const QString& b);
} // namespace NaturalOrder
