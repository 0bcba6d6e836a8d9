// FolderChoices: the choice operations, estimate runs and sums.
#include "folders/FolderChoices.h"

#include "engine/Estimates.h"
#include "index/Model.h"
#include "appcore/AppLog.h"
#include "appcore/LogText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>

namespace {

QString name(const QString& path) {
    return LogText::lastComponent(path);
}

// Strictly below: a folder is not under itself. The added slash keeps "/a/bc" from counting as
// under "/a/b", and a folder that already ends in one, such as "/", gets no second.
bool under(const QString& path, const QString& folder) {
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path != folder && path.startsWith(prefix);
}

} // namespace

// Adds an estimate with sign +1 or takes it away with -1. With 10 images counted, taking away a
// subfolder with 4 leaves 6. Results may pass below zero here; searchedPart() trims them at the
// end.
void FolderChoices::Part::add(const EstimateFigures& estimate, double sign) {
    seconds += sign * estimate.seconds;
    laterSeconds += sign * estimate.laterSeconds;
    bytes += sign * estimate.bytes;
    for (auto it = estimate.files.begin(); it != estimate.files.end(); ++it)
        files[it.key()] = files.value(it.key()) + qint64(double(it.value()) * sign);
}

FolderChoices::FolderChoices(const QStringList& rows, const FolderSelection& selection, const QStringList& types,
                             bool code, EstimateRunner runner, QObject* parent)
    : QObject(parent), m_rows(rows), m_selection(selection), m_types(types), m_code(code), m_initial(selection),
      m_runner(runner ? std::move(runner) : helperRunner()), m_alive(std::make_shared<bool>(true)) {
    // Opens each row that has a chosen or skipped direct subfolder, so that those choices show
    // from the start.
    for (const QString& path : selection.chosen + selection.skipped) {
        const QString parent = FolderSelection::parent(path);
        if (m_rows.contains(parent)) m_expanded.insert(parent);
    }
}

FolderChoices::~FolderChoices() {
    *m_alive = false;
}

// Doesn't emit; the callers emit changed() after all their edits.
void FolderChoices::setNote(const std::optional<QString>& note) {
    m_note = note;
}

// Each path is a row already, a direct subfolder of a row, a deeper folder that is searched
// already, or something new. Only the last kind becomes a row and is estimated. When several paths
// lead to a note, the last one stays.
void FolderChoices::add(const QStringList& folders, bool estimate) {
    setNote(std::nullopt);
    QStringList added;
    for (const QString& path : folders) {
        if (m_rows.contains(path)) {
            m_selection.setFolder(path, true);
        } else if (m_rows.contains(FolderSelection::parent(path))) {
            m_selection.setSubfolder(path, true);
            m_expanded.insert(FolderSelection::parent(path));
        } else if (m_selection.isSearched(path)) {
            // Without an owner, or when the folder is its own owner, there is no second folder to
            // name in the note.
            const auto owner = m_selection.searchedAs(path);
            if (!owner || *owner == path)
                setNote(tr("\u201C%1\u201D is searched already.").arg(name(path)));
            else
                setNote(tr("\u201C%1\u201D is searched already, as part of \u201C%2\u201D.").arg(name(path), name(*owner)));
        } else {
            m_rows << path;
            m_selection.setFolder(path, true);
            added << path;
        }
    }
    // The bool parameter hides the method of the same name, hence `this->`.
    if (estimate) this->estimate(added);
    Q_EMIT changed();
}

// Mirrors add(), but never makes a row. Skips deeper than a row's direct subfolders are gathered
// apart, because they make existing estimates stale.
void FolderChoices::skip(const QStringList& folders, bool estimate) {
    setNote(std::nullopt);
    QStringList deep;
    for (const QString& path : folders) {
        if (m_rows.contains(path)) {
            m_selection.setFolder(path, false);
        } else if (m_rows.contains(FolderSelection::parent(path))) {
            m_selection.setSubfolder(path, false);
            m_expanded.insert(FolderSelection::parent(path));
        } else if (m_selection.isSearched(path)) {
            m_selection.setSubfolder(path, false);
            deep << path;
        } else {
            setNote(QStringLiteral("\u201C%1\u201D isn't searched anyway.").arg(name(path)));
        }
    }
    if (estimate) {
        // An estimate splits out direct subfolders only, so a deeper skip can't be subtracted
        // afterwards. Each row above one is asked again, with the skip among the exclusions.
        // Skipping "/a/b/c" asks row "/a" again; skipping "/a/b" doesn't.
        QStringList again;
        for (const QString& row : m_rows)
            if (std::any_of(deep.begin(), deep.end(), [&](const QString& d) { return under(d, row); })) again << row;
        this->estimate(again);
    }
    Q_EMIT changed();
}

void FolderChoices::unskip(const QString& folder, bool estimate) {
    setNote(std::nullopt);
    m_selection.unskip(folder);
    // A direct subfolder of a row was never excluded from its estimate, so searchedPart() can
    // count it again without a new run. A deeper folder was excluded, and the rows above it need
    // new figures.
    if (estimate && !m_rows.contains(FolderSelection::parent(folder))) {
        QStringList again;
        for (const QString& row : m_rows)
            if (under(folder, row)) again << row;
        this->estimate(again);
    }
    Q_EMIT changed();
}

void FolderChoices::toggle(const QString& row) {
    setNote(std::nullopt);
    // Only a row marked fully on is turned off; with any other mark it is turned on.
    m_selection.setFolder(row, m_selection.mark(row) != FolderSelection::Mark::on);
    Q_EMIT changed();
}

void FolderChoices::toggleSubfolder(const QString& folder) {
    setNote(std::nullopt);
    m_selection.setSubfolder(folder, !m_selection.isSearched(folder));
    Q_EMIT changed();
}

void FolderChoices::setFolder(const QString& folder, bool on) {
    setNote(std::nullopt);
    m_selection.setFolder(folder, on);
    Q_EMIT changed();
}

void FolderChoices::toggleExpanded(const QString& row) {
    // remove() reports whether the row was there, so one call both tests and closes it.
    if (!m_expanded.remove(row)) m_expanded.insert(row);
    Q_EMIT changed();
}

void FolderChoices::setTypes(const QString& text, bool estimate) {
    const QSet<QString> set = IndexOptions::extensions(text);
    // A QSet has no dependable order; sorting lets the comparison below see equal types as equal.
    // Without a difference there is no new run and no signal.
    QStringList types(set.begin(), set.end());
    std::sort(types.begin(), types.end());
    if (types == m_types) return;
    m_types = types;
    if (estimate) this->estimate(m_rows);
    Q_EMIT changed();
}

void FolderChoices::startEstimates() {
    QStringList folders;
    // Rows asked before are passed over, whether they answered, failed or are still waiting, so a
    // repeated call starts nothing twice. estimateAgain() is the way to ask such a row anew.
    for (const QString& row : m_rows)
        if (!m_runs.contains(row)) folders << row;
    estimate(folders);
}

// Numbers the run, forgets the folders' old answers so that they count as waiting, and hands the
// work to the runner. An older run for the same folder may go on, but accept() turns its answer
// away.
void FolderChoices::estimate(const QStringList& folders) {
    if (folders.isEmpty()) return;
    const int token = ++m_run;
    for (const QString& folder : folders) {
        m_runs[folder] = token;
        m_estimates.remove(folder);
    }
    QStringList excluded;
    for (const QString& kept : m_selection.kept()) excluded << FolderSelection::canonicalURL(kept);
    // Skips directly below a row stay inside the estimate, since searchedPart() subtracts them;
    // this lets the user toggle them without a new run. Excluding them here as well would take
    // them off twice.
    for (const QString& skipped : m_selection.skipped)
        if (!m_rows.contains(FolderSelection::parent(skipped))) excluded << FolderSelection::canonicalURL(skipped);
    // Answers may arrive after this object is gone; the guarded pointer is null by then and they
    // are dropped.
    QPointer<FolderChoices> self(this);
    auto handle = m_runner(folders, excluded, m_types, m_code, [self, token](const EstimateFigures& estimate) {
        if (self) self->accept(estimate, token);
    });
    if (handle) {
        m_helpers.insert(token, handle);
    } else {
        // No helper could be started (logged): the rows say so instead of
        // waiting for ever.
        for (const QString& folder : folders) accept(EstimateFigures::failedFor(folder), token);
    }
    // Releases older runs whose folders were all asked again just now, and this run too if its
    // answers came before the handle was stored.
    dropFinishedRuns();
    Q_EMIT changed();
}

void FolderChoices::accept(const EstimateFigures& estimate, int token) {
    // Numbers start at 1, so the default of -1 turns away a folder that was never asked. The
    // folder must come back spelled exactly as it was asked.
    if (m_runs.value(estimate.folder, -1) != token) return;
    m_estimates.insert(estimate.folder, estimate);
    dropFinishedRuns();
    Q_EMIT changed();
}

// What a row adds to the sums under the present selection. No value means no estimate yet, while
// an empty Part means that the row adds nothing.
std::optional<FolderChoices::Part> FolderChoices::searchedPart(const QString& row) const {
    const auto found = m_estimates.find(row);
    if (found == m_estimates.end()) return std::nullopt;
    Part part;
    if (m_selection.isSearched(row)) {
        // A row already searched through another row above it adds nothing, as its cost lies in
        // that row's estimate. With "/a" and "/a/b" both searched as rows, "/a/b" gives an empty
        // Part.
        for (const QString& other : m_rows) {
            if (other == row || !under(row, other)) continue;
            if (m_selection.isSearched(other) && FolderSelection::isSearched(row, {other}, m_selection.skipped))
                return Part{};
        }
        // Starts from the whole and takes off the direct subfolders not searched: 100 seconds with
        // a skipped subfolder of 30 gives 70.
        part.add(*found, +1);
        for (const EstimateFigures& sub : found->subfolders)
            if (!m_selection.isSearched(sub.folder)) part.add(sub, -1);
        // Subtracting can end slightly below zero, so figures stop at zero and kinds with no files
        // left are removed.
        part.seconds = std::max(0.0, part.seconds);
        part.laterSeconds = std::max(0.0, part.laterSeconds);
        part.bytes = std::max(0.0, part.bytes);
        for (auto it = part.files.begin(); it != part.files.end();)
            it = it.value() > 0 ? std::next(it) : part.files.erase(it);
        return part;
    }
    // The row itself is not searched, so only its chosen direct subfolders count.
    for (const EstimateFigures& sub : found->subfolders)
        if (m_selection.isSearched(sub.folder)) part.add(sub, +1);
    return part;
}

QStringList FolderChoices::roots() const {
    QStringList result;
    for (const QString& folder : m_selection.folders()) result << FolderSelection::canonicalURL(folder);
    return result;
}

QStringList FolderChoices::skipped() const {
    QStringList result;
    for (const QString& folder : m_selection.effectiveSkips()) result << FolderSelection::canonicalURL(folder);
    return result;
}

// Compared as sets, so the order in which folders were picked doesn't matter, and a choice made
// and then undone counts as no change.
bool FolderChoices::changesSomething() const {
    const QStringList a = m_selection.folders(), b = m_initial.folders();
    const QStringList c = m_selection.effectiveSkips(), d = m_initial.effectiveSkips();
    return QSet<QString>(a.begin(), a.end()) != QSet<QString>(b.begin(), b.end())
           || QSet<QString>(c.begin(), c.end()) != QSet<QString>(d.begin(), d.end());
}

// Rows still waiting count as zero, so the sum can grow while answers come in. The two sums below
// work the same way.
double FolderChoices::totalSeconds() const {
    double sum = 0;
    for (const QString& row : m_rows) sum += searchedPart(row).value_or(Part{}).seconds;
    return sum;
}

double FolderChoices::totalLaterSeconds() const {
    double sum = 0;
    for (const QString& row : m_rows) sum += searchedPart(row).value_or(Part{}).laterSeconds;
    return sum;
}

double FolderChoices::totalBytes() const {
    double sum = 0;
    for (const QString& row : m_rows) sum += searchedPart(row).value_or(Part{}).bytes;
    return sum;
}

// The engine's estimate runs (Estimates): the helper reads the costs it
// measured in the index folder, answers arrive on the main thread without
// waiting for the process to start, and a run ends when its handle goes.
FolderChoices::EstimateRunner FolderChoices::helperRunner() {
    return [](const QStringList& folders, const QStringList& excluded, const QStringList& types, bool code,
              std::function<void(const EstimateFigures&)> update) -> std::shared_ptr<void> {
        std::unique_ptr<EstimateRun> run =
            Estimates::run(folders, excluded, types, code,
                           [update](const FolderEstimate& estimate) { update(EstimateFigures::from(estimate)); });
        // The shared pointer to void still destroys the run as its real type. A null run becomes
        // an empty handle, which estimate() takes as a failure to start.
        return std::shared_ptr<EstimateRun>(std::move(run));
    };
}

// A run is needed while some folder has it as its newest number and no answer. If run 1 asked for
// A and B, A was asked again in run 2 and B has answered, run 1 is dropped although A never
// answered it.
void FolderChoices::dropFinishedRuns() {
    QSet<int> waiting;
    for (auto it = m_runs.cbegin(); it != m_runs.cend(); ++it)
        if (!m_estimates.contains(it.key())) waiting.insert(it.value());
    for (auto it = m_helpers.begin(); it != m_helpers.end();)
        it = waiting.contains(it.key()) ? std::next(it) : m_helpers.erase(it);
}

void FolderChoices::stopEstimates() {
    m_helpers.clear();
}
