// See ScreenshotCaptureRequests.h.
#include "capture/ScreenshotCaptureRequests.h"

#include "capture/ScreenshotFloatingThumbnailController.h"
#include "capture/ScreenshotCaptureEngine.h"

namespace ScreenshotCaptureRequests {

// Either flag is enough, and other flags have no effect here; an empty list means the whole
// screen.
bool isInteractive(const QStringList& flags) {
    return flags.contains(QStringLiteral("-i")) || flags.contains(QStringLiteral("-w"));
}

void take(const QString& prefix, const QStringList& flags) {
    // The card must not be in the picture.
    ScreenshotFloatingThumbnailController::shared().hide(false);
    // With no context given, the engine uses itself, so the answer is not dropped for want of one.
    ScreenshotCaptureEngine::shared().capture(prefix, isInteractive(flags), nullptr,
                                              [](std::optional<ScreenshotCaptureEngine::Capture> capture) {
                                                  // Nothing arrives after a cancel, a failure or a
                                                  // call made during another capture; the card hidden
                                                  // above then stays hidden.
                                                  if (!capture) return;
                                                  ScreenshotFloatingThumbnailController::shared().show(
                                                      capture->file, capture->picture);
                                              });
}

} // namespace ScreenshotCaptureRequests
