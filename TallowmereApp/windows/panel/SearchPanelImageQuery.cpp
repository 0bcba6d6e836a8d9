// The search panel's search by picture: a file (picture, video, PDF or any
// other file), a picture in hand, or the picture on the clipboard becomes a
// query vector, in the cheapest way that works: the vector the index holds,
// else an image embedding (a video's representative still), else a text
// embedding of the file's first text or name. Runs on the main thread; file
// reading and video decoding happen on pool threads; a newer picture or a
// clear supersedes an older preparation through `imageGeneration`.
#include "panel/SearchPanelController.h"

#include "components/QueryImageSource.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>

namespace {
using SourceKind = QueryImageSource::Kind;

SourceKind classify(const QString& path) { return QueryImageSource::kindOf(path); }

// Callers take an empty result as a picture that could not be encoded and publish it as a failure.
QByteArray pngOf(const QImage& image) { return QueryImageSource::pngData(image); }
} // namespace

// Every preparation ends here, with a vector or with nullopt for a failure. Callbacks may
// therefore call it without comparing generations first: a result that belongs to a replaced or
// cleared picture changes nothing.
void SearchPanelController::publishImageVector(qint64 generation, std::optional<Vector> vector)
{
    if (generation != m_imageGeneration) return;
    const bool found = vector.has_value();
    // The vector and the state are both in place before queryChanged runs, so the search it
    // triggers never meets a new vector with the old state.
    setQueryImageVector(std::move(vector));
    setImageQueryState(found ? ImageQueryState::idle : ImageQueryState::failed);
    queryChanged(false);
}

// A null image leaves the thumbnail already on show, such as the file icon, in place.
void SearchPanelController::setThumbnailIfCurrent(qint64 generation, const QImage& image)
{
    if (generation == m_imageGeneration && !image.isNull()) setQueryImageThumbnail(image);
}

// Works in two asynchronous steps: read the document's text, then embed it as a query. A file that
// yields no text is searched by its name stem instead. The caller passes its own generation, so
// this work counts as part of the same preparation.
void SearchPanelController::embedTextOfFile(qint64 generation, const QString& path, bool pdf)
{
    QPointer<SearchPanelController> self(this);
    QueryImageSource::documentTextAsync(
        path, pdf ? SourceKind::pdf : SourceKind::other, this, [self, generation, path](std::optional<QString> text) {
            // Checked between the steps so that a replaced picture does not cost an embedding.
            if (!self || generation != self->m_imageGeneration) return;
            const QString what = text.value_or(QueryImageSource::fileNameStem(path));
            auto alive = self->m_alive;
            SearchPanelController* panel = self.data();
            panel->m_engine.embedQuery(what, false, false, ResultTicket(),
                                       [panel, alive, generation](std::optional<Vector> vector) {
                                           // The engine's callback holds a plain pointer, so the
                                           // alive flag must be read before the pointer is used.
                                           if (*alive) panel->publishImageVector(generation, std::move(vector));
                                       });
        });
}

// Sets a provisional state at once, then tries the sources in order of cost inside the
// storedVector callback. queryChanged runs twice for a finished preparation: here with no vector,
// and again from publishImageVector.
void SearchPanelController::setQueryImage(const QString& path)
{
    // Raised before anything else, so older callbacks stop matching. If picture A started as 5 and
    // B raises the counter to 6, A's late result compares 5 with 6 and is dropped.
    const qint64 generation = ++m_imageGeneration;
    setQueryImageURL(path);
    setQueryImageSourceLabel(std::nullopt);
    const SourceKind kind = classify(path);
    QImage placeholder = m_host.cachedThumbnail(path);
    if (placeholder.isNull()) placeholder = m_host.fileIcon(path);
    setQueryImageThumbnail(placeholder);
    // Without this the queryChanged below would still see the previous picture's vector.
    setQueryImageVector(std::nullopt);
    setImageQueryState(ImageQueryState::preparing);
    queryChanged(false);

    auto alive = m_alive;
    m_engine.storedVector(path, false, [this, alive, generation, path, kind](std::optional<Vector> stored) {
        if (!*alive || generation != m_imageGeneration) return;
        // The next step runs after the thumbnail callback even when the image is null or outdated;
        // a missing thumbnail must not stop the embedding, and publishImageVector drops an
        // outdated result.
        auto loadThumbnail = [this, alive, generation, path](std::function<void()> then) {
            m_host.loadThumbnail(path, [this, alive, generation, then](QImage image) {
                if (!*alive) return;
                setThumbnailIfCurrent(generation, image);
                then();
            });
        };
        if (stored) {
            // Files of this kind keep the placeholder set above, so the stored vector can be
            // published without waiting for a thumbnail.
            if (kind == SourceKind::other) {
                publishImageVector(generation, stored);
                return;
            }
            loadThumbnail([this, generation, stored] { publishImageVector(generation, stored); });
            return;
        }
        switch (kind) {
        case SourceKind::video: {
            // The decode runs on a pool thread with its own time limit; the
            // panel gives up waiting a little later still.
            auto settled = std::make_shared<bool>(false);
            // The timer and the decode callback share `settled`, and whichever comes first decides
            // the outcome. The timer is not cancelled; it finds the flag set and returns. It
            // limits only the wait for the frame, not the embedding that follows.
            m_clock.after(videoStillWaitSeconds, std::make_shared<PanelTask>(), [this, alive, generation, settled] {
                if (!*alive || *settled) return;
                *settled = true;
                publishImageVector(generation, std::nullopt);
            });
            m_host.videoStill(path, [this, alive, generation, settled](QImage frame) {
                if (!*alive || *settled) return;
                *settled = true;
                if (frame.isNull()) {
                    publishImageVector(generation, std::nullopt);
                    return;
                }
                // The still replaces the placeholder before it is embedded, so it stays on show
                // even if the embedding fails.
                setThumbnailIfCurrent(generation, frame);
                const QByteArray png = pngOf(frame);
                if (png.isEmpty()) {
                    publishImageVector(generation, std::nullopt);
                    return;
                }
                m_engine.embedImageData(png, ResultTicket(), [this, alive, generation](std::optional<Vector> vector) {
                    if (*alive) publishImageVector(generation, std::move(vector));
                });
            });
            return;
        }
        case SourceKind::picture:
            // The embedding reads the file by its path; the thumbnail is only for display.
            loadThumbnail([this, alive, generation, path] {
                m_engine.embedImage(path, ResultTicket(), [this, alive, generation](std::optional<Vector> vector) {
                    if (*alive) publishImageVector(generation, std::move(vector));
                });
            });
            return;
        case SourceKind::pdf:
            loadThumbnail([this, generation, path] { embedTextOfFile(generation, path, true); });
            return;
        case SourceKind::other: embedTextOfFile(generation, path, false); return;
        }
    });
}

// For a picture already in memory. When a path comes with it, the vector the index holds for that
// file is preferred, and the picture itself is embedded only if there is none.
void SearchPanelController::setQueryImage(const QImage& image, const std::optional<QString>& path,
                                          const std::optional<QString>& pillTitle)
{
    const qint64 generation = ++m_imageGeneration;
    setQueryImageURL(path);
    setQueryImageSourceLabel(pillTitle);
    setQueryImageThumbnail(image);
    setQueryImageVector(std::nullopt);
    setImageQueryState(ImageQueryState::preparing);
    queryChanged(false);
    // Encoded before the lookup, so the callback carries finished bytes and needs no reference to
    // the caller's image.
    const QByteArray png = pngOf(image);
    auto alive = m_alive;
    auto embedPicture = [this, alive, generation, png] {
        if (png.isEmpty()) {
            publishImageVector(generation, std::nullopt);
            return;
        }
        m_engine.embedImageData(png, ResultTicket(), [this, alive, generation](std::optional<Vector> vector) {
            if (*alive) publishImageVector(generation, std::move(vector));
        });
    };
    if (!path) {
        embedPicture();
        return;
    }
    m_engine.storedVector(*path, false, [this, alive, generation, embedPicture](std::optional<Vector> stored) {
        if (!*alive || generation != m_imageGeneration) return;
        if (stored)
            publishImageVector(generation, stored);
        else
            embedPicture();
    });
}

// Raising the generation is what cancels work under way: its callbacks still arrive, but no longer
// match, so they cannot bring back the vector or a failed state after the clear.
void SearchPanelController::clearQueryImage()
{
    ++m_imageGeneration;
    setQueryImageURL(std::nullopt);
    setQueryImageSourceLabel(std::nullopt);
    setQueryImageThumbnail(QImage());
    setQueryImageVector(std::nullopt);
    setImageQueryState(ImageQueryState::idle);
    queryChanged(false);
}
