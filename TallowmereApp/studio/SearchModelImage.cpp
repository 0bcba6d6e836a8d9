// Search by picture in the browsing window model: preparing the query
// picture from a file or an image.
#include "studio/SearchModel.h"

void SearchModel::setQueryImageURL(const std::optional<QString>& value)
{
    store(m_queryImageURL, value, Field::queryImageURL);
}

void SearchModel::setQueryImageThumbnail(const std::optional<QImage>& value)
{
    store(m_queryImageThumbnail, value, Field::queryImageThumbnail);
}

void SearchModel::setQueryImageVector(const std::optional<Vector>& value)
{
    store(m_queryImageVector, value, Field::queryImageVector);
}

void SearchModel::setImageQueryState(const ImageQueryState& value)
{
    store(m_imageQueryState, value, Field::imageQueryState);
}

void SearchModel::setQueryImage(const QString& path)
{
    Q_UNUSED(path);
}

void SearchModel::setQueryImage(const QImage& image, const std::optional<QString>& path)
{
    Q_UNUSED(image);
    Q_UNUSED(path);
}

void SearchModel::clearQueryImage()
{
}
