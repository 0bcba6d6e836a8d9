// Names from a file's contents and the rename that carries one out. The
// suggestions (SmartRenameSuggestions.cpp) read the headline of a PDF's text
// layer or rank the recognised text blocks of a picture by size, position
// and length; the rename (SmartRenameHelper.cpp) checks the new name, keeps
// the extension and the folder, numbers a taken name "name (n).ext", never
// replaces another file, suppresses the new path for the watchers and
// announces the change with didMoveOrRenameFile. Stateless and synchronous;
// any thread. Suggestions may block while text is recognised.
#pragma once

#include <atomic>

#include "extract/RecognizedTextBlock.h"
#include "organize/SmartRenameBatch.h"
#include "organize/SmartRenameCandidate.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

class NotificationCenter;
class SafeSpecManager;

class SmartRenameHelper {
public:
    // Words of application and system chrome that are never taken as a name.
    static const QSet<QString>& chromeKeywords();

    // Whether the file's name (without extension, lower-cased) starts like a
    // screenshot's, a camera's, a scan's or another generic name.
    static bool isScreenshotOrGenericName(const QString& path);
    // The first usable line of `text`, cleaned of separators, list markers
    // and closing punctuation, at most 55 characters; none without one.
    static std::optional<QString> cleanHeadline(const QString& text);
    // Title case for text that is mostly capitals; other text as it is.
    static QString formatTitleCase(const QString& text);
    // "Hello, World!" → "hello-world"; text without letters or digits as is.
    static QString formatKebabCase(const QString& text);

    // Ranked names for the file, best first: a PDF's headline when its text
    // layer has one, else names from `ocrBlocks` (recognised from the file
    // when empty; setting `cancel` stops that recognition, giving no names).
    static QList<SmartRenameCandidate> suggestCandidates(const QString& path,
                                                         const QList<RecognizedTextBlock>& ocrBlocks = {},
                                                         const std::atomic<bool>* cancel = nullptr);
    static std::optional<QString> suggestName(const QString& path, const QList<RecognizedTextBlock>& ocrBlocks = {});
    // The top name for each of the newest generically named pictures and
    // PDFs of `folder`, up to `limit` items; never fails.
    static SmartRenameBatch suggestBatch(const QString& folder, int limit);

    // `destination` when nothing is at its path, else the first free
    // "stem (n).ext" in the same folder (n = 1, 2, ...).
    static QString disambiguate(const QString& destination);

    // Renames `source` to `newName` inside its folder; returns the path the
    // file has afterwards. Throws OrganizerError ("SmartRename" 4 or 400)
    // before anything changes, or the move's SystemError.
    static QString performRename(const QString& source, const QString& newName);
    static QString performRename(const QString& source, const QString& newName, SafeSpecManager& safeSpec,
                                 NotificationCenter& center);
};
