// The standard tag colours and the equality of tag names. Pure; any thread.
#include "tags/FinderTag.h"

namespace {

QString normalisedName(const QString& name) { return name.trimmed().toLower(); }

// Expects a name that normalisedName has already trimmed and lower-cased.
bool isGrayName(const QString& normalised) {
    return normalised == QLatin1String("gray") || normalised == QLatin1String("grey");
}

} // namespace

QString FinderTag::rawValue() const {
    switch (m_case) {
    case red: return QStringLiteral("Red");
    case orange: return QStringLiteral("Orange");
    case yellow: return QStringLiteral("Yellow");
    case green: return QStringLiteral("Green");
    case blue: return QStringLiteral("Blue");
    case purple: return QStringLiteral("Purple");
    case gray: return QStringLiteral("Gray");
    }
    return {};
}

// The numbers do not follow the order of the enum: red comes first but is 6, gray comes last but
// is 1. FinderTagItem::labelColorName holds the reverse mapping, so the two must change together.
int FinderTag::colorIndex() const {
    switch (m_case) {
    case red: return 6;
    case orange: return 7;
    case yellow: return 5;
    case green: return 2;
    case blue: return 4;
    case purple: return 3;
    case gray: return 1;
    }
    return 0;
}

std::optional<FinderTag> FinderTag::fromRawValue(QStringView rawValue) {
    for (const FinderTag tag : allCases())
        if (tag.rawValue() == rawValue) return tag;
    return std::nullopt;
}

// This order is also that of standardNames, and so of the favourites the registry falls back to.
const std::array<FinderTag, 7>& FinderTag::allCases() {
    static const std::array<FinderTag, 7> cases{red, orange, yellow, green, blue, purple, gray};
    return cases;
}

const QStringList& FinderTag::standardNames() {
    static const QStringList names = [] {
        QStringList result;
        for (const FinderTag tag : allCases()) result << tag.rawValue();
        return result;
    }();
    return names;
}

std::optional<int> FinderTag::standardColorIndex(const QString& name) {
    const QString normalised = normalisedName(name);
    // The loop below knows only the spelling "gray", so " Grey " is caught here and gives 1.
    if (isGrayName(normalised)) return 1;
    for (const FinderTag tag : allCases())
        if (normalised == tag.rawValue().toLower()) return tag.colorIndex();
    return std::nullopt;
}

bool FinderTag::areTagsEqual(const QString& a, const QString& b) {
    // Case is ignored but surrounding blanks count: "Work" equals "work" but not " Work". The gray
    // test below trims first, so " Grey" equals "gray".
    if (QString::compare(a, b, Qt::CaseInsensitive) == 0) return true;
    return isGrayName(normalisedName(a)) && isGrayName(normalisedName(b));
}
