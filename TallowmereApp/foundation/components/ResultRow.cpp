// Building result rows and deriving their texts.
#include "components/ResultRow.h"

#include "components/Formatters.h"
#include "components/RowFactsCache.h"
#include "components/StringTable.h"
#include "extract/CodeExtractor.h"
#include "index/Rules.h"
#include "Platform/PathText.h"
#include "search/AppMetadataResolver.h"
#include "search/ItemClassifier.h"
#include "tags/FinderTag.h"
#include "Platform/AppPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <limits>

using StringTable::formatted;
using StringTable::localized;

namespace {

const QString separator = QStringLiteral(" · ");

// A position as a whole number: truncated toward zero, non-finite as 0,
// clamped into the 64-bit range.
qint64 whole(double value) {
    if (!std::isfinite(value))
        return 0;
    if (value >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (value <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(value));
}

// An optional sign followed by decimal digits, nothing else.
std::optional<qint64> integerText(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    qsizetype start = (text[0] == u'+' || text[0] == u'-') ? 1 : 0;
    if (start == text.size())
        return std::nullopt;
    for (qsizetype i = start; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<qint64> infoInteger(const QMap<QString, QString>& info, const char* key) {
    const auto found = info.constFind(QString::fromLatin1(key));
    if (found == info.constEnd())
        return std::nullopt;
    return integerText(*found);
}

QString lowerExtension(const QString& path) {
    return QFileInfo(path).suffix().toLower();
}

struct Attributes {
    std::optional<double> modified;
    std::optional<qint64> size;
};

Attributes attributesOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    Attributes attributes;
    const QDateTime time = info.lastModified();
    if (time.isValid())
        attributes.modified = time.toMSecsSinceEpoch() / 1000.0;
    attributes.size = info.size();
    return attributes;
}

FileKind storedKind(const QString& raw, const QString& path) {
    if (auto kind = FileKinds::fromTitleOrRaw(raw))
        return *kind;
    return FileKinds::classify(path);
}

SegmentKind storedSegment(const std::optional<QString>& raw) {
    if (!raw)
        return SegmentKind::name;
    return fromText<SegmentKind>(*raw).value_or(SegmentKind::name);
}

double nowSeconds() { return QDateTime::currentMSecsSinceEpoch() / 1000.0; }

QString folderLabel(const SearchHit& hit) {
    const auto repo = hit.info.constFind(QStringLiteral("repo"));
    if (hit.kind == FileKind::code && repo != hit.info.constEnd() && hit.path.startsWith(*repo + u'/')) {
        const QString parent = QFileInfo(hit.path).path();
        const QString repoParent = QFileInfo(*repo).path();
        const qsizetype cut = repoParent.size() + 1;
        // The repository at "/" has "/" as its parent; nothing to cut then.
        return repoParent == QLatin1String("/") ? parent.mid(1) : parent.mid(cut);
    }
    return ResultRow::tildeFolder(hit.path);
}

} // namespace

ResultRow::ResultRow(const SearchHit& hit, const QStringList& queryTerms)
    : id(hit.path),
      url(hit.path),
      name(PathText::lastComponent(hit.path)),
      folder(folderLabel(hit)),
      kind(hit.kind),
      segment(hit.segment),
      segmentID(hit.segmentID),
      loc(hit.loc),
      locEnd(hit.locEnd),
      focus(hit.focus),
      excerpt(hit.excerpt && !hit.excerpt->isEmpty() ? hit.excerpt : std::nullopt),
      matchedMeaning(hit.z && *hit.z >= 2.0),
      matchedWords(hit.keywordRank.has_value()),
      isSemanticGuess(hit.isSemanticGuess),
      modified(hit.modified),
      size(hit.size),
      info(hit.info),
      terms(queryTerms) {
    if (info.value(QStringLiteral("isApp")) == QLatin1String("true") || lowerExtension(hit.path) == QLatin1String("app"))
        isFolder = false;
    else
        isFolder = info.value(QStringLiteral("isFolder")) == QLatin1String("true");
}

ResultRow ResultRow::fromFile(const QString& path, FileKind kind, std::optional<double> loc,
                              std::optional<double> locEnd, std::optional<QString> excerpt, bool isFolder) {
    ResultRow row;
    row.id = path;
    row.url = path;
    row.name = PathText::lastComponent(path);
    row.folder = tildeFolder(path);
    row.kind = kind;
    row.loc = loc;
    row.locEnd = locEnd;
    row.excerpt = std::move(excerpt);
    row.matchedMeaning = true;
    const Attributes attributes = attributesOf(path);
    row.modified = attributes.modified.value_or(nowSeconds());
    row.size = attributes.size.value_or(0);
    row.isFolder = isFolder;
    return row;
}

ResultRow ResultRow::fromPinned(const PinnedRowRecord& item) {
    ResultRow row;
    row.id = item.filePath;
    row.url = item.filePath;
    row.name = item.fileName;
    row.folder = tildeFolder(item.filePath);
    row.kind = storedKind(item.kindRaw, item.filePath);
    row.segment = storedSegment(item.segmentRaw);
    row.segmentID = item.segmentID.value_or(0);
    row.loc = item.loc;
    row.locEnd = item.locEnd;
    row.focus = item.focus;
    row.excerpt = item.excerpt;
    row.matchedMeaning = true;
    if (item.cachedSize && item.cachedModified) {
        row.size = *item.cachedSize;
        row.modified = *item.cachedModified;
    } else {
        const Attributes attributes = attributesOf(item.filePath);
        row.modified = attributes.modified.value_or(item.pinnedAt);
        row.size = attributes.size.value_or(0);
    }
    row.info = item.info;
    row.isFolder = item.isFolder;
    return row;
}

ResultRow ResultRow::fromRecentlyOpened(const RecentRowRecord& item) {
    ResultRow row;
    row.id = item.filePath;
    row.url = item.filePath;
    row.name = item.fileName;
    row.folder = tildeFolder(item.filePath);
    row.kind = storedKind(item.kindRaw, item.filePath);
    row.segment = storedSegment(item.segmentRaw);
    row.segmentID = item.segmentID.value_or(0);
    row.loc = item.loc;
    row.locEnd = item.locEnd;
    row.focus = item.focus;
    row.excerpt = item.excerpt;
    row.matchedMeaning = true;
    row.modified = item.openedAt;
    row.size = item.cachedSize ? *item.cachedSize : attributesOf(item.filePath).size.value_or(0);
    row.info = item.info;
    row.isFolder = false;
    return row;
}

ResultRow ResultRow::fromCollection(const CollectionRowRecord& item) {
    ResultRow row;
    row.id = item.id.toString(QUuid::WithoutBraces).toUpper();
    row.url = item.filePath;
    row.name = item.fileName;
    row.folder = tildeFolder(item.filePath);
    row.kind = FileKinds::fromTitleOrRaw(item.kind).value_or(FileKind::doc);
    if (item.moment) {
        row.loc = item.moment;
        row.segment = row.kind == FileKind::audio ? SegmentKind::audio : SegmentKind::frame;
    } else if (item.page) {
        row.segment = SegmentKind::page;
        row.loc = double(*item.page);
    }
    row.locEnd = item.momentEnd;
    row.excerpt = item.excerpt;
    row.matchedMeaning = true;
    if (item.cachedSize && item.cachedModified) {
        row.size = *item.cachedSize;
        row.modified = *item.cachedModified;
    } else {
        const Attributes attributes = attributesOf(item.filePath);
        row.modified = attributes.modified.value_or(item.addedAt);
        row.size = attributes.size.value_or(0);
    }
    return row;
}

bool ResultRow::fieldsEqual(const ResultRow& other) const {
    return id == other.id && url == other.url && name == other.name && folder == other.folder
        && kind == other.kind && segment == other.segment && segmentID == other.segmentID && loc == other.loc
        && locEnd == other.locEnd && focus == other.focus && excerpt == other.excerpt
        && matchedMeaning == other.matchedMeaning && matchedWords == other.matchedWords
        && isSemanticGuess == other.isSemanticGuess && modified == other.modified && size == other.size
        && info == other.info && terms == other.terms && isFolder == other.isFolder;
}

bool ResultRow::operator==(const ResultRow& other) const {
    if (!fieldsEqual(other))
        return false;
    RowFactsCache& facts = RowFactsCache::shared();
    return facts.tags(url) == facts.tags(other.url);
}

bool ResultRow::isApplication() const {
    return lowerExtension(url) == QLatin1String("app") || info.value(QStringLiteral("isApp")) == QLatin1String("true");
}

std::optional<double> ResultRow::duration() const {
    const auto found = info.constFind(QStringLiteral("duration"));
    if (found == info.constEnd())
        return std::nullopt;
    bool ok = false;
    const double value = found->trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QString ResultRow::clock(double seconds) {
    if (std::isnan(seconds) || std::isinf(seconds) || (seconds < 0 && seconds != 0))
        return QStringLiteral("0:00");
    const qint64 s = whole(seconds);
    if (s < 3600)
        return QString::asprintf("%lld:%02lld", s / 60, s % 60);
    return QString::asprintf("%lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
}

std::optional<QString> ResultRow::place() const {
    if (!loc)
        return std::nullopt;
    const qint64 first = whole(*loc);
    switch (segment) {
    case SegmentKind::page:
    case SegmentKind::pageImage:
        return QStringLiteral("p. ") + QString::number(first);
    case SegmentKind::audio:
        if (kind == FileKind::video)
            return QStringLiteral("Audio ") + clock(*loc);
        return clock(*loc);
    case SegmentKind::frame:
        return clock(*loc);
    case SegmentKind::lines: {
        const qint64 end = whole(locEnd.value_or(*loc));
        if (end == first)
            return u'L' + QString::number(first);
        return u'L' + QString::number(first) + u'\u2013' + QString::number(end);
    }
    case SegmentKind::cells:
        return span();
    default:
        return std::nullopt;
    }
}

std::optional<QString> ResultRow::span() const {
    if (!loc)
        return std::nullopt;
    const qint64 start = whole(*loc);
    const qint64 end = whole(locEnd.value_or(*loc));
    if (segment == SegmentKind::cells)
        return start == end ? formatted(QStringLiteral("cell %lld"), {start})
                            : formatted(QStringLiteral("cells %lld–%lld"), {start, end});
    if (segment == SegmentKind::lines)
        return start == end ? formatted(QStringLiteral("line %lld"), {start})
                            : formatted(QStringLiteral("lines %lld–%lld"), {start, end});
    return std::nullopt;
}

QString ResultRow::reason() const {
    if (isApplication())
        return localized(matchedWords ? QStringLiteral("Matches application name") : QStringLiteral("Application"));
    if (isFolder)
        return localized(matchedWords ? QStringLiteral("Matches its name") : QStringLiteral("Folder"));
    if (matchedMeaning) {
        const QString page = loc ? formatted(QStringLiteral("page %lld"), {whole(*loc)}) : localized(QStringLiteral("a page"));
        const QString time = loc ? clock(*loc) : QString();
        switch (segment) {
        case SegmentKind::name: return localized(QStringLiteral("Matches its name"));
        case SegmentKind::image:
            return localized(kind == FileKind::screenshot ? QStringLiteral("Matches what's on screen")
                                                          : QStringLiteral("Matches the picture"));
        case SegmentKind::ocr: return localized(QStringLiteral("Matches the text in it"));
        case SegmentKind::page: return localized(QStringLiteral("Matches the text on ")) + page;
        case SegmentKind::pageImage: return localized(QStringLiteral("Matches ")) + page;
        case SegmentKind::chunk: return localized(QStringLiteral("Matches its text"));
        case SegmentKind::audio:
            return localized(kind == FileKind::video ? QStringLiteral("Matches the sound at ")
                                                     : QStringLiteral("Matches what's heard at ")) + time;
        case SegmentKind::frame: return localized(QStringLiteral("Matches the frame at ")) + time;
        case SegmentKind::lines:
        case SegmentKind::cells:
            return localized(QStringLiteral("Matches ")) + span().value_or(localized(QStringLiteral("the code")));
        case SegmentKind::visualTag: return localized(QStringLiteral("Matches visual scene"));
        }
    }
    if (!matchedWords)
        return localized(QStringLiteral("Related result"));
    if (segment != SegmentKind::name)
        return localized(QStringLiteral("Has your words"));
    return localized(QStringLiteral("Matches its name"));
}

std::optional<MatchBadge> ResultRow::matchBadge() const {
    auto badge = [](const char* label, const char* symbol) {
        return MatchBadge{localized(QString::fromUtf8(label)), QString::fromLatin1(symbol)};
    };
    if (kind == FileKind::code) return badge("Code", "curlybraces");
    if (segment == SegmentKind::frame) return badge("Visual", "eye");
    if (segment == SegmentKind::audio) return badge("Audio", "waveform");
    if (segment == SegmentKind::ocr) return badge("OCR", "character.viewfinder");
    if (kind == FileKind::image && segment == SegmentKind::image) return badge("Visual", "eye");
    if (segment == SegmentKind::visualTag) return badge("Visual Tag", "tag");
    if (matchedWords && matchedMeaning) return badge("Exact+Idea", "quote.bubble");
    if (matchedWords) return badge("Exact", "textformat");
    if (matchedMeaning) return badge("Semantic", "brain.head.profile");
    return std::nullopt;
}

QString ResultRow::kindLabel(FileKind kind) {
    switch (kind) {
    case FileKind::screenshot: return localized(QStringLiteral("Screenshot"));
    case FileKind::image: return localized(QStringLiteral("Image"));
    case FileKind::pdf: return localized(QStringLiteral("PDF"));
    case FileKind::doc: return localized(QStringLiteral("Document"));
    case FileKind::audio: return localized(QStringLiteral("Audio"));
    case FileKind::video: return localized(QStringLiteral("Video"));
    case FileKind::code: return localized(QStringLiteral("Code"));
    }
    return {};
}

std::optional<QString> ResultRow::version() const {
    if (auto found = info.constFind(QStringLiteral("version")); found != info.constEnd())
        return u'v' + *found;
    // Memoised off the GUI thread: unknown until the entry has been read.
    if (auto stored = RowFactsCache::shared().version(url))
        return u'v' + *stored;
    return std::nullopt;
}

std::optional<QString> ResultRow::dimensions() const {
    const auto width = info.constFind(QStringLiteral("width"));
    const auto height = info.constFind(QStringLiteral("height"));
    if (width == info.constEnd() || height == info.constEnd())
        return std::nullopt;
    auto shown = [](const QString& text) {
        const auto value = integerText(text);
        return value ? Formatters::groupedInteger(*value) : text;
    };
    return shown(*width) + QStringLiteral(" × ") + shown(*height);
}

std::optional<QString> ResultRow::linesPart() const {
    if (auto cells = infoInteger(info, "cells"))
        return formatted(QStringLiteral("%lld cells"), {*cells});
    if (auto lines = infoInteger(info, "lines"))
        return *lines == 1 ? localized(QStringLiteral("1 line"))
                           : Formatters::groupedInteger(*lines) + localized(QStringLiteral(" lines"));
    return std::nullopt;
}

QString ResultRow::pagesPart() const {
    const auto pages = infoInteger(info, "pages");
    const auto readTo = infoInteger(info, "read_to");
    if (pages) {
        QString text = formatted(QStringLiteral("%lld pages"), {*pages});
        if (readTo)
            text += formatted(QStringLiteral(", %lld read so far"), {*readTo});
        return text;
    }
    if (readTo)
        return localized(QStringLiteral("partly read so far"));
    return {};
}

QString ResultRow::sizeText() const {
    return size > 0 ? Formatters::byteCount(size) : QString();
}

QString ResultRow::details() const {
    QStringList parts;
    auto add = [&parts](const QString& part) {
        if (!part.isEmpty())
            parts << part;
    };
    const QString date = Formatters::abbreviatedDate(modified);
    if (isApplication()) {
        add(localized(QStringLiteral("Application")));
        add(version().value_or(QString()));
        add(date);
        add(sizeText());
    } else if (isFolder) {
        add(localized(QStringLiteral("Folder")));
        add(date);
        if (auto items = infoInteger(info, "items"))
            add(formatted(QStringLiteral("%lld items"), {*items}));
    } else if (kind == FileKind::code) {
        add(CodeExtractor::language(url));
        add(linesPart().value_or(QString()));
        add(date);
        add(sizeText());
    } else {
        add(kindLabel(kind));
        add(date);
        add(dimensions().value_or(QString()));
        add(pagesPart());
        if (auto length = duration())
            add(clock(*length));
        add(sizeText());
    }
    return parts.join(separator);
}

QString ResultRow::conciseSubtitle(bool showType, bool showDimensions, bool showSize) const {
    QStringList parts;
    auto add = [&parts](const QString& part) {
        if (!part.isEmpty())
            parts << part;
    };
    if (isApplication()) {
        if (showType) add(localized(QStringLiteral("Application")));
        if (showDimensions) add(version().value_or(QString()));
        if (showSize) add(sizeText());
    } else if (isFolder) {
        if (auto items = infoInteger(info, "items"))
            return formatted(QStringLiteral("%lld items"), {*items});
        return localized(QStringLiteral("Folder"));
    } else if (kind == FileKind::code) {
        if (showType) add(CodeExtractor::language(url));
        if (showDimensions) add(linesPart().value_or(QString()));
        if (showSize) add(sizeText());
    } else {
        if (showType) add(kindLabel(kind));
        if (showDimensions) {
            if (auto size = dimensions())
                add(*size);
            else if (auto pages = infoInteger(info, "pages"))
                add(formatted(QStringLiteral("%lld pages"), {*pages}));
            else if (auto length = duration())
                add(clock(*length));
        }
        if (showSize) add(sizeText());
    }
    return parts.join(separator);
}

QString ResultRow::finderItemInfo(bool showDimensions, bool showSize) const {
    if (isFolder) {
        if (auto items = infoInteger(info, "items"))
            return formatted(QStringLiteral("%lld items"), {*items});
        return {};
    }
    if (showDimensions) {
        std::optional<QString> part;
        if (isApplication()) {
            part = version();
        } else if (kind == FileKind::pdf || kind == FileKind::doc) {
            if (auto pages = infoInteger(info, "pages"); pages && *pages > 1)
                part = formatted(QStringLiteral("%lld pages"), {*pages});
        } else if (kind == FileKind::audio || kind == FileKind::video) {
            if (auto length = duration(); length && *length > 0)
                part = clock(*length);
        } else if (kind == FileKind::code) {
            if (auto lines = infoInteger(info, "lines"))
                part = *lines == 1 ? localized(QStringLiteral("1 line"))
                                   : Formatters::groupedInteger(*lines) + localized(QStringLiteral(" lines"));
        } else {
            part = dimensions();
        }
        if (part)
            return *part;
    }
    if (showSize && size > 0)
        return sizeText();
    return {};
}

QStringList ResultRow::foundWords() const {
    QStringList words;
    if (!excerpt)
        return words;
    const QString& text = *excerpt;
    qsizetype at = 0;
    for (;;) {
        const qsizetype open = text.indexOf(u'«', at);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'»', open + 1);
        if (close < 0)
            break;
        const QString word = text.mid(open + 1, close - open - 1);
        if (!word.isEmpty() && !words.contains(word))
            words << word;
        at = close + 1;
    }
    return words;
}

QString ResultRow::previewKey() const {
    return id + u'|' + (loc ? Formatters::shortestDouble(*loc) : QString());
}

std::optional<double> ResultRow::moment() const {
    const bool media = kind == FileKind::audio || kind == FileKind::video;
    if (!media || !(segment == SegmentKind::audio || segment == SegmentKind::frame)) return std::nullopt;
    return loc;
}

std::optional<int> ResultRow::page() const {
    if (kind != FileKind::pdf || !(segment == SegmentKind::page || segment == SegmentKind::pageImage) || !loc)
        return std::nullopt;
    if (!std::isfinite(*loc)) return std::nullopt;
    return int(std::trunc(*loc));
}

std::vector<GroupBucket> ResultRow::buckets(ItemGroupMode mode, double referenceDate) const {
    const Calendar calendar = Calendar::current();
    AppMetadataResolver& resolver = AppMetadataResolver::shared();
    auto dateBucket = [&](double date) { return ItemClassifier::dateBucket(date, referenceDate, calendar); };
    switch (mode) {
    case ItemGroupMode::none: return {};
    case ItemGroupMode::name: return {ItemClassifier::nameBucket(name)};
    case ItemGroupMode::kind: return {ItemClassifier::kindBucket(kind, isFolder, name)};
    case ItemGroupMode::application: return {ItemClassifier::applicationBucket(resolver.appName(url))};
    case ItemGroupMode::dateLastOpened: return {dateBucket(resolver.dateLastOpened(url, modified))};
    case ItemGroupMode::dateAdded:
        return {dateBucket(resolver.dateAdded(url, resolver.creationDate(url, modified)))};
    case ItemGroupMode::dateModified: return {dateBucket(modified)};
    case ItemGroupMode::dateCreated: return {dateBucket(resolver.creationDate(url, modified))};
    case ItemGroupMode::size: return {ItemClassifier::sizeBucket(size)};
    case ItemGroupMode::tags: return ItemClassifier::tagBuckets(FinderTag::tags(url));
    }
    return {};
}

ResultRow ResultRow::renaming(const QString& newPath) const {
    ResultRow row = *this;
    const QString oldParent = QFileInfo(url).path();
    const QString newParent = QFileInfo(newPath).path();
    if (!(oldParent == newParent && kind == FileKind::code))
        row.folder = tildeFolder(newPath);
    if (id == url)
        row.id = newPath;
    row.url = newPath;
    row.name = PathText::lastComponent(newPath);
    return row;
}

QString ResultRow::tildeFolder(const QString& path) {
    const QString parent = QFileInfo(path).path();
    const QString home = AppPaths::home();
    if (parent == home)
        return QStringLiteral("~");
    if (home != QLatin1String("/") && parent.startsWith(home + u'/'))
        return u'~' + parent.mid(home.size());
    return parent;
}
