// The rules that decide, for the application and the indexing helper alike,
// what a crawl walks and skips, how one file is classified for the main and
// the code index, which picture is a screenshot, which name belongs to a key
// or password file, which folders hold machine-made bulk data and which
// dropped file may start a search. No state; the file system is touched only
// to read attributes, list one folder or read the first 600 bytes of a file.
// Called once per file or folder of a crawl, on any thread.
#pragma once

#include "index/Model.h"
#include "index/NameSets.h"

#include <QHash>
#include <QMimeType>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

// The verdict on one file: index as a kind, skip with a reason, or ignore.
// Two verdicts are equal when their cases and payloads are equal.
class Classification {
public:
    enum class Case { index, skip, ignore };

    static Classification index(FileKind kind) { return Classification(Case::index, kind, QString()); }
    static Classification skip(const QString& reason) { return Classification(Case::skip, FileKind::doc, reason); }
    static Classification ignore() { return Classification(Case::ignore, FileKind::doc, QString()); }

    Case verdict() const { return m_case; }
    bool isIndex() const { return m_case == Case::index; }
    bool isSkip() const { return m_case == Case::skip; }
    bool isIgnore() const { return m_case == Case::ignore; }
    std::optional<FileKind> kind() const;
    std::optional<QString> reason() const;
    // "index image", "skip (key or password file)", "ignore".
    QString description() const;

    bool operator==(const Classification& other) const {
        if (m_case != other.m_case) return false;
        if (m_case == Case::index) return m_kind == other.m_kind;
        if (m_case == Case::skip) return m_reason == other.m_reason;
        return true;
    }

private:
    Classification(Case verdict, FileKind kind, QString reason)
        : m_case(verdict), m_kind(kind), m_reason(std::move(reason)) {}
    Case m_case;
    FileKind m_kind;
    QString m_reason;
};

namespace Rules {

// One entry of datasetFolders(): a file's folder, its name without extension and kind.
struct DatasetEntry {
    QString folder;
    QString stem;
    FileKind kind;
};


// Whether the crawl leaves an entry of this name out of the walk altogether
// (a hidden file or folder).
bool isHiddenName(const QString& name);
// Why the crawl of a folder around `path` never reaches it: "hidden folder"
// or "hidden file" for a hidden entry itself, "inside a hidden folder" for
// one below it; none otherwise.
std::optional<QString> hiddenReason(const QString& path);

std::optional<QString> skipReason(const QString& folder, const QString& home, const QStringList& excluded);
std::optional<QString> codeSkipReason(const QString& folder);

bool isWalked(const QString& path, const QString& root, const QString& home, const QStringList& excluded);
bool isWalked(const QString& path, const QString& root, const QString& home, const QStringList& excluded,
              bool ignoreSuppression);

// The content type of a file judged by its name alone (shared-mime-info
// globs; the contents are never read). None when the name gives no type.
std::optional<QMimeType> contentType(const QString& path);

// Why an existing path that is not a regular file (a named pipe, socket,
// device or link; the crawl reads none of them) cannot be indexed: "named
// pipe", "link that loops", ... None for a regular file, a folder or a path
// that does not exist, which the other rules judge by name.
std::optional<QString> specialEntryReason(const QString& path);
Classification classify(const QString& path, const std::optional<QMimeType>& type, const IndexOptions& options);
// As above with the type of contentType(path), looked up only when the name
// rules leave the verdict open: a text or code name is judged without the
// content type database (the crawl's case, once per file found).
Classification classify(const QString& path, const IndexOptions& options);
Classification classifyCode(const QString& path, const IndexOptions& options);

bool isSecret(const QString& name);
// Whether a file name begins with one of the 21 names screen-capture tools
// give their pictures, as a whole prefix: followed by a separator (not a
// letter) or ending the name, so "Kaplan.jpg" is no screenshot.
bool hasScreenshotPrefix(const QString& name);
bool isScreenshot(const QString& path);
bool isMPEGTransportStream(const QString& path);
// A folder is a code project's root when one of its entries is a marker: a
// build or package file of a code project (".git", "package.json", ...) or a
// project bundle (".xcodeproj"). isProjectRoot lists the folder to look.
bool isProjectMarker(const QString& entryName);
bool isProjectRoot(const QString& folder);
// The nearest code project root holding `path` (its own folder first), looked
// for up to but not including `home` and "/"; what the crawl of a folder
// above the project finds. Reads each folder's entry names.
std::optional<QString> codeProjectAbove(const QString& path, const QString& home);
bool looksMachineNamed(const QString& stem);
QHash<QString, int> datasetFolders(const std::vector<DatasetEntry>& entries, const QSet<QString>& roots,
                                   int minimum);
bool isSupportedSearchDrop(const QString& path);

} // namespace Rules
