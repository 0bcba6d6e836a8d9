// The model behind `furrow worker` on this platform: the texts of
// BuiltinTextBackend, and pictures through PictureEmbedder: the text vector
// of what the object detector finds in them (when its model is installed)
// with their looks from the built-in picture embedder. No runtime library.
// The texts are built before the worker says it is ready (timed as its load
// time); the pictures are built and warmed up on a thread of their own from
// then on, and the first picture waits for them. Texts may be embedded on
// several threads at once; pictures on one.
#pragma once

#include "BuiltinTextBackend.h"
#include "PictureEmbedder.h"

#include <future>
#include <memory>
#include <optional>

class BuiltinWorkerBackend : public BuiltinTextBackend {
public:
    // `textModel`: the sentence encoder's folder, or none for hashing alone.
    // Throws TallowmereError when the text embedders can't be built (the
    // encoder's files damaged or unreadable).
    BuiltinWorkerBackend(bool textOnly, const std::optional<QString>& textModel);
    // Waits for the picture side's building to end.
    ~BuiltinWorkerBackend() override;

    Result embedImage(const QString& path, int budget) override;
    // False while the picture side is still being built.
    bool picturesBuilt() const;

private:
    // Ready once built; not valid when text only.
    std::shared_future<std::shared_ptr<const PictureEmbedder>> m_pictures;
};
