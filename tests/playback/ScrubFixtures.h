// A video result for the hover-scrub tests: a frame match at `moment`
// (none: a plain file match) ending at `end`, taken from the file as it was
// at `modified`.
#pragma once

#include "components/ResultRow.h"

#include <optional>

inline ResultRow scrubVideoRow(const QString& path, std::optional<double> moment, std::optional<double> end = std::nullopt,
                               double modified = 1'700'000'000)
{
    ResultRow row;
    row.id = row.url = path;
    row.name = path.section(u'/', -1);
    row.kind = FileKind::video;
    row.segment = moment ? SegmentKind::frame : SegmentKind::name;
    row.loc = moment;
    row.locEnd = end;
    row.modified = modified;
    return row;
}
