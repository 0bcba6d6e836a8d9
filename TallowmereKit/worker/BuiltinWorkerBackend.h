// The model behind `furrow worker` on this platform: the texts of
// BuiltinTextBackend, and pictures through PictureEmbedder: the text vector
// of what the object detector and the scene classifier find in them (when
// their models are installed) with their looks from the built-in picture
// embedder; and sound through the speech recogniser (when its model is
// installed): the words heard in the first 30 s of a sound file (the
// indexer's window of a track), given back with the text vector of those
// words, so a query meets the moment they are said. No runtime library. The
// texts' embedders are built when the worker starts (timed as its load time),
// the pictures' when the first picture comes (logged as "pictures ready in N
// ms"), the recogniser when the first sound comes. Texts and pictures may be
// embedded on several threads at once; sounds go one at a time, each over
// every core.
#pragma once

#include "BuiltinTextBackend.h"
#include "PictureEmbedder.h"
#include "SpeechRecognizer.h"

#include <memory>
#include <mutex>
#include <optional>

class BuiltinWorkerBackend : public BuiltinTextBackend {
public:
    // `textModel`: the sentence encoder's folder, or none for hashing alone.
    // Throws TallowmereError when the text embedders can't be built (the
    // encoder's files damaged or unreadable).
    BuiltinWorkerBackend(bool textOnly, const std::optional<QString>& textModel);

    Result embedImage(const QString& path, int budget) override;
    bool concurrentImages() const override { return m_withPictures; }
    Heard embedAudio(const QString& path) override;

private:
    PictureEmbedder& pictures();
    // The recogniser, or why there is none (no model installed, or its
    // files can't be read): made once, when the first sound comes.
    const SpeechRecognizer* speech();

    const bool m_withPictures;
    std::once_flag m_picturesMade;
    std::unique_ptr<PictureEmbedder> m_pictures; // made by pictures()
    std::once_flag m_speechMade;
    std::unique_ptr<SpeechRecognizer> m_speech; // made by speech()
    QString m_speechMissing;                    // why m_speech is null
};
