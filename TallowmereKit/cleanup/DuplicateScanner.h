// Finds duplicate files among the index's candidates. The exact scan buckets
// candidates by recorded size, reads both ends of the members of buckets
// with two or more files, and hashes (SHA-256, whole file) only those whose
// ends another member shares, on every core. The look-alike
// scan compares the look-alike prints of pictures against seeds, one picture
// at a time, paced by the machine's heat, and the text recognised in those
// whose prints are close; `combine` joins both lists. Called
// from a background task of the duplicate scan store; blocks while it reads.
#pragma once

#include "cleanup/DuplicateGroup.h"
#include "extract/libraries/LookAlikePrint.h"

class PowerState;

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace DuplicateScanner {

// Called from the scanning threads, one call at a time, after each file
// settled (hashed whole, or told apart by its ends: those are counted at
// once when the first pass is over).
using Progress = std::function<void(std::int64_t filesDone, std::int64_t filesToHash, std::int64_t bytesRead)>;

// Groups of byte-identical files, oldest copy first, largest reclaimable
// bytes first. Files that cannot be read are left out; two paths that reach
// the same file (hard links) count as that one file. A run cancelled through
// `cancelled` returns an empty list, never a partial one.
std::vector<DuplicateGroup> findExactDuplicates(const std::vector<DuplicateItem>& candidates,
                                                const std::atomic<bool>* cancelled = nullptr,
                                                const Progress& progress = {});

// The largest print distance at which the application counts two pictures
// as alike, measured for the look-alike print (LookAlikeQualityTest).
inline constexpr float lookAlikeDistanceThreshold = 0.12f;

// The files whose lower-cased extension the application hands to the
// look-alike scan, and how many of them at most.
bool isLookAlikeCandidate(const DuplicateItem& item);
inline constexpr std::size_t lookAlikeCandidateLimit = 200;

// What a picture shows besides its looks: the text recognised in it (none
// when nobody looked). Two pictures whose texts differ are never alike
// however close their prints: notes of one template, screenshots of one
// application.
struct PictureContent {
    std::optional<QString> text;
};
bool contentAgrees(const PictureContent& first, const PictureContent& second);
// The least share of the shorter recognised text's words the other must hold.
inline constexpr double lookAlikeWordsFloor = 0.7;

struct LookAlikeScan {
    const std::atomic<bool>* cancelled = nullptr;
    // Heat pacing; none means the process's shared state.
    PowerState* power = nullptr;
    // After each picture examined: pictures done, pictures in all.
    std::function<void(std::int64_t done, std::int64_t total)> progress;
    // The print of one file; none means the look-alike print of the picture.
    std::function<std::optional<LookAlikePrint>(const QString& path)> featurePrint;
    // What a picture shows, asked only of pictures whose prints are close;
    // none means the lines recognised in it now with confidence.
    std::function<PictureContent(const DuplicateItem& item)> content;
};

// Groups of pictures within `distanceThreshold` of a seed picture whose
// content agrees with the seed's (`contentAgrees`), most pixels first, largest reclaimable bytes first. Waits 5 ms before each
// picture (50 ms when the machine is warm) and stops gathering prints when it
// is hot. Pictures without a print are left out; a cancelled run returns an
// empty list.
std::vector<DuplicateGroup> findPerceptualDuplicates(const std::vector<DuplicateItem>& items, float distanceThreshold,
                                                     const LookAlikeScan& scan = {});

// The exact groups unchanged, then each look-alike group with every copy of
// an exact group replaced by that group's first member, repeated members
// dropped, and no chosen keeper; groups left with fewer than 2 members go.
std::vector<DuplicateGroup> combine(const std::vector<DuplicateGroup>& exact,
                                    const std::vector<DuplicateGroup>& perceptual);

} // namespace DuplicateScanner
