// One known tag in the tag registry: its name, colour, whether it is a
// favourite and whether this system added it after start-up. Plain value.
#pragma once

#include <QHash>
#include <QString>

struct FinderTagItem {
    QString name;
    int colorIndex = 0;
    bool isPinned = false;
    bool isDiscovered = false;

    const QString& id() const { return name; }
    bool hasColor() const { return colorIndex >= 1 && colorIndex <= 7; }
    QString labelColorName() const;
    bool operator==(const FinderTagItem&) const = default;
};

inline size_t qHash(const FinderTagItem& item, size_t seed = 0) {
    return qHashMulti(seed, item.name, item.colorIndex, item.isPinned, item.isDiscovered);
}
