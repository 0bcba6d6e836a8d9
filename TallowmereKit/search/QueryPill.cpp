/*
 * Turns the kind, title and payload of a query chip into the strings that show and identify it,
 * and compares chips by value. The functions on the kind switch over its case: one label goes into
 * the pill's id, one names the field for people, one names the case for JSON. The pill's own
 * functions build on these, so a new case needs a branch in each of the three label switches.
 */
#include "search/QueryPill.h"

#include "search/QueryText.h"

// Cases with a value put it in the label, so chips of one case get different ids: tag "work" gives
// "tag_work". The cases without a value give a constant, and id() then tells them apart by title
// alone.
QString QueryPill::Kind::kindLabel() const {
    switch (kind) {
    case Case::fileKind: return QStringLiteral("kind_") + (fileKind ? toText(*fileKind) : QString());
    case Case::color: return QStringLiteral("color_") + (color ? toText(*color) : QString());
    case Case::negative: return QStringLiteral("negative_") + text;
    case Case::tag: return QStringLiteral("tag_") + text;
    case Case::provenance: return QStringLiteral("from_") + text;
    case Case::filename: return QStringLiteral("filename_") + text;
    case Case::temporal: return QStringLiteral("temporal");
    case Case::location: return QStringLiteral("location");
    case Case::fileSize: return QStringLiteral("file_size");
    case Case::exact: return QStringLiteral("exact");
    }
    return QString();
}

QString QueryPill::Kind::fieldLabel() const {
    switch (kind) {
    case Case::fileKind: return QStringLiteral("File Kind");
    case Case::color: return QStringLiteral("Color");
    case Case::negative: return QStringLiteral("Excluding");
    case Case::tag: return QStringLiteral("Tag");
    case Case::provenance: return QStringLiteral("Origin Source");
    case Case::filename: return QStringLiteral("File Name");
    case Case::temporal: return QStringLiteral("Modified Date");
    case Case::location: return QStringLiteral("Folder");
    case Case::fileSize: return QStringLiteral("File Size");
    case Case::exact: return QStringLiteral("Match");
    }
    return QString();
}

// Not interchangeable with kindLabel(): a file size is "fileSize" here and "file_size" there.
QString QueryPill::Kind::caseName() const {
    switch (kind) {
    case Case::fileKind: return QStringLiteral("fileKind");
    case Case::color: return QStringLiteral("color");
    case Case::negative: return QStringLiteral("negative");
    case Case::tag: return QStringLiteral("tag");
    case Case::provenance: return QStringLiteral("provenance");
    case Case::filename: return QStringLiteral("filename");
    case Case::temporal: return QStringLiteral("temporal");
    case Case::location: return QStringLiteral("location");
    case Case::fileSize: return QStringLiteral("fileSize");
    case Case::exact: return QStringLiteral("exact");
    }
    return QString();
}

// Only the value that belongs to the case is compared. Cases without one are equal as soon as the
// case agrees, and a new case that carries a value would land there too unless it gets its own
// branch.
bool QueryPill::Kind::operator==(const Kind& other) const {
    if (kind != other.kind) return false;
    switch (kind) {
    case Case::fileKind: return fileKind == other.fileKind;
    case Case::color: return color == other.color;
    case Case::negative:
    case Case::tag:
    case Case::provenance:
    case Case::filename: return QueryText::canonicallyEqual(text, other.text);
    default: return true;
    }
}

QString QueryPill::displayTitle() const {
    // Lower-cased for the prefix tests only; the title is returned in its own casing.
    const QString lower = title.toLower();
    switch (kind.kind) {
    case Kind::Case::fileKind:
        return lower.startsWith(QLatin1String("kind:")) ? title : QStringLiteral("Kind: ") + title;
    case Kind::Case::provenance:
        return lower.startsWith(QLatin1String("from:")) || lower.startsWith(QLatin1String("source:"))
            ? title
            : QStringLiteral("Source: ") + title;
    case Kind::Case::location:
        // The space in "in " matters: "in Downloads" stays as it is, while "Invoices" becomes
        // "Folder: Invoices".
        return lower.startsWith(QLatin1String("folder:")) || lower.startsWith(QLatin1String("in "))
            ? title
            : QStringLiteral("Folder: ") + title;
    case Kind::Case::temporal:
        return lower.startsWith(QLatin1String("modified:")) || lower.startsWith(QLatin1String("date:"))
            ? title
            : QStringLiteral("Modified: ") + title;
    default: return title;
    }
}

QString QueryPill::accessibleDescription() const {
    // Takes the bare title, not displayTitle(), because the field label already leads: "File Kind:
    // PDF".
    QString text = fieldLabel() + QStringLiteral(": ") + title;
    if (localizedRange) text += QStringLiteral(" (") + *localizedRange + QLatin1Char(')');
    return text;
}

// Stricter than comparing ids: two pills with the same id() still differ when their icon, matched
// phrase or date range differs.
bool QueryPill::operator==(const QueryPill& other) const {
    return QueryText::canonicallyEqual(title, other.title)
        && QueryText::canonicallyEqual(systemImage, other.systemImage) && kind == other.kind
        && QueryText::canonicallyEqual(matchedPhrase, other.matchedPhrase)
        && QueryText::canonicallyEqual(localizedRange, other.localizedRange);
}
