// One stretch of a media file: a video key frame written as a picture, or a
// window of sound. `end` stays open so a builder can close a piece when the
// next one begins.
#pragma once

#include <QString>

struct MediaPiece {
    QString path;
    double start = 0;  // seconds from the beginning of the media
    double end = 0;

    bool operator==(const MediaPiece&) const = default;
};
