// The rules that retire screenshots: whether one file is an expired
// screenshot or must be kept (and why), the permanent mark that exempts a
// screenshot for good, the last look right before an automatic trash, the
// one safe move to the Trash, the sweep of one folder, and the registry of
// files some part of the application is working on. The screenshot watcher
// sweeps every 900 s; the verified cleanup asks `evaluate` once more before
// each move. Stateless apart from the registry (under its lock); any thread,
// never the main thread (`evaluate` may recognise text for up to 120 s).
#pragma once

#include "prefs/PreferenceValues.h"
#include "Platform/Error.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>
#include <variant>
#include <vector>

struct RetentionDecision {
    enum class Kind { exemptFinancial, expired, active, keepPermanent, exemptModified, unverified, inUse, notScreenshot };
    Kind kind = Kind::notScreenshot;
    QStringList keywords;  // exemptFinancial
    double seconds = 0;    // expired: the age; active: the time remaining

    static RetentionDecision exemptFinancial(QStringList keywords) { return {Kind::exemptFinancial, std::move(keywords), 0}; }
    static RetentionDecision expired(double age) { return {Kind::expired, {}, age}; }
    static RetentionDecision active(double remaining) { return {Kind::active, {}, remaining}; }
    static RetentionDecision of(Kind kind) { return {kind, {}, 0}; }

    bool isExpired() const { return kind == Kind::expired; }
    bool shouldPreserve() const { return kind != Kind::expired && kind != Kind::notScreenshot; }
    bool operator==(const RetentionDecision&) const = default;
};

// A refused or failed safe trash: code -2 for a folder (or what is not a
// plain file), -1 when the Trash did not say where the item went.
class ScreenshotTrashError : public TallowmereError {
public:
    ScreenshotTrashError(int code, const QString& message) : TallowmereError(message), m_code(code) {}
    int code() const { return m_code; }
    static constexpr const char* domain = "ScreenshotRetentionManager";

private:
    int m_code;
};

namespace ScreenshotRetentionManager {

inline constexpr const char* permanentXattrName = "user.com.tallowmere.permanent";
inline const QString permanentTagName = QStringLiteral("Permanent");
inline const QString pinnedTagName = QStringLiteral("Pinned");

// Text recognition of a picture file for the receipt test; none when the
// picture cannot be opened or recognition fails. Tests install their own.
using TextRecognizer = std::function<std::optional<QString>(const QString& path)>;

RetentionDecision evaluate(const QString& path, ScreenshotRetentionHorizon horizon, bool protectReceipts,
                           bool protectModified, double referenceDate, const TextRecognizer& recognizer = {});

bool isPermanent(const QString& path);
bool markPermanent(const QString& path);
bool unmarkPermanent(const QString& path);

// Moves one plain file to the Trash; gives where it now lies. Throws
// ScreenshotTrashError, or the Trash's own error.
QString trashItemSafely(const QString& path, const QString& homeTrash = {});

bool canStillSafelyTrash(const QString& path, std::optional<double> expectedModificationDate,
                         std::optional<std::int64_t> expectedFileSize, bool protectModified);

void registerActiveSession(const QString& path);
void unregisterActiveSession(const QString& path);
bool isFileInActiveSession(const QString& path);

// Trashes every expired screenshot directly in `folder`, each only after a
// last look (`canStillSafelyTrash` with the dates and size it was judged
// by), and gives where they went. Stops when `cancelled` is set.
std::vector<QString> sweepExpiredScreenshots(const QString& folder, ScreenshotRetentionHorizon horizon,
                                             bool protectReceipts, bool protectModified, double referenceDate,
                                             const std::atomic<bool>* cancelled = nullptr,
                                             const TextRecognizer& recognizer = {}, const QString& homeTrash = {});

} // namespace ScreenshotRetentionManager
