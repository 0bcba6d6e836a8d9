// The one rule for "the file still has the time we noted": every store,
// scan and last look before a move or a trash asks here. Times are noted at
// different precisions (whole milliseconds from QDateTime and the
// preferences, doubles from the index, nanoseconds from statx), so two
// times of one file are the same when they lie within a millisecond of each
// other; an exact comparison would call almost every file changed. Pure; any
// thread.
#pragma once

#include <QDateTime>

#include <optional>

namespace FileTime {

// The coarsest precision a time is noted at, and the rounding a double of
// some 1.7e9 seconds adds to it.
inline constexpr double precisionSeconds = 0.001;
inline constexpr double roundingSeconds = 0.00001;

// Both times in seconds since 1970.
bool same(double notedSeconds, double diskSeconds);
// A noted time that is missing matches nothing, and nothing matches it.
bool same(const std::optional<double>& notedSeconds, const std::optional<double>& diskSeconds);
bool same(const QDateTime& noted, const QDateTime& disk);

// Seconds since 1970 of a file time as Qt gives it; none when invalid.
std::optional<double> seconds(const QDateTime& time);

} // namespace FileTime
