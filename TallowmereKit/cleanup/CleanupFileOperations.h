// Moves reviewed files to the Trash only while each is still exactly the
// file that was reviewed, and puts trashed files back. Each file is looked
// at twice: once against the facts noted when it was listed, and once more,
// fresh from the file system, immediately before the move. Nothing is ever
// deleted. The cleanup screens call it from a background task; stateless.
#pragma once

#include "cleanup/CleanupCandidate.h"
#include "cleanup/ScreenshotRetentionManager.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <atomic>
#include <vector>

struct CleanupRecord {
    QUuid id;
    QString originalURL;
    QString trashedURL;
    QString name;
    std::int64_t size = 0;
    bool operator==(const CleanupRecord&) const = default;
};

namespace CleanupFileOperations {

struct TrashResult {
    std::vector<CleanupRecord> records;  // in candidate order
    int failed = 0;
};
struct RestoreResult {
    int restored = 0;
    std::vector<CleanupRecord> failed;  // in input order
};

// What the operations use besides the files; tests set their own.
struct Environment {
    const std::atomic<bool>* cancelled = nullptr;
    QString homeTrash;  // empty: $XDG_DATA_HOME/Trash
    // Recognises the text of a screenshot for the receipt test; none: OCR.
    ScreenshotRetentionManager::TextRecognizer recognizer;
    // Called between the first and the second look (tests).
    std::function<void(const QString& path)> betweenLooks;
};

TrashResult trash(const std::vector<CleanupCandidate>& candidates, const Environment& environment = {});
TrashResult trash(const QStringList& paths, bool screenshots, const Environment& environment = {});
RestoreResult restore(const std::vector<CleanupRecord>& records);

} // namespace CleanupFileOperations
