// Enumerations that reach the index or another process travel as their text
// values. Each such enumeration provides `toText(E)` and a specialisation of
// `fromText<E>()` that gives no value for an unknown text.
#pragma once

#include <QStringView>
#include <optional>

template <typename E>
std::optional<E> fromText(QStringView text);
