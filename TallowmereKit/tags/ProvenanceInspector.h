// Reads a file's provenance from its extended attributes: the where-from
// addresses browsers record ("user.xdg.origin.url", then
// "user.xdg.referrer.url") and the screen-capture marker, read through
// FileAttributes::isScreenCapture as the folder rules read it. There is no
// quarantine record on this platform, so the agent stays absent. Never
// fails: anything missing or unreadable gives empty lists.
// Results are kept in a bounded per-path cache; any thread (the index
// store calls it for every name row it writes).
#pragma once

#include "tags/ProvenanceData.h"

namespace ProvenanceInspector {

ProvenanceData inspect(const QString& path);
// Drops the cached value of `path`, so that the next inspect reads again.
void invalidateCache(const QString& path);
void invalidateAllCaches();

// The display name of an application identifier (a desktop-file ID), from
// its desktop entry when installed, else made from the identifier itself.
QString resolveApplicationName(const QString& identifier);
// Whether the name or identifier denote a web browser. Identifiers match by
// whole components ("org.mozilla.firefox", "brave-browser"), never by
// substrings ("editor" is not a browser).
bool isBrowser(const std::optional<QString>& appName, const std::optional<QString>& identifier);

// An address as it may be kept: query, fragment, path parameters
// (";jsessionid=…") and user name and password removed, whether it is written
// scheme://host/…, //host/… or host/…; "mailto:" and other addresses without
// a host keep all but their query.
QString redactedAddress(const QString& address);

} // namespace ProvenanceInspector
