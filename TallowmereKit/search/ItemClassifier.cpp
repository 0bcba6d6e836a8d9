/*
 * Turns one property of a file into a GroupBucket, whose sort index fixes the order of the
 * sections and whose title breaks ties. ItemGrouping::group finds equal buckets through qHash and
 * operator==, then orders them with operator<, so those three must agree on what a bucket is. The
 * texts and icons of the grouping modes come from one table. The collator kept per thread is the
 * only state that is not constant, and no call order is needed.
 */
#include "search/ItemClassifier.h"

#include "extract/TextUnits.h"
#include "search/QueryText.h"

#include <unicode/coll.h>

#include <memory>
#include <QHashFunctions>

namespace {

// The first text is both written by toText and parsed by fromText, so after a change here the old
// spelling no longer parses. The second is the icon name.
const std::array<std::pair<ItemGroupMode, std::pair<const char*, const char*>>, 10> modeTexts{{
    {ItemGroupMode::none, {"None", "slash.circle"}},
    {ItemGroupMode::name, {"Name", "textformat"}},
    {ItemGroupMode::kind, {"Kind", "square.grid.2x2"}},
    {ItemGroupMode::application, {"Application", "app.badge"}},
    {ItemGroupMode::dateLastOpened, {"Date Last Opened", "clock.arrow.circlepath"}},
    {ItemGroupMode::dateAdded, {"Date Added", "calendar.badge.plus"}},
    {ItemGroupMode::dateModified, {"Date Modified", "calendar"}},
    {ItemGroupMode::dateCreated, {"Date Created", "calendar.badge.clock"}},
    {ItemGroupMode::size, {"Size", "internaldrive"}},
    {ItemGroupMode::tags, {"Tags", "tag"}},
}};

// The file manager's order: digit runs compared as numbers, case ignored.
// ICU's collator is used directly: Qt's collator falls back to plain code
// order under the C locale, which would put "File 10" before "File 2".
int standardCompare(const QString& a, const QString& b) {
    // Built on a thread's first comparison and then reused, because creating a collator is costly
    // and sorting compares often. A failed creation is kept as null, so that thread stays on the
    // fallback below.
    thread_local std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale::getDefault(), status));
        if (U_FAILURE(status) || !made) return std::unique_ptr<icu::Collator>();
        // Secondary strength ignores letter case, a tertiary difference, but still tells "resume"
        // from "résumé".
        made->setStrength(icu::Collator::SECONDARY);
        made->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        return made;
    }();
    // The fallback ignores case too but compares digits one by one, so here "File 10" comes before
    // "File 2".
    if (!collator) return a.compare(b, Qt::CaseInsensitive);
    UErrorCode status = U_ZERO_ERROR;
    return int(collator->compare(reinterpret_cast<const UChar*>(a.utf16()), int32_t(a.size()),
                                 reinterpret_cast<const UChar*>(b.utf16()), int32_t(b.size()), status));
}

} // namespace

QString toText(ItemGroupMode mode) {
    for (const auto& [value, texts] : modeTexts)
        if (value == mode) return QString::fromUtf8(texts.first);
    // Reached just for a value that has no row in the table.
    return QString();
}

// The comparison is case-sensitive: "Date Added" parses, "date added" gives none.
template <> std::optional<ItemGroupMode> fromText<ItemGroupMode>(QStringView text) {
    for (const auto& [value, texts] : modeTexts)
        if (text == QLatin1String(texts.first)) return value;
    return std::nullopt;
}

namespace ItemGroupModes {
QString icon(ItemGroupMode mode) {
    for (const auto& [value, texts] : modeTexts)
        if (value == mode) return QString::fromUtf8(texts.second);
    return QString();
}
} // namespace ItemGroupModes

// The id may be copied from the title parameter, which the next initializer moves from. This works
// because GroupBucket declares `id` before `title`, and members are initialized in declaration
// order; keep that order.
GroupBucket::GroupBucket(std::optional<QString> id, QString title, int sortIndex, std::optional<QString> icon,
                         std::optional<QString> systemColorName)
    : id(id ? *id : title), title(std::move(title)), sortIndex(sortIndex), icon(std::move(icon)),
      systemColorName(std::move(systemColorName)) {}

// Unequal buckets can tie here, for example with titles that differ in letter case alone. The
// stable sort in ItemGrouping::group then leaves them in the order they were first seen.
bool GroupBucket::operator<(const GroupBucket& other) const {
    if (sortIndex != other.sortIndex) return sortIndex < other.sortIndex;
    return standardCompare(title, other.title) < 0;
}

// Covers the same five fields as operator==, so equal buckets hash alike. The has_value flags tell
// a missing icon or color from an empty text, which value_or would merge.
size_t qHash(const GroupBucket& bucket, size_t seed) noexcept {
    return qHashMulti(seed, bucket.id, bucket.title, bucket.sortIndex, bucket.icon.value_or(QString()),
                      bucket.icon.has_value(), bucket.systemColorName.value_or(QString()),
                      bucket.systemColorName.has_value());
}

GroupBucket asGroupBucket(const DateBucket& bucket) {
    return GroupBucket(bucket.title, bucket.title, bucket.sortIndex, QStringLiteral("calendar"));
}

namespace ItemClassifier {

// Letters take indexes 0 to 25, digits 1000, other characters 1001 and blank names 9999, which is
// also the order of the sections. "report.pdf" gives "R" with index 17.
GroupBucket nameBucket(const QString& name) {
    const QString text = QueryText::trimmed(name);
    if (text.isEmpty()) return GroupBucket(QStringLiteral("group-symbol"), QStringLiteral("#"), 9999, QStringLiteral("number"));
    const QString first = TextUnits::left(text, 1).toUpper();
    // Read as a whole code point, so a character stored as a surrogate pair is not split; an empty
    // list would give 0, which ends up under "#".
    const char32_t scalar = first.toUcs4().value(0);
    if (scalar >= U'A' && scalar <= U'Z')
        return GroupBucket(QStringLiteral("group-name-") + first, first, int(scalar - U'A'), QStringLiteral("textformat"));
    if (scalar >= U'0' && scalar <= U'9')
        return GroupBucket(QStringLiteral("group-name-digits"), QString::fromUtf8("0\u20139"), 1000, QStringLiteral("number"));
    return GroupBucket(QStringLiteral("group-name-symbol"), QStringLiteral("#"), 1001, QStringLiteral("number"));
}

// Tests run from the largest limit down, so each needs just its lower bound; in another order a
// big file would stop at a smaller class. Limits are powers of 1024: 1048576 bytes is Medium,
// 1048575 is Small. Indexes rise as sizes fall, which lists the biggest files first.
GroupBucket sizeBucket(qint64 bytes) {
    if (bytes >= 4294967296LL)
        return GroupBucket(QStringLiteral("size-huge"), QStringLiteral("Huge (> 4 GB)"), 0, QStringLiteral("internaldrive.fill"));
    if (bytes >= 1073741824LL)
        return GroupBucket(QStringLiteral("size-verylarge"), QString::fromUtf8("Very Large (1 GB \u2013 4 GB)"), 1,
                           QStringLiteral("internaldrive"));
    if (bytes >= 104857600LL)
        return GroupBucket(QStringLiteral("size-large"), QString::fromUtf8("Large (100 MB \u2013 1 GB)"), 2,
                           QStringLiteral("doc.zipper"));
    if (bytes >= 1048576LL)
        return GroupBucket(QStringLiteral("size-medium"), QString::fromUtf8("Medium (1 MB \u2013 100 MB)"), 3,
                           QStringLiteral("doc"));
    if (bytes >= 102400LL)
        return GroupBucket(QStringLiteral("size-small"), QString::fromUtf8("Small (100 KB \u2013 1 MB)"), 4,
                           QStringLiteral("doc.text"));
    if (bytes >= 1)
        return GroupBucket(QStringLiteral("size-micro"), QStringLiteral("Micro (< 100 KB)"), 5, QStringLiteral("doc.plaintext"));
    return GroupBucket(QStringLiteral("size-zero"), QStringLiteral("Zero Bytes (0 B)"), 6, QStringLiteral("circle.slash"));
}

// The order of the tests decides: a folder named "old.zip" stays a folder, while a file of that
// name is an archive whatever its `kind` says.
GroupBucket kindBucket(std::optional<FileKind> kind, bool isFolder, const std::optional<QString>& fileName) {
    if (isFolder) return GroupBucket(QStringLiteral("kind-folder"), QStringLiteral("Folders"), 0, QStringLiteral("folder"));
    if (fileName) {
        const QString lower = fileName->toLower();
        // Compares endings rather than one extension; "backup.tar.gz" is caught by ".gz".
        for (const char* ending : {".zip", ".dmg", ".pkg", ".tar", ".gz", ".7z", ".rar", ".iso", ".tgz"})
            if (lower.endsWith(QLatin1String(ending)))
                return GroupBucket(QStringLiteral("kind-archive"), QStringLiteral("Archives & Installers"), 8,
                                   QStringLiteral("archivebox"));
    }
    if (!kind) return GroupBucket(QStringLiteral("kind-other"), QStringLiteral("Other"), 99, QStringLiteral("doc.questionmark"));
    // Without a default case, compilers can warn when a FileKind is added and not handled here.
    // The return after the switch covers values outside the enumeration.
    switch (*kind) {
    case FileKind::screenshot:
        return GroupBucket(QStringLiteral("kind-screenshot"), QStringLiteral("Screenshots"), 1, QStringLiteral("camera.viewfinder"));
    case FileKind::image: return GroupBucket(QStringLiteral("kind-image"), QStringLiteral("Images"), 2, QStringLiteral("photo"));
    case FileKind::video: return GroupBucket(QStringLiteral("kind-video"), QStringLiteral("Movies & Video"), 3, QStringLiteral("film"));
    case FileKind::audio: return GroupBucket(QStringLiteral("kind-audio"), QStringLiteral("Audio"), 4, QStringLiteral("waveform"));
    case FileKind::pdf: return GroupBucket(QStringLiteral("kind-pdf"), QStringLiteral("PDF Documents"), 5, QStringLiteral("doc.richtext"));
    case FileKind::code:
        return GroupBucket(QStringLiteral("kind-code"), QStringLiteral("Developer & Code"), 6,
                           QStringLiteral("chevron.left.forwardslash.chevron.right"));
    case FileKind::doc: return GroupBucket(QStringLiteral("kind-doc"), QStringLiteral("Documents"), 7, QStringLiteral("doc.text"));
    }
    return GroupBucket(QStringLiteral("kind-other"), QStringLiteral("Other"), 99, QStringLiteral("doc.questionmark"));
}

// Every application has index 0, so the groups sort by title alone, and "Other Applications" takes
// its alphabetical place among them.
GroupBucket applicationBucket(const QString& applicationName) {
    QString name = QueryText::trimmed(applicationName);
    if (name.isEmpty()) name = QStringLiteral("Other Applications");
    return GroupBucket(QStringLiteral("app-") + name.toLower(), name, 0, QStringLiteral("app.badge"));
}

std::vector<GroupBucket> tagBuckets(const QStringList& tags) {
    if (tags.isEmpty())
        return {GroupBucket(QStringLiteral("tag-untagged"), QStringLiteral("Untagged"), 9999, QStringLiteral("tag.slash"))};
    // Both spellings of gray share index 7 and one color name but keep separate ids, so they form
    // two neighbouring groups.
    static const QHash<QString, std::pair<int, QString>> colors{
        {"red", {1, "red"}},     {"orange", {2, "orange"}}, {"yellow", {3, "yellow"}}, {"green", {4, "green"}},
        {"blue", {5, "blue"}},   {"purple", {6, "purple"}}, {"gray", {7, "gray"}},     {"grey", {7, "gray"}},
    };
    std::vector<GroupBucket> buckets;
    for (const QString& tag : tags) {
        const QString lower = tag.toLower();
        auto color = colors.constFind(lower);
        // A file gets one bucket per tag and so appears in several groups. Color tags come first
        // with 1 to 7, custom tags follow at 100, and "Untagged" is last at 9999.
        if (color != colors.constEnd())
            buckets.emplace_back(QStringLiteral("tag-color-") + lower, QueryText::capitalized(tag), color->first,
                                 QStringLiteral("circle.fill"), color->second);
        else
            buckets.emplace_back(QStringLiteral("tag-custom-") + lower, tag, 100, QStringLiteral("tag.fill"));
    }
    return buckets;
}

GroupBucket dateBucket(double date, double referenceDate, const Calendar& calendar) {
    return asGroupBucket(DateGrouping::bucket(date, referenceDate, calendar));
}

} // namespace ItemClassifier
