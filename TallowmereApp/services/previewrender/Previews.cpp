// The preview renderer and its cache.
#include "previewrender/Previews.h"

#include "appcore/BackgroundJobs.h"
#include "components/Thumbnails.h"
#include "extract/libraries/MediaReader.h"
#include "prefs/PrivacyShieldStore.h"
#include "search/SearchText.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>

// The macro declares its function in the enclosing namespace, so this stays global.
static void registerPreviewSymbols() { Q_INIT_RESOURCE(previewsymbols); }

namespace {

// Seconds since 1970 with every significant digit and at least one digit
// after the point ("1700000000.0", "1700000000.25").
QString timeText(double seconds) {
    // Six decimals are written first and trailing zeros cut after: 1700000000.250000 becomes
    // 1700000000.25, while 1700000000.000000 stops at 1700000000.0. The picture and page count
    // keys all use this form, so one time must give one text.
    QString text = QString::number(seconds, 'f', 6);
    while (text.endsWith(u'0') && !text.endsWith(QLatin1String(".0"))) text.chop(1);
    return text;
}

bool hasPlace(const ResultRow& row) { return row.loc.has_value() || Previews::matchedPage(row).has_value(); }

} // namespace

Previews& Previews::shared() {
    // Never destroyed; renders still running as the application object goes
    // are waited for, so none outlives the PDF and picture libraries' own
    // statics at exit.
    static Previews* instance = [] {
        auto* made = new Previews;
        BackgroundJobs::shared().atQuit(QStringLiteral("preview renders"), [](BackgroundJobs::Clock::time_point deadline) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - BackgroundJobs::Clock::now());
            // A deadline already passed leaves a negative count, which is raised to 0: waitForDone
            // takes -1 as waiting without limit, and that would hold up the exit.
            Previews::shared().m_pool.waitForDone(int(std::max<qint64>(left.count(), 0)));
        });
        return made;
    }();
    return *instance;
}

void Previews::ensureSymbols() {
    static const bool done = [] {
        registerPreviewSymbols();
        return true;
    }();
    (void)done;
}

// Both QCache limits count entries here, because the inserts below leave each item at its default
// cost of 1: 64 passages and 512 page counts.
Previews::Previews(QObject* parent) : QObject(parent), m_passages(64), m_pageCounts(512) {
    // At most two renders run at once and further ones queue in the pool; a thread idle for 30
    // seconds ends.
    m_pool.setMaxThreadCount(2);
    m_pool.setExpiryTimeout(30'000);
}

Previews::~Previews() { m_pool.waitForDone(); }

// Found words come first and keep their order. The duplicate test is exact, so "Cat" and "cat"
// both stay.
QStringList Previews::markingWords(const QStringList& foundWords, const QStringList& terms) {
    QStringList words;
    for (const QStringList* list : {&foundWords, &terms})
        for (const QString& word : *list)
            if (word.size() >= 2 && !words.contains(word)) words << word;
    return words;
}

// The ranges come out word by word, neither sorted by position nor merged, so a reader of the
// result has to cope with overlaps as withMarks does.
std::vector<SearchText::Range> Previews::markRanges(const QString& text, const QStringList& words) {
    std::vector<SearchText::Range> ranges;
    for (const QString& word : words) {
        if (word.size() < 2) continue;
        const std::vector<SearchText::Range> found = SearchText::matches(word, text);
        ranges.insert(ranges.end(), found.begin(), found.end());
    }
    return ranges;
}

bool Previews::masksText(bool isPrivacyShieldActive) {
    PrivacyShieldStore& store = PrivacyShieldStore::shared();
    return (isPrivacyShieldActive || store.isActive()) && store.redactSensitiveText();
}

// One flag per UTF-16 unit joins ranges that overlap or touch: 0 to 3 and 2 to 5 over "abcdef"
// give "«abcde»f". Parts of a range outside the text are ignored.
QString Previews::withMarks(const QString& text, const std::vector<SearchText::Range>& ranges) {
    std::vector<bool> marked(std::size_t(text.size()), false);
    for (const SearchText::Range& range : ranges)
        for (qsizetype at = std::max<qsizetype>(0, range.start); at < range.end && at < text.size(); ++at)
            marked[std::size_t(at)] = true;
    QString result;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const bool on = marked[std::size_t(at)];
        if (on && (at == 0 || !marked[std::size_t(at - 1)])) result += u'«';
        result += text.at(at);
        if (on && (at + 1 == text.size() || !marked[std::size_t(at + 1)])) result += u'»';
    }
    return result;
}

QStringList Previews::markingWords(const ResultRow& row) { return markingWords(row.foundWords(), row.terms); }

std::optional<int> Previews::matchedPage(const ResultRow& row) {
    if (row.kind != FileKind::pdf || !row.loc || !std::isfinite(*row.loc)) return std::nullopt;
    if (row.segment != SegmentKind::page && row.segment != SegmentKind::pageImage) return std::nullopt;
    // Converting a double that an int cannot hold is undefined, hence the clamp; its bounds also
    // leave room for the page - 1 computed later. A fraction is cut off, so 3.7 gives page 3.
    return int(std::clamp(*row.loc, -1e9, 1e9));
}

int Previews::bucket(double side) {
    // The factor is 2 whatever the display scale. A side of 100 needs 200 and gets 256, a side of
    // 48 gets exactly 96, and a side of 600 needs 1200 and falls through to 1536.
    const double pixels = side * 2;
    for (int size : {96, 160, 256, 512, 768, 1024})
        if (size >= pixels) return size;
    return 1536;
}

QString Previews::key(const ResultRow& row, double side, double scale) {
    QString key = QString::number(bucket(side)) + QStringLiteral(" @") + QString::number(scale) + u' ' + row.previewKey() + u' '
                  + timeText(row.modified) + u' ';
    // Words belong in the key only where they are painted into the picture. A video still looks
    // the same for every query, so one entry serves them all.
    if (matchedPage(row)) key += (row.foundWords() + row.terms).join(u' ');
    return key;
}

QStringList Previews::pageWords(const ResultRow& row, int page) {
    return page == matchedPage(row).value_or(1) ? row.foundWords() + row.terms : QStringList();
}

QString Previews::pageKey(const ResultRow& row, int page, double side, double scale) {
    // The side is cut to whole points, so 412.2 and 412.8 share one picture. The path stands in
    // the key as it is, which is what lets forget find the page pictures of a file.
    return QString::number(qint64(side)) + QStringLiteral(" @") + QString::number(scale) + u' ' + row.url + u' '
           + timeText(row.modified) + QStringLiteral(" page:") + QString::number(page) + u' ' + pageWords(row, page).join(u' ');
}

QImage Previews::cached(const QString& key) const { return m_cache.object(key); }

void Previews::store(const QString& key, const QImage& image) { m_cache.insert(key, image); }

// The counter rises on the caller's thread, `render` runs on a pool thread, and `finish` comes
// back through the event loop of this object's thread. `render` must therefore carry copies of all
// it needs, while `finish` may use members and the caller's callback.
void Previews::renderOffThread(std::function<QImage()> render, std::function<void(const QImage&)> finish) {
    QPointer<Previews> self(this);
    ++m_renders;
    m_pool.start([self, this, render = std::move(render), finish = std::move(finish)] {
        // The pool is waited for before this object goes, so `this` holds here.
        Q_EMIT renderStarted();
        QImage image = render();
        if (!self) return;
        // The call is bound to this object: if it is destroyed before the event is handled, Qt
        // drops the call, so `finish` can hold a plain `this`.
        QMetaObject::invokeMethod(self, [finish, image] { finish(image); }, Qt::QueuedConnection);
    });
}

// A row without a place goes straight to the thumbnail. Otherwise the cache is asked first, then a
// video moment or PDF page is rendered on the pool, and a row that fits neither gets the thumbnail
// too.
void Previews::load(const ResultRow& row, double side, double scale, QObject* context, ImageReply done) {
    QPointer<QObject> receiver(context);
    // The receiver is looked at when the answer arrives, not when the render starts, so a closed
    // view loses only its callback and the picture is still stored.
    auto answer = [receiver, done](const QImage& image) {
        if (receiver && done) done(image);
    };
    auto thumbnail = [path = row.url, side, scale, answer] {
        Thumbnails::shared().load(path, side, scale, answer);
    };
    // A hit on the whole file is the file's thumbnail; the cache keeps
    // only pictures of a page or a moment.
    if (!hasPlace(row)) {
        thumbnail();
        return;
    }
    const QString key = Previews::key(row, side, scale);
    if (const QImage hit = cached(key); !hit.isNull()) {
        // A hit is answered from the event loop, so `done` does not run before this call has
        // returned, just as with a rendered picture.
        QTimer::singleShot(0, this, [answer, hit] { answer(hit); });
        return;
    }
    // A side of 120 points at scale 2 asks for 240 pixels; a zero or tiny side still asks for 1.
    const int pixels = std::max(1, int(std::lround(side * scale)));
    std::function<QImage()> render;
    if (row.loc && row.kind == FileKind::video) {
        render = [path = row.url, seconds = *row.loc, pixels] { return videoFrame(path, seconds, pixels); };
    } else if (const auto page = matchedPage(row)) {
        render = [path = row.url, page = *page, pixels, words = row.foundWords() + row.terms] {
            return Previews::page(page, path, pixels, words);
        };
    } else {
        // An audio moment or a document passage: the file's own picture.
        thumbnail();
        return;
    }
    renderOffThread(std::move(render), [this, key, scale, answer, thumbnail](const QImage& rendered) {
        // A failed render is not stored, so the next request tries again; this one falls back to
        // the thumbnail.
        if (rendered.isNull()) {
            thumbnail();
            return;
        }
        QImage image = rendered;
        // With the ratio set, 240 pixels at scale 2 draw as 120 points. A scale of zero or less
        // counts as 1.
        image.setDevicePixelRatio(scale > 0 ? scale : 1.0);
        store(key, image);
        answer(image);
    });
}

void Previews::loadPage(const ResultRow& row, int page, double side, double scale, QObject* context, ImageReply done) {
    QPointer<QObject> receiver(context);
    auto answer = [receiver, done](const QImage& image) {
        if (receiver && done) done(image);
    };
    const QString key = pageKey(row, page, side, scale);
    if (const QImage hit = cached(key); !hit.isNull()) {
        QTimer::singleShot(0, this, [answer, hit] { answer(hit); });
        return;
    }
    const int pixels = std::max(1, int(std::lround(side * scale)));
    renderOffThread([path = row.url, page, pixels, words = pageWords(row, page)] { return Previews::page(page, path, pixels, words); },
                    [this, key, scale, answer](const QImage& rendered) {
                        QImage image = rendered;
                        // A null image goes to the caller but not into the cache, so asking for
                        // the page again renders it again.
                        if (!image.isNull()) {
                            image.setDevicePixelRatio(scale > 0 ? scale : 1.0);
                            store(key, image);
                        }
                        answer(image);
                    });
}

void Previews::setPassageHook(PassageHook hook) { m_passageHook = std::move(hook); }

std::optional<QString> Previews::rememberedPassage(qint64 segmentID, bool code) const {
    // The letter keeps the two indexes apart: segment 42 is "42c" in the code index and "42m"
    // otherwise. passage builds the same key and both must stay alike. The cache owns the text, so
    // a copy is returned.
    const QString* text = m_passages.object(QString::number(segmentID) + (code ? u'c' : u'm'));
    return text ? std::optional<QString>(*text) : std::nullopt;
}

void Previews::passage(qint64 segmentID, bool code, PassageReply reply) {
    // Without a hook the empty answer is still put off to the event loop, so the caller is not
    // re-entered. With one, the time and thread of the reply are the hook's, and it must answer on
    // the GUI thread because m_passages has no lock.
    if (!m_passageHook) {
        QTimer::singleShot(0, this, [reply] {
            if (reply) reply(std::nullopt);
        });
        return;
    }
    QPointer<Previews> self(this);
    const QString memo = QString::number(segmentID) + (code ? u'c' : u'm');
    m_passageHook(segmentID, code, [self, memo, reply](std::optional<QString> text) {
        // Only a text that arrived is remembered; an empty answer is asked for again next time.
        // The copy is made before the reply moves the text away, and the reply runs even if this
        // object has gone.
        if (self && text) self->m_passages.insert(memo, new QString(*text));
        if (reply) reply(std::move(text));
    });
}

void Previews::clear() {
    // This blocks until running and queued renders have ended.
    m_pool.waitForDone();
    m_cache.clear();
    m_passages.clear();
    m_pageCounts.clear();
}

void Previews::forget(const QString& path) {
    // Picture keys hold the row's id or path; a wider match only costs a render.
    m_cache.removeKeysHolding(path);
    m_passages.clear();
    // The space that ends the path in a key is part of the prefix, so forgetting "/a/b.pdf" leaves
    // "/a/b.pdfx" alone. The loop walks a copy of the keys, which makes removing inside it
    // possible.
    const QString prefix = path + u' ';
    for (const QString& key : m_pageCounts.keys())
        if (key.startsWith(prefix)) m_pageCounts.remove(key);
}

std::optional<int> Previews::knownPageCount(const QString& path, double modified) const {
    const int* count = m_pageCounts.object(path + u' ' + timeText(modified));
    return count ? std::optional<int>(*count) : std::nullopt;
}

void Previews::rememberPageCount(const QString& path, double modified, int count) {
    m_pageCounts.insert(path + u' ' + timeText(modified), new int(count));
}

QList<QRectF> Previews::places(const QStringList& words, const PdfDocument::TextLayout& layout) {
    QList<QRectF> rects;
    if (layout.text.isEmpty()) return rects;
    // `page` passes its words unfiltered, and a word listed twice would have its marks painted
    // twice and come out darker.
    QStringList distinct;
    for (const QString& word : words)
        if (word.size() >= 2 && !distinct.contains(word)) distinct << word;
    for (const QString& word : distinct) {
        const std::vector<SearchText::Range> ranges = SearchText::matches(word, layout.text);
        const std::size_t used = std::min<std::size_t>(ranges.size(), pageMarksPerWord);
        for (std::size_t at = 0; at < used; ++at) {
            // The boxes of the match's characters, joined line by line.
            QRectF line;
            for (qsizetype unit = ranges[at].start; unit < ranges[at].end && unit < layout.boxes.size(); ++unit) {
                const QRectF box = layout.boxes.at(unit);
                // A character without a box is passed over and does not end the line.
                if (box.isNull()) continue;
                // A box continues the line if their heights overlap and it does not start more
                // than 1 point left of it. With a line at 100 to 112 starting at 300, a box at 110
                // to 122 starting at 50 overlaps but opens a new rectangle.
                const bool sameLine = !line.isNull() && box.top() < line.bottom() && box.bottom() > line.top()
                                      && box.left() >= line.left() - 1;
                if (line.isNull() || sameLine) {
                    line = line.isNull() ? box : line.united(box);
                } else {
                    rects << line;
                    line = box;
                }
            }
            if (!line.isNull()) rects << line;
        }
    }
    return rects;
}

QRectF Previews::shownRegion(const QSizeF& size, const QList<QRectF>& marks) {
    const double width = size.width(), height = size.height();
    if (marks.isEmpty()) return QRectF(0, 0, width, height);
    // On a 600 × 800 page the region is min(400, 800) = 400 high. A mark centred at 500 puts the
    // top at 500 - 180 = 320; one at 100 would give -80 and is held at 0, one at 750 would give
    // 570 and is held at 400.
    const double shown = std::min(width / 1.5, height);
    const double centre = marks.first().center().y();
    const double top = std::clamp(centre - 0.45 * shown, 0.0, std::max(0.0, height - shown));
    return QRectF(0, top, width, shown);
}

QImage Previews::page(int page, const QString& path, double pixels, const QStringList& words) {
    // The document is opened anew for each call and shared with no other, so two pool threads can
    // render the same file.
    PdfDocument document(path);
    if (document.status() != PdfDocument::Status::ok || document.pageCount() < 1) return QImage();
    int index = std::max(page - 1, 0);
    if (index >= document.pageCount()) index = 0;
    // Nothing to mark: the whole page, without reading its text.
    if (markingWords(words, {}).isEmpty()) {
        QImage whole = document.render(index, int(std::lround(pixels)));
        return whole.isNull() ? QImage() : whole.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    const std::optional<PdfDocument::TextLayout> layout = document.textLayout(index);
    // With words to mark but no text layout there is no picture at all, and load then shows the
    // thumbnail. A layout in which no word is found gives the whole page unmarked.
    if (!layout || layout->size.isEmpty()) return QImage();
    const QList<QRectF> marks = places(words, *layout);
    const QRectF region = shownRegion(layout->size, marks);
    // Pixels per point: a 600 × 400 region at 900 pixels gives 1.5 and an image of 900 × 600. The
    // 1.0 keeps an empty region from dividing by zero.
    const double factor = pixels / std::max({1.0, region.width(), region.height()});
    QImage image = document.renderRegion(index, region, factor);
    if (image.isNull()) return QImage();
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!marks.isEmpty()) {
        QPainter painter(&image);
        // Multiplying tints white paper yellow and leaves black letters black, so marks painted
        // over the text do not hide it.
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        // Scale has to come before translate, so that the region's origin is taken off in points:
        // with top 320 and factor 1.5, a mark at 488 lands at (488 - 320) × 1.5 = 252. The other
        // order would give 412.
        painter.scale(factor, factor);
        painter.translate(-region.topLeft());
        for (const QRectF& mark : marks)
            painter.fillRect(mark.adjusted(-1, -1, 1, 1), QColor::fromRgbF(1.0f, 0.85f, 0.1f, 0.85f));
    }
    return image;
}

std::optional<MediaReader::Frame> Previews::frame(MediaReader& reader, double seconds, int pixels) {
    if (!reader.isOpen() || !reader.hasVideo()) return std::nullopt;
    // Any frame within half a second will do: decoding stops at the first
    // one, short of the moment itself.
    auto found = reader.frameWithin(seconds, 0.5, pixels);
    if (!found || found->image.isNull()) return std::nullopt;
    return found;
}

QImage Previews::videoFrame(const QString& path, double seconds, int pixels) {
    using namespace std::chrono_literals;
    // The reader belongs to this call alone and closes with it. Failure to open, a file without
    // video and a missing frame all end as the null image that sends load to the thumbnail.
    MediaReader reader(path, 2000ms);
    const auto found = frame(reader, seconds, pixels);
    return found ? found->image : QImage();
}
