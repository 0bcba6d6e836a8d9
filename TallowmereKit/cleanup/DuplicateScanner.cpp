// The exact duplicate scan: size buckets, one identity per inode, parallel
// whole-file SHA-256 through the one file hasher, then groups by digest.
#include "cleanup/DuplicateScanner.h"

#include "extract/FileMetadataExtractor.h"
#include "Platform/Error.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace DuplicateScanner {
namespace {

bool isCancelled(const std::atomic<bool>* cancelled)
{
    return cancelled && cancelled->load(std::memory_order_relaxed);
}

struct HashJob {
    const DuplicateItem* item = nullptr;
    std::size_t bucket = 0;
    std::optional<QString> digest;
};

// Of the paths that reach one inode only the first stays: a hard link is the
// same file, never a copy of it. Paths that cannot be examined are left out,
// as they could not be read either.
std::vector<const DuplicateItem*> distinctFiles(const std::vector<const DuplicateItem*>& bucket)
{
    std::vector<const DuplicateItem*> kept;
    std::vector<std::pair<dev_t, ino_t>> seen;
    for (const auto* item : bucket) {
        struct stat status {};
        if (::stat(item->path.toLocal8Bit().constData(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        const std::pair identity{status.st_dev, status.st_ino};
        if (std::find(seen.begin(), seen.end(), identity) != seen.end())
            continue;
        seen.push_back(identity);
        kept.push_back(item);
    }
    return kept;
}

std::optional<QString> sha256(const QString& path)
{
    try {
        return FileMetadataExtractor::computeSHA256(path);
    } catch (const TallowmereError&) {
        // Unreadable, vanished, replaced by a folder, or a read failing part
        // way: the file takes no part in the comparison.
        return std::nullopt;
    }
}

} // namespace

std::vector<DuplicateGroup> findExactDuplicates(const std::vector<DuplicateItem>& candidates,
                                                const std::atomic<bool>* cancelled, const Progress& progress)
{
    std::map<std::int64_t, std::vector<const DuplicateItem*>> bySize;
    for (const auto& item : candidates)
        if (item.size >= 1)
            bySize[item.size].push_back(&item);

    std::vector<HashJob> jobs;
    std::size_t bucketCount = 0;
    for (const auto& [size, bucket] : bySize) {
        if (bucket.size() < 2)
            continue;
        if (isCancelled(cancelled))
            return {};
        const auto files = distinctFiles(bucket);
        if (files.size() < 2)
            continue;
        for (const auto* item : files)
            jobs.push_back({item, bucketCount, std::nullopt});
        ++bucketCount;
    }

    // Larger files first so that one big file does not finish last on its own.
    std::vector<std::size_t> order(jobs.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return jobs[a].item->size > jobs[b].item->size; });

    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopped{false};
    std::mutex progressLock;
    std::int64_t filesDone = 0, bytesRead = 0;
    auto work = [&] {
        for (;;) {
            const auto taken = next.fetch_add(1);
            if (taken >= order.size())
                return;
            if (isCancelled(cancelled)) {
                stopped = true;
                return;
            }
            auto& job = jobs[order[taken]];
            job.digest = sha256(job.item->path);
            if (progress) {
                const std::lock_guard lock(progressLock);
                ++filesDone;
                bytesRead += job.digest ? job.item->size : 0;
                progress(filesDone, std::int64_t(jobs.size()), bytesRead);
            }
        }
    };
    const auto threadCount =
        std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), std::max<std::size_t>(1, jobs.size()));
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 1; i < threadCount; ++i)
            threads.emplace_back(work);
        work();
    }
    if (stopped || isCancelled(cancelled))
        return {};

    // Jobs are in bucket order and candidate order within a bucket.
    std::vector<DuplicateGroup> groups;
    std::size_t begin = 0;
    while (begin < jobs.size()) {
        auto end = begin;
        while (end < jobs.size() && jobs[end].bucket == jobs[begin].bucket)
            ++end;
        std::vector<QString> digests;
        std::unordered_map<QString, std::vector<DuplicateItem>> byDigest;
        for (auto i = begin; i < end; ++i) {
            if (!jobs[i].digest)
                continue;
            auto& list = byDigest[*jobs[i].digest];
            if (list.empty())
                digests.push_back(*jobs[i].digest);
            list.push_back(*jobs[i].item);
        }
        for (const auto& digest : digests) {
            auto& members = byDigest[digest];
            if (members.size() < 2)
                continue;
            std::stable_sort(members.begin(), members.end(),
                             [](const DuplicateItem& a, const DuplicateItem& b) { return a.modified < b.modified; });
            groups.push_back({QStringLiteral("exact-") + digest.left(12), DuplicateGroup::MatchKind::exact, 1.0,
                              std::move(members), std::nullopt});
        }
        begin = end;
    }
    std::stable_sort(groups.begin(), groups.end(), [](const DuplicateGroup& a, const DuplicateGroup& b) {
        return a.reclaimableBytes() > b.reclaimableBytes();
    });
    return groups;
}

} // namespace DuplicateScanner
