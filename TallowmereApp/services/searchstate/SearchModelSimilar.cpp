// The browsing window model's likeness search ("Find Similar"): the rows
// nearest a chosen file, and leaving that search again.
#include "searchstate/SearchModel.h"
#include "searchstate/SearchModelRunParts.h"
#include "extract/libraries/FittedPicture.h"

using namespace SearchRunParts;

// Starts a search for the rows nearest a chosen row, and later takes that search down again.
// Starting cancels the running search, raises both generation counters, builds the filters and
// fills a capture; the capture then travels through two engine steps, first the row's vector and
// then the hits near it. An answer is tested against the capture with isStale before it may
// publish rows, so a superseded search leaves none. Callbacks hold the model through a QPointer
// because it can be gone when they run. Clearing empties the rows and goes back to the workflow
// page the search began on, or to the library.
void SearchModel::findSimilar(const ResultRow& row, std::optional<QSet<FileKind>> kinds, bool announce)
{
    setSimilarityKinds(kinds);
    if (m_navSection.isWorkflow()) {
        // Leaving a workflow page resets the search context, the origin
        // included; it is noted once the library is open, so that ending
        // the search can return to the page.
        const StudioNavSection origin = m_navSection;
        setWorkflowRows(std::nullopt);
        browse(StudioNavSection::library(), true);
        setSimilarityOriginSection(origin);
    } else {
        setSimilarityOriginSection(std::nullopt);
    }
    setFolderSearchWasLimited(false);
    RunState& state = runState();
    cancelSearchTasks();
    if (state.task) state.task->cancel();
    setIsSearchLoading(false);
    // Two counters move together: the first is copied into the capture for the rows, the second
    // lets a thumbnail still being read for an earlier query notice that it is late.
    ++generation;
    ++imageGeneration;
    if (m_imageQueryState != ImageQueryState::idle) setImageQueryState(ImageQueryState::idle);
    setIsSimilaritySearch(true);
    setSimilaritySourceRow(row);
    setIsSimilarityLoading(true);
    setColumnNavigationRows(std::nullopt);

    setQueryImageURL(row.url);
    const QImage cached = Thumbnails::shared().cached(row.url, 64, 2);
    setQueryImageThumbnail(cached.isNull() ? std::nullopt : std::optional<QImage>(cached));
    // A row of another segment kind gets no file read, so without a cached picture its thumbnail
    // stays empty.
    if (cached.isNull() && row.segment == SegmentKind::name) {
        // The file itself, read scaled on a worker; a later query drops it.
        const std::int64_t picture = imageGeneration;
        const QString path = row.url;
        QPointer<SearchModel> self(this);
        (void)QtConcurrent::run([self, picture, path] {
            const QImage image = FittedPicture::read(path, 128);
            if (image.isNull() || !self) return;
            QMetaObject::invokeMethod(
                self.data(),
                [self, picture, image] {
                    // Tested again once queued back to the model: the number catches a newer
                    // picture query, the flag a likeness search that has ended meanwhile.
                    if (self && self->imageGeneration == picture && self->m_isSimilaritySearch)
                        self->setQueryImageThumbnail(image);
                },
                Qt::QueuedConnection);
        });
    }

    const bool code = row.kind == FileKind::code;
    // Kinds passed in win, a code row without them is held to code, and other rows get no kind
    // limit here. A set that is present but empty still counts as passed in: it replaces the
    // chosen kinds and shows no pill.
    const std::optional<QSet<FileKind>> effective = kinds ? kinds
                                                    : code ? std::optional<QSet<FileKind>>(QSet<FileKind>{FileKind::code})
                                                           : std::nullopt;
    // The likeness is looked for under the filters chosen now (and those the
    // query's text names), so a filter changed while it shows narrows it; a
    // kind the search itself asks for (B-roll, code) wins over the chosen one.
    QueryFilters filters;
    QList<QueryPill> pills;
    // Only the filters of the parsed text are kept; its words are not searched, and the pills come
    // from the chosen filters alone.
    if (const QString text = m_query.trimmed(); !text.isEmpty())
        filters = QueryParser::parse(text, m_clock.wallTime(), Calendar::current()).filters;
    addFilterChoices(filters, pills);
    if (effective) {
        filters.kinds = effective;
        // The old kind pill goes so that the pills agree with the filters. With Image chosen and
        // {video} asked for, the Image pill is removed and Video is put first; for {image,
        // screenshot} the one pill shown is Screenshot, which comes first in kindPill's table.
        removePills(pills, QueryPill::Kind::Case::fileKind);
        if (const std::optional<QueryPill> pill = kindPill(effective)) pills.prepend(*pill);
    }
    setActivePills(pills);
    setActiveFilters(filters);
    setHasResults(false);

    auto capture = std::make_shared<RunCapture>();
    capture->generation = generation;
    // The run state and the capture share one task, so cancelling it through the state also
    // reaches the callbacks holding this capture.
    capture->task = state.task = std::make_shared<PanelTask>();
    capture->ticket = state.tickets.advance();
    capture->parsedKinds = effective;
    // A copy taken now, so both engine steps work from these filters even if the model's active
    // ones change in between.
    capture->filters = std::make_shared<const QueryFilters>(filters);
    // No text is searched: the timing lines count from this start.
    capture->typedAt = m_clock.monotonic();
    startSimilarityTask(capture, row, announce);
}

// Fetches the vector first and passes it to the search closure, which serves as the continuation
// of both the stored vector and a freshly embedded picture.
void SearchModel::startSimilarityTask(const std::shared_ptr<RunCapture>& capture, ResultRow row, bool announce)
{
    QPointer<SearchModel> self(this);
    const bool code = row.kind == FileKind::code;
    auto search = [self, capture, row, code, announce](std::optional<Vector> vector) {
        if (!self) return;
        if (self->isStale(*capture)) {
            self->setIsSimilarityLoading(false);
            return;
        }
        // The vector may be absent here; the request still goes out, identified by segment and
        // path and with embedding on demand allowed.
        self->setQueryImageVector(vector);
        SimilarSearchRequest request;
        request.segmentID = row.segmentID;
        request.path = row.url;
        request.kinds = capture->parsedKinds;
        request.isCode = code;
        request.limit = similarLimit;
        request.zGate = similarZGate;
        request.allowOnDemandEmbed = true;
        // True for exactly {video}, not for a larger set containing it. It is tested before code
        // in both wordings, so a code row searched with {video} reads as B-roll.
        const bool bRoll = capture->parsedKinds == QSet<FileKind>{FileKind::video};
        const QString prefix = bRoll ? QStringLiteral("B-Roll matching ")
                               : code ? QStringLiteral("Similar code to ")
                                      : QStringLiteral("Similar to ");
        request.matchText = StringTable::localized(prefix) + row.name;
        self->m_engine.findSimilar(
            request, *capture->filters, capture->ticket,
            [self, capture, request, code, bRoll, announce](std::vector<SearchHit> hits) {
                if (!self) return;
                if (self->isStale(*capture)) {
                    self->setIsSimilarityLoading(false);
                    return;
                }
                // The hits and the request are captured by reference, so this closure is valid
                // only while the engine's callback is still running.
                self->publishFinalRows(capture, [self, &hits, &request, code, bRoll, announce] {
                    // No excluded words are passed, so only the shield removes hits. The rows, the
                    // counts and the toast all use what is left: 120 hits with 5 hidden are
                    // announced as 115.
                    const std::vector<SearchHit> visible = visibleHits(hits, std::nullopt);
                    self->setResults(self->applyingRecentRenames(ResultSet(visible, request.matchText, INT_MAX)));
                    self->setShowWeaker(true);
                    // Focus and multi-selection both follow the new rows, so
                    // an earlier multi-selection cannot survive into them.
                    self->applySelectionRule();
                    if (const std::optional<QString> focus = self->selection(); self->selectedIDs().size() > 1)
                        self->setSelectedIDs({*focus});
                    self->setHasResults(true);
                    self->setIsSimilarityLoading(false);
                    self->setCounts(countsOf(visible));
                    if (!announce) return;
                    const QString tail = bRoll  ? QStringLiteral(" matching B-Roll scenes")
                                         : code ? QStringLiteral(" similar code files")
                                                : QStringLiteral(" similar items");
                    ToastManager::shared().show(StringTable::localized(QStringLiteral("Found ")) +
                                                    QLocale().toString(qlonglong(visible.size())) +
                                                    StringTable::localized(tail),
                                                QStringLiteral("checkmark.circle.fill"));
                });
            });
    };
    m_engine.vectorForSegment(row.segmentID, row.url, code,
                              [self, capture, row, search](std::optional<Vector> vector) {
                                  if (!self) return;
                                  const bool picture = row.kind == FileKind::screenshot || row.kind == FileKind::image;
                                  // A picture without a stored vector is embedded first, unless
                                  // the search is already stale, which spares that work. Any other
                                  // row goes on without a vector.
                                  if (!vector && picture && !self->isStale(*capture)) {
                                      self->m_engine.embedImage(row.url, capture->ticket, search);
                                      return;
                                  }
                                  search(std::move(vector));
                              });
}

void SearchModel::clearSimilarity()
{
    cancelSearchTasks();
    // Clearing can be called before any search has made a run state, hence the test.
    if (m_runState && m_runState->task) m_runState->task->cancel();
    setIsSearchLoading(false);
    setIsSimilaritySearch(false);
    setIsSimilarityLoading(false);
    setHasResults(false);
    setSimilaritySourceRow(std::nullopt);
    setResults(ResultSet::empty());
    // Copied before the field is reset, because the page is opened last, after the likeness state
    // is down.
    const std::optional<StudioNavSection> origin = m_similarityOriginSection;
    setSimilarityOriginSection(std::nullopt);
    browse(origin.value_or(StudioNavSection::library()), true);
}
