// The info object of a file row as a dictionary of texts.
#include "search/IndexInfo.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace IndexInfo {

QMap<QString, QString> dictionary(const std::optional<QString>& json)
{
    if (!json)
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    QMap<QString, QString> result;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return {};
        result.insert(it.key(), it.value().toString());
    }
    return result;
}

} // namespace IndexInfo
