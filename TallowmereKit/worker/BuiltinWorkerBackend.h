// The model behind `furrow worker` on this platform: the texts of
// BuiltinTextBackend, and pictures through PictureEmbedder: the text vector
// of what the object detector and the scene classifier find in them (when
// their models are installed) with their looks from the built-in picture
// embedder. No runtime library.
// The texts' embedders are built when the worker starts (timed as its load
// time), the pictures' when the first picture comes (logged as "pictures
// ready in N ms"). Texts and pictures may be embedded on several threads at
// once.
#pragma once

#include "BuiltinTextBackend.h"
#include "PictureEmbedder.h"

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

private:
    PictureEmbedder& pictures();

    const bool m_withPictures;
    std::once_flag m_picturesMade;
    std::unique_ptr<PictureEmbedder> m_pictures; // made by pictures()
};
