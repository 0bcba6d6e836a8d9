// Search by picture in the browsing window model: a file (picture, video, PDF
// or any other file) or a picture in hand becomes the query vector, in the
// cheapest way that works: the vector the index holds for the file, else an
// image embedding (of the picture, or a video's representative still), else a
// text embedding of the file's first text or its name. Main thread only; file
// reading, video decoding and PNG encoding run on pool threads. Every start
// and end advances `imageGeneration`, and a preparation writes to the model
// (and calls run()) only while the generation it began with is current.
#include "searchstate/SearchModel.h"

#include "components/QueryImagePictures.h"
#include "components/QueryImageSource.h"
#include "enginelink/PanelEngine.h"

#include <QPointer>
#include <algorithm>

namespace {
using Kind = QueryImageSource::Kind;

// Blanks only: a query of line ends counts as typed text.
bool isBlank(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}
} // namespace

void SearchModel::setQueryImageThumbnail(const std::optional<QImage>& value)
{
    // Pictures are told apart by their cache key: a copy of the same picture
    // is the same, and a large picture is never compared pixel by pixel on
    // the main thread.
    const bool same = m_queryImageThumbnail.has_value() == value.has_value() &&
                      (!value || m_queryImageThumbnail->cacheKey() == value->cacheKey());
    m_queryImageThumbnail = value;
    if (!same) Q_EMIT changed(Field::queryImageThumbnail);
}

void SearchModel::setQueryImagePictures(const QueryImagePictures& pictures)
{
    m_queryImagePictures = std::make_shared<QueryImagePictures>(pictures);
}

const QueryImagePictures& SearchModel::queryImagePictures()
{
    if (!m_queryImagePictures) m_queryImagePictures = std::make_shared<QueryImagePictures>(QueryImagePictures::live());
    return *m_queryImagePictures;
}

void SearchModel::leaveWorkflowForImageQuery()
{
    if (navSection().isWorkflow()) browse(StudioNavSection::library(), true);
}

void SearchModel::setQueryImage(const QString& path)
{
    leaveWorkflowForImageQuery();
    const std::int64_t generation = ++imageGeneration;
    setQueryImageURL(path);
    QImage chip = queryImagePictures().cachedThumbnail(path);
    if (chip.isNull()) chip = queryImagePictures().fileIcon(path);
    setQueryImageThumbnail(chip.isNull() ? std::nullopt : std::optional<QImage>(chip));
    setQueryImageVector(std::nullopt);
    setImageQueryState(ImageQueryState::preparing);
    run();
    prepareQueryFile(generation, path);
}

void SearchModel::setQueryImage(const QImage& image, const std::optional<QString>& path)
{
    leaveWorkflowForImageQuery();
    const std::int64_t generation = ++imageGeneration;
    setQueryImageURL(path);
    setQueryImageThumbnail(image.isNull() ? std::nullopt : std::optional<QImage>(image));
    setQueryImageVector(std::nullopt);
    setImageQueryState(ImageQueryState::preparing);
    run();
    // The picture is encoded only when the index holds no vector for its
    // file, and then on a pool thread: a large picture never stalls the window.
    if (!path) {
        embedQueryPicture(generation, image);
        return;
    }
    QPointer<SearchModel> self(this);
    engine().storedVector(*path, false, [self, generation, image](std::optional<Vector> stored) {
        if (!self || generation != self->imageGeneration) return;
        if (stored)
            self->publishImageVector(generation, std::move(stored));
        else
            self->embedQueryPicture(generation, image);
    });
}

void SearchModel::clearQueryImage()
{
    ++imageGeneration;
    setQueryImageURL(std::nullopt);
    setQueryImageThumbnail(std::nullopt);
    setQueryImageVector(std::nullopt);
    setIsSimilaritySearch(false);
    setImageQueryState(ImageQueryState::idle);
    setColumnNavigationRows(std::nullopt);
    if (isBlank(query())) {
        // A folder scope lifted during the picture search applies again.
        setFolderScopeCleared(false);
        if (const std::optional<QString> folder = navSection().folderPath()) setActiveFolder(*folder);
    }
    run();
}

void SearchModel::prepareQueryFile(std::int64_t generation, const QString& path)
{
    const Kind kind = QueryImageSource::kindOf(path);
    QPointer<SearchModel> self(this);
    engine().storedVector(path, false, [self, generation, path, kind](std::optional<Vector> stored) {
        if (!self || generation != self->imageGeneration) return;
        SearchModel* model = self.data();
        // Pictures, videos and PDFs get a better chip picture first.
        auto withThumbnail = [self, generation, path](std::function<void()> then) {
            self->queryImagePictures().loadThumbnail(path, [self, generation, then](QImage image) {
                if (!self) return;
                self->setThumbnailIfCurrent(generation, image);
                then();
            });
        };
        if (stored) {
            if (kind == Kind::other) {
                model->publishImageVector(generation, std::move(stored));
                return;
            }
            withThumbnail([self, generation, stored] {
                if (self) self->publishImageVector(generation, stored);
            });
            return;
        }
        switch (kind) {
        case Kind::video:
            model->queryImagePictures().videoStill(path, [self, generation](QImage frame) {
                if (!self) return;
                if (frame.isNull()) {
                    self->publishImageVector(generation, std::nullopt);
                    return;
                }
                self->setThumbnailIfCurrent(generation, frame);
                self->embedQueryPicture(generation, frame);
            });
            return;
        case Kind::picture:
            withThumbnail([self, generation, path] {
                if (!self || generation != self->imageGeneration) return;
                self->engine().embedImage(path, ResultTicket(), [self, generation](std::optional<Vector> vector) {
                    if (self) self->publishImageVector(generation, std::move(vector));
                });
            });
            return;
        case Kind::pdf:
            withThumbnail([self, generation, path] {
                if (self) self->embedTextOfFile(generation, path, int(Kind::pdf));
            });
            return;
        case Kind::other: model->embedTextOfFile(generation, path, int(Kind::other)); return;
        }
    });
}

void SearchModel::embedQueryPicture(std::int64_t generation, const QImage& image)
{
    QPointer<SearchModel> self(this);
    auto embed = [self, generation](const QByteArray& png) {
        if (!self || generation != self->imageGeneration) return;
        if (png.isEmpty()) {
            self->publishImageVector(generation, std::nullopt);
            return;
        }
        self->engine().embedImageData(png, ResultTicket(), [self, generation](std::optional<Vector> vector) {
            if (self) self->publishImageVector(generation, std::move(vector));
        });
    };
    if (image.isNull()) {
        embed(QByteArray());
        return;
    }
    QueryImageSource::pngDataAsync(image, this, embed);
}

void SearchModel::embedTextOfFile(std::int64_t generation, const QString& path, int kind)
{
    if (generation != imageGeneration) return;
    QPointer<SearchModel> self(this);
    QueryImageSource::documentTextAsync(path, Kind(kind), this, [self, generation, path](std::optional<QString> text) {
        if (!self || generation != self->imageGeneration) return;
        const QString what = text.value_or(QueryImageSource::fileNameStem(path));
        self->engine().embedQuery(what, false, false, ResultTicket(), [self, generation](std::optional<Vector> vector) {
            if (self) self->publishImageVector(generation, std::move(vector));
        });
    });
}

void SearchModel::setThumbnailIfCurrent(std::int64_t generation, const QImage& image)
{
    if (generation == imageGeneration && !image.isNull()) setQueryImageThumbnail(image);
}

void SearchModel::publishImageVector(std::int64_t generation, std::optional<Vector> vector)
{
    if (generation != imageGeneration) return;
    const bool found = vector.has_value();
    setQueryImageVector(vector);
    setImageQueryState(found ? ImageQueryState::idle : ImageQueryState::failed);
    run();
}
