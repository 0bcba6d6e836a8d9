// One piece of recognised text with its place in the picture. Made by text
// recognition (OCR); read by table extraction, rename suggestions, the
// recognised-text overlay and the screenshot inspector.
#pragma once

#include <QRectF>
#include <QString>

struct RecognizedTextBlock {
    QString id;  // a fresh UUID string per block
    QString text;
    // Normalised to the picture (0 to 1 on both axes), origin at the picture's
    // lower-left corner.
    QRectF boundingBox;
    float confidence = 0;  // 0 to 1

    bool operator==(const RecognizedTextBlock&) const = default;
};
