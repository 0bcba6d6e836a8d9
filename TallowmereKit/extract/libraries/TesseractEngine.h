// Text recognition with Tesseract, standing in for the platform recogniser.
// Each thread keeps its own engine (Tesseract's API object is not thread-safe
// and costly to set up); callers serialise recognitions with the recognition
// lock anyway. OpenMP inside Tesseract is held to one thread so that a
// recognition never competes with the indexing threads.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>
#include <vector>

struct RecognizedLine {
    QString text;
    QRect box;  // pixels, origin at the top-left corner
    float confidence = 0;  // 0 to 1
    // The line's words with their boxes, left to right.
    struct Word {
        QString text;
        QRect box;
    };
    std::vector<Word> words;
};

struct Recognition {
    bool ok = false;  // false: failed, cancelled by the time-out, or no engine
    std::vector<RecognizedLine> lines;
};

namespace TesseractEngine {

// Recognises the lines of text in `picture`. With a time-out the pass is
// cancelled through Tesseract's progress monitor once it runs out, and with
// `cancel` as soon as the flag is set (then nothing is returned). `fast`
// works on a smaller copy of a large picture.
Recognition recognize(const QImage& picture, std::optional<double> timeoutSeconds, bool fast,
                      const std::atomic<bool>* cancel = nullptr);

// Why recognition can't run (missing language data), or nothing. Logged once.
std::optional<QString> problem();

// The installed recognition languages (Tesseract codes: "eng", "ara" ...).
QStringList languages();

}  // namespace TesseractEngine
