// The continuation of long files: PDFs and documents left "partial" by their
// first reading are read on in steps of a fixed number of pages or chunks,
// with the batch run's job loop, preparation queue and commit. A step that
// cannot be read closes its file as "done" with what was read so far.
// Runs on the indexing helper's thread.
#include "indexing/Indexer.h"

#include "index/IndexStore.h"
#include "Platform/IOPolicy.h"

#include <algorithm>
#include <utility>
#include <set>

std::vector<Indexer::Range> Indexer::plannedSteps(int from, int end, int stepSize) {
    std::vector<Range> steps;
    stepSize = std::max(1, stepSize);
    const int total = std::max(end, from + 1);
    int current = from;
    do {
        steps.push_back(Range{current, std::min(total, current + stepSize)});
        current += stepSize;
    } while (current < total);
    return steps;
}

std::map<QString, int> Indexer::finishLongFiles(const std::function<bool()>& shouldStop,
                                                const std::function<void(const Step&)>& onStep) {
    if (background && !IOPolicy::applyBackgroundIOThrottle()) IOPolicy::applyPassiveIOThrottle();
    struct Restore {
        bool throttled;
        ~Restore() {
            if (throttled) IOPolicy::restoreDefaultIOPriority();
        }
    } restore{background};

    std::vector<Job> jobs;
    std::vector<int> sums;
    int running = 0;
    std::set<std::int64_t> planned;
    for (const FileRecord& file : m_store->unfinished()) {
        const QMap<QString, QString> info = m_store->info(file.id);
        const int size = file.kind == FileKind::pdf ? m_options.pdfStep : m_options.docStep;
        bool ok = false;
        int from = info.value(QStringLiteral("read_to")).toInt(&ok);
        if (!info.contains(QStringLiteral("read_to")) || !ok)
            from = int(m_store->lastPlace(file.id).value_or(0));
        int end = info.value(QStringLiteral("read_end")).toInt(&ok);
        if (!info.contains(QStringLiteral("read_end")) || !ok) end = 0;
        // A plain text continues from the byte its last step ended at (later
        // steps get theirs from the step before them as they are read).
        std::optional<TextPlace> place;
        const qint64 byte = info.value(QStringLiteral("read_byte")).toLongLong(&ok);
        if (ok && byte >= 0 && end > from && info.value(QStringLiteral("read_to")) == QString::number(from)
            && !info.value(QStringLiteral("read_codec")).isEmpty()) {
            // More chunks than the limit reads: the last step names the cut.
            const int total = info.value(QStringLiteral("read_total")).toInt(&ok);
            place = TextPlace{byte, info.value(QStringLiteral("read_codec")), ok && total > end ? total : end,
                              info.value(QStringLiteral("chars")).toInt()};
        }
        for (const Range& step : plannedSteps(from, end, size)) {
            jobs.push_back(Job{{file}, step, std::exchange(place, std::nullopt)});
            running += step.count();
            sums.push_back(running);
        }
        planned.insert(file.id);
    }

    std::map<QString, int> counts;
    int remaining = int(planned.size());
    std::set<std::int64_t> ended;
    process(
        jobs, shouldStop,
        [&](int index, const Job& job, const std::vector<Result>& results, double seconds) {
            const FileRecord& file = job.files.front();
            const Result& result = results.front();
            if (result.state != QLatin1String("partial") && ended.insert(file.id).second) {
                ++counts[result.state];
                --remaining;
            }
            if (onStep)
                onStep(Step{sums[size_t(index)], running, remaining, file.path, file.kind, result.state, seconds,
                            result.note});
        },
        [&](const Prepared& prepared) { return ended.count(prepared.batch.front().id) > 0; });
    return counts;
}
