// Finds duplicate files among the index's candidates. The exact scan buckets
// candidates by recorded size, reads both ends of the members of buckets
// with two or more files, and hashes (SHA-256, whole file) only those whose
// ends another member shares, on every core. The look-alike scan compares
// pictures' learned feature prints (kept in the index since indexing, made
// now for a picture indexed before) against seeds, and then the text
// recognised in those whose prints are close; without the picture model it
// compares the hand-made look-alike prints instead. Pictures it has to
// decode are read one at a time, paced by the machine's heat. `combine`
// joins both lists. Called from a background task of the duplicate scan
// store; blocks while it reads.
#pragma once

#include "cleanup/DuplicateGroup.h"
#include "extract/PictureFeaturePrint.h"
#include "extract/libraries/LookAlikePrint.h"

class PictureFeaturePrinter;
class PowerState;

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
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

// The largest feature-print distance at which the application counts two
// pictures as alike, chosen on half of a table of drawn pictures and held on
// the other half (FeaturePrintQualityTest).
inline constexpr float featurePrintDistanceThreshold = 0.085f;
// The same for the hand-made look-alike print the scan falls back to
// without the picture model (LookAlikeQualityTest).
inline constexpr float lookAlikeDistanceThreshold = 0.12f;

// The files whose lower-cased extension the application hands to the
// look-alike scan, and how many of them at most.
bool isLookAlikeCandidate(const DuplicateItem& item);
inline constexpr std::size_t lookAlikeCandidateLimit = 200;

// What a picture shows besides its looks: the text recognised in it (none
// when nobody looked). Two pictures whose texts differ are never alike
// however close their prints: notes of one template, screenshots of one
// application. Words may be lost at a copy's cut edges or misread in its
// smaller letters; numbers may not differ: every number of the text with
// fewer of them must be in the other (two bank screens that differ only in
// a balance or an account code are two pictures).
struct PictureContent {
    std::optional<QString> text;
};
bool contentAgrees(const PictureContent& first, const PictureContent& second);
// The least share of the shorter recognised text's words the other must hold.
inline constexpr double lookAlikeWordsFloor = 0.7;

// What the index keeps of a picture: its feature print (none when it was
// indexed before prints were kept, or by another model) and the text
// recognised in it at indexing (none when it was not read for text).
struct StoredPicture {
    std::optional<PictureFeaturePrint> print;
    std::optional<QString> text;
};

struct LookAlikeScan {
    const std::atomic<bool>* cancelled = nullptr;
    // Heat pacing; none means the process's shared state.
    PowerState* power = nullptr;
    // After each picture examined: pictures done, pictures in all.
    std::function<void(std::int64_t done, std::int64_t total)> progress;
    // The hand-made print of one file, compared instead of feature prints
    // (the caller's threshold then applies to it).
    std::function<std::optional<LookAlikePrint>(const QString& path)> featurePrint;
    // What the index keeps of the items, asked once; none means nothing.
    std::function<std::map<std::int64_t, StoredPicture>(const std::vector<DuplicateItem>& items)> stored;
    // Makes the feature prints the index has not; none means the shared one.
    // When it has no model, the hand-made prints are compared at
    // `fallbackThreshold`.
    const PictureFeaturePrinter* printer = nullptr;
    float fallbackThreshold = lookAlikeDistanceThreshold;
    // What a picture shows, asked only of pictures whose prints are close;
    // none means the lines recognised in it now with confidence.
    std::function<PictureContent(const DuplicateItem& item)> content;
};

// Groups of pictures within `distanceThreshold` (of the feature print) of a
// seed picture whose content agrees with the seed's (`contentAgrees`), most
// pixels first, largest reclaimable bytes first. Waits 5 ms before each
// picture it decodes (50 ms when the machine is warm) and stops gathering
// prints when it is hot. Pictures without a print are left out; a cancelled
// run returns an empty list.
std::vector<DuplicateGroup> findPerceptualDuplicates(const std::vector<DuplicateItem>& items, float distanceThreshold,
                                                     const LookAlikeScan& scan = {});

// The exact groups unchanged, then each look-alike group with every copy of
// an exact group replaced by that group's first member, repeated members
// dropped, and no chosen keeper; groups left with fewer than 2 members go.
std::vector<DuplicateGroup> combine(const std::vector<DuplicateGroup>& exact,
                                    const std::vector<DuplicateGroup>& perceptual);

} // namespace DuplicateScanner
