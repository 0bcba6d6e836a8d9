// A segment's text in the form its full-text row takes, made on the thread
// that read it so the writing thread only binds the bytes.
#pragma once

#include <QByteArray>
#include <QString>

struct SegmentText {
    QByteArray body;     // the text as SearchText::normalized gives it, in UTF-8
    QByteArray original; // the text itself in UTF-8 when it differs from body; null otherwise
    bool indexed = false; // false for an empty text, which gets no full-text row

    static SegmentText of(const QString& text);
    bool operator==(const SegmentText&) const = default;
};
