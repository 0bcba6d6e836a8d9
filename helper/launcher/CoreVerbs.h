// The verbs furrow-core runs: those that read no file's contents, so they
// need none of the field libraries. The launcher sends these to furrow-core
// and every other verb (and help) to furrow-verbs. Keep in step with
// FURROW_CORE_VERB_FILES in helper/CMakeLists.txt; the furrow-core test
// checks that both name the same verbs. Nothing here needs the C++ runtime:
// the launcher loads the C library alone.
#pragma once

#include <cstring>

namespace CoreVerbs {

inline constexpr const char* names[] = {
    "classify",     "consolidate",  "defaults",         "downloads",  "index-hours", "index-status",
    "mask",         "organize-history", "organize-run", "organize-scan", "organize-undo", "pref-read",
    "pref-write",   "provenance",   "parse-query",      "rename",     "search",      "snapshots",   "tags",
    "tag-add",      "tag-find",     "tag-remove",       "timeline",   "trash",       "restore",
    "vault-add",    "vault-list",   "vault-restore",    "version",
};

inline bool contains(const char* verb) {
    for (const char* name : names)
        if (std::strcmp(verb, name) == 0) return true;
    return false;
}

} // namespace CoreVerbs
