// The exact duplicate scan: size buckets, one identity per inode, then two
// passes over the buckets' files: a key of each file's first and last block,
// and whole-file SHA-256 through the one file hasher (large reads in order,
// hashed while the next piece is read) only for the files whose key another
// file of their size shares. A few reading threads per device, the smallest
// groups first, then groups by digest.
#include "cleanup/DuplicateScanner.h"
#include "Platform/ProcessorCount.h"

#include "extract/FileMetadataExtractor.h"
#include "Platform/Error.h"
#include "Platform/ReadableFile.h"

#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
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
    dev_t device = 0;
    // After the first pass: the key of the first and last block, or (for a
    // file of at most two blocks, read whole) the digest itself.
    std::optional<QString> key;
    bool keyIsDigest = false;
    std::optional<QString> digest;
};

// The block read at each end of a file in the first pass. Files of the same
// size that differ, differ in their first or last block nearly always
// (headers, trailers, appended data), so most are told apart by these bytes.
constexpr std::int64_t blockBytes = 4096;

// Threads reading one device at once: enough to keep a solid-state disk's
// queue busy and the hashing ahead of the reads, few enough that a spinning
// disk is not sent seeking between files.
constexpr std::size_t threadsPerDevice = 4;

struct DistinctFile {
    const DuplicateItem* item;
    dev_t device;
};

// Of the paths that reach one inode only the first stays: a hard link is the
// same file, never a copy of it. Paths that cannot be examined are left out,
// as they could not be read either.
std::vector<DistinctFile> distinctFiles(const std::vector<const DuplicateItem*>& bucket)
{
    std::vector<DistinctFile> kept;
    std::vector<std::pair<dev_t, ino_t>> seen;
    for (const auto* item : bucket) {
        struct stat status {};
        if (::stat(item->path.toLocal8Bit().constData(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        const std::pair identity{status.st_dev, status.st_ino};
        if (std::find(seen.begin(), seen.end(), identity) != seen.end())
            continue;
        seen.push_back(identity);
        kept.push_back({item, status.st_dev});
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

// Reads `length` bytes at `offset` whole; false when the file ends sooner
// or the read fails.
bool readAt(int descriptor, char* into, std::int64_t length, std::int64_t offset)
{
    while (length > 0) {
        const ssize_t got = ::pread(descriptor, into, std::size_t(length), off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        into += got;
        length -= got;
        offset += got;
    }
    return true;
}

// SHA-256 of a file's first and last block, for a file of `size` bytes
// (more than two blocks); none when the file cannot be read, or is no
// longer that size.
std::optional<QString> endsKey(const QString& path, std::int64_t size)
{
    const ReadableFile file(path);
    if (!file.isOpen() || file.size() != size)
        return std::nullopt;
    char ends[2 * blockBytes];
    if (!readAt(file.descriptor(), ends, blockBytes, 0)
        || !readAt(file.descriptor(), ends + blockBytes, blockBytes, size - blockBytes))
        return std::nullopt;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(ends, sizeof ends, digest, &length, EVP_sha256(), nullptr) != 1)
        return std::nullopt;
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex());
}

// The first pass over one file: its digest when it is small, else the key
// of its ends.
void readEnds(HashJob& job)
{
    if (job.item->size <= 2 * blockBytes) {
        job.key = sha256(job.item->path);
        job.keyIsDigest = true;
    } else {
        job.key = endsKey(job.item->path, job.item->size);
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
        for (const auto& file : files)
            jobs.push_back({file.item, bucketCount, file.device, std::nullopt});
        ++bucketCount;
    }

    // The smallest groups first (by the bytes they hold), so most groups are
    // settled early and the progress moves; the files of one group one after
    // another, each read whole. One queue per device.
    std::vector<std::int64_t> bucketBytes(bucketCount, 0);
    for (const auto& job : jobs)
        bucketBytes[job.bucket] += job.item->size;
    std::map<dev_t, std::vector<std::size_t>> queues;
    for (std::size_t i = 0; i < jobs.size(); ++i)
        queues[jobs[i].device].push_back(i);
    for (auto& [device, queue] : queues)
        std::stable_sort(queue.begin(), queue.end(), [&](std::size_t a, std::size_t b) {
            return bucketBytes[jobs[a].bucket] < bucketBytes[jobs[b].bucket];
        });

    struct Queue {
        const std::vector<std::size_t>* order;
        std::atomic<std::size_t> next{0};
    };
    std::vector<std::unique_ptr<Queue>> devices;
    for (const auto& [device, queue] : queues) {
        devices.push_back(std::make_unique<Queue>());
        devices.back()->order = &queue;
    }

    std::atomic<bool> stopped{false};
    std::mutex progressLock;
    std::int64_t filesDone = 0, bytesRead = 0;
    const auto report = [&](std::int64_t files, std::int64_t bytes) {
        if (!progress)
            return;
        const std::lock_guard lock(progressLock);
        filesDone += files;
        bytesRead += bytes;
        progress(filesDone, std::int64_t(jobs.size()), bytesRead);
    };
    const std::size_t cores = ProcessorCount::usable();
    const std::size_t threadCount = std::clamp<std::size_t>(devices.size() * threadsPerDevice, 1,
                                                            std::max<std::size_t>(cores, devices.size()));
    // Runs `step` on every job the queues name. A thread serves its own
    // device and, once that is done, helps the others.
    const auto runPass = [&](const auto& step) {
        std::size_t queued = 0;
        for (const auto& queue : devices) {
            queue->next = 0;
            queued += queue->order->size();
        }
        auto work = [&](std::size_t home) {
            for (std::size_t turn = 0; turn < devices.size(); ++turn) {
                Queue& queue = *devices[(home + turn) % devices.size()];
                for (;;) {
                    const auto taken = queue.next.fetch_add(1);
                    if (taken >= queue.order->size())
                        break;
                    if (isCancelled(cancelled)) {
                        stopped = true;
                        return;
                    }
                    step(jobs[(*queue.order)[taken]]);
                }
            }
        };
        if (queued == 0)
            return;
        std::vector<std::jthread> threads;
        for (std::size_t i = 1; i < std::min(threadCount, queued); ++i)
            threads.emplace_back(work, i % devices.size());
        work(0);
    };

    // The first pass: both ends of every file (small files whole).
    runPass([&](HashJob& job) {
        readEnds(job);
        if (job.keyIsDigest) {
            job.digest = job.key;
            report(1, job.digest ? job.item->size : 0);
        }
    });
    if (stopped || isCancelled(cancelled))
        return {};

    // The second pass: whole files, for those whose key is shared within
    // their bucket; every other file is settled already.
    std::int64_t settled = 0, endBytes = 0;
    {
        std::size_t begin = 0;
        while (begin < jobs.size()) {
            auto end = begin;
            std::unordered_map<QString, int> keys;
            while (end < jobs.size() && jobs[end].bucket == jobs[begin].bucket) {
                if (jobs[end].key && !jobs[end].keyIsDigest)
                    ++keys[*jobs[end].key];
                ++end;
            }
            for (auto i = begin; i < end; ++i) {
                auto& job = jobs[i];
                if (job.keyIsDigest)
                    continue;
                const bool tied = job.key && keys[*job.key] > 1;
                if (job.key)
                    endBytes += 2 * blockBytes;
                if (!tied) {
                    job.key.reset();
                    ++settled;
                }
            }
            begin = end;
        }
    }
    report(settled, endBytes);
    for (auto& [device, queue] : queues)
        std::erase_if(queue, [&](std::size_t i) { return !jobs[i].key || jobs[i].keyIsDigest; });
    runPass([&](HashJob& job) {
        job.digest = sha256(job.item->path);
        report(1, job.digest ? job.item->size : 0);
    });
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
