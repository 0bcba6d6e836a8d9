// The one renderer behind every preview picture of a result: the file's
// thumbnail (through Thumbnails), a still of a video at the matched moment,
// or the matched PDF page cropped around the found words with those words
// marked. What it renders sits in one memory cache shared by every screen.
// It also carries the hook through which the passage and code views fetch
// the full text of an index segment; the application installs the engine's
// reader at start-up, and until then every fetch answers nothing.
//
// One instance, used from the GUI thread; renders run on its own small pool
// and come back by queued call. A render is never cancelled with its caller:
// it finishes and is stored, so a later request for the same key finds it.
//
// Both keys hold the display scale and the file's modification time: a
// picture made for one screen is not stretched onto a sharper one, and an
// edited file (whose rows carry its new time) is rendered again.
#pragma once

#include "components/ResultRow.h"
#include "extract/libraries/MediaReader.h"
#include "extract/libraries/PdfDocument.h"
#include "previewrender/PreviewImageCache.h"
#include "search/SearchText.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <optional>

class Previews : public QObject {
    Q_OBJECT
public:
    using PassageReply = std::function<void(std::optional<QString>)>;
    using PassageHook = std::function<void(qint64 segmentID, bool code, PassageReply reply)>;
    using ImageReply = std::function<void(const QImage&)>;

    static constexpr qint64 costLimit = 268'435'456;
    static constexpr int countLimit = 600;
    // At most this many matches of one word are marked on a page.
    static constexpr int pageMarksPerWord = 200;

    static Previews& shared();
    explicit Previews(QObject* parent = nullptr);
    ~Previews() override;

    // The words the previews mark: the found words, then the query's terms,
    // without words under two characters and without exact duplicates.
    static QStringList markingWords(const QStringList& foundWords, const QStringList& terms);
    static QStringList markingWords(const ResultRow& row);
    // Every match of every marking word in `text` (matches of different words
    // may overlap), at most SearchText::maximumMatches per word.
    static std::vector<SearchText::Range> markRanges(const QString& text, const QStringList& words);
    // Whether the passage, code and excerpt views mask their text: the
    // shield is on (as the host or the store sees it) and redaction is on.
    static bool masksText(bool isPrivacyShieldActive);
    // `text` with every marked range between "«" and "»" (overlaps joined),
    // for the debug log and accessibility.
    static QString withMarks(const QString& text, const std::vector<SearchText::Range>& ranges);
    // The matched page of a PDF result (from 1); nothing for any other row.
    static std::optional<int> matchedPage(const ResultRow& row);
    // The first size bucket not below twice `side`: 96 ... 1024, else 1536.
    static int bucket(double side);
    // The key under which `load` stores a row's picture for `side` points
    // at `scale` pixels per point: "<bucket> @<scale> <preview key> <time> "
    // and, for a row with a matched page, the words marked on it.
    static QString key(const ResultRow& row, double side, double scale);
    // The key of `loadPage`: the side in whole points (no bucket), the
    // scale, the file's path and time, the page and its marked words.
    static QString pageKey(const ResultRow& row, int page, double side, double scale);
    // The words `loadPage` marks on `page`: the marking words on the row's
    // matched page (page 1 for a row without one), none on any other.
    static QStringList pageWords(const ResultRow& row, int page);

    // Memory only; a null image on a miss (entries may vanish at any time).
    QImage cached(const QString& key) const;
    int cachedCount() const { return m_cache.count(); }
    // Bytes of bitmap the cache holds.
    qint64 cachedBytes() const { return m_cache.totalCost(); }
    // PDF pages and video frames rendered so far (every one a file read).
    int renders() const { return m_renders.load(); }

    // The picture of a row for a box of `side` points; `done` runs once on
    // the GUI thread (with a null image when there is none), unless
    // `context` is gone by then.
    void load(const ResultRow& row, double side, double scale, QObject* context, ImageReply done);
    // One page (from 1) of the row's PDF for the pager; a null image when the
    // document cannot be opened. No thumbnail fallback.
    void loadPage(const ResultRow& row, int page, double side, double scale, QObject* context, ImageReply done);

    // The full text of an index segment (`code` for the code index); `reply`
    // runs once on the GUI thread, never inside this call.
    void passage(qint64 segmentID, bool code, PassageReply reply);
    void setPassageHook(PassageHook hook);
    // A passage fetched earlier in this run, if still remembered.
    std::optional<QString> rememberedPassage(qint64 segmentID, bool code) const;

    // The page count of a PDF as last counted in this run (keyed by path and
    // modification time), so a rebuilt preview shows its page bar at once.
    std::optional<int> knownPageCount(const QString& path, double modified) const;
    void rememberPageCount(const QString& path, double modified, int count);

    // Where the words lie on a page, word by word and match by match, one
    // rectangle per line a match covers (points, top-left origin).
    static QList<QRectF> places(const QStringList& words, const PdfDocument::TextLayout& layout);
    // The part of a `size` page shown around the first mark: the full width,
    // min(width ÷ 1.5, height) high, the mark 45 % down unless pinned to an
    // edge; the whole page without marks.
    static QRectF shownRegion(const QSizeF& size, const QList<QRectF>& marks);
    // A page (from 1; past the end or below 1 gives page 1) of the PDF at
    // `path`, its shown region `pixels` long on its longer side, with the
    // words marked. Blocking; any thread. A null image on failure.
    static QImage page(int page, const QString& path, double pixels, const QStringList& words);
    // A frame of the open video within half a second of `seconds` (the
    // first one decoded from the key frame before it that starts inside the
    // window), at most `pixels` either way. Blocking; the reader's thread.
    // Nothing on failure.
    static std::optional<MediaReader::Frame> frame(MediaReader& reader, double seconds, int pixels);

    // The previews' own symbols ("sparkle.magnifyingglass", "eye.fill" ...),
    // bundled beside the shared ones; registered once before first use.
    static void ensureSymbols();

    // Empties the cache and forgets remembered passages (tests).
    void clear();
    // Lets the rendered pictures in memory go (no window shows them any
    // more); work under way still delivers. GUI thread.
    void flushMemory() { m_cache.clear(); }
    // Forgets what the previews hold of the file at `path` (it went into the
    // private collection): its pictures and page counts, and the passages
    // remembered (they are keyed by segment, and the index fetches any again).
    void forget(const QString& path);

Q_SIGNALS:
    // A PDF page or video frame render begins, on the thread doing it.
    void renderStarted();

private:
    void store(const QString& key, const QImage& image);
    // Runs `render` on the pool and hands its image to `finish` on the GUI thread.
    void renderOffThread(std::function<QImage()> render, std::function<void(const QImage&)> finish);
    static QImage videoFrame(const QString& path, double seconds, int pixels);

    mutable PreviewImageCache m_cache{countLimit, costLimit};
    std::atomic<int> m_renders{0};
    QCache<QString, QString> m_passages;
    QCache<QString, int> m_pageCounts;
    PassageHook m_passageHook;
    QThreadPool m_pool;
};
