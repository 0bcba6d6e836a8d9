// MomentStudioMediaActions: see MomentStudioMediaActions.h. Decoding, PNG
// encoding and file writes run on the global pool; their results come back
// through the application object to a QPointer of the actions, so nothing
// arrives once the page has gone.
#include "media/MomentStudioMediaActions.h"

#include "Platform/PathText.h"
#include "Platform/StringTable.h"
#include "Platform/SystemError.h"
#include "Platform/WriteReplacing.h"
#include "appcore/GuiThread.h"
#include "collections/FilePicker.h"
#include "components/ToastManager.h"
#include "extract/libraries/MediaReader.h"
#include "media/MomentStudioExportMath.h"
#include "media/VideoExporter.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QThreadPool>
#include <QUrl>

namespace {

// A URL that is not a local file is passed on as its full text, as toLocalFile would give an empty
// path.
QString localPath(const QUrl& url) { return url.isLocalFile() ? url.toLocalFile() : url.toString(); }

template <class Step>
void toGuiThread(Step step) {
    GuiThread::post(std::move(step));
}

template <class Work>
void onPool(Work work) {
    QThreadPool::globalInstance()->start(std::function<void()>(std::move(work)));
}

} // namespace

// Carries a grab from the pool to the GUI thread. Readers test `error` first, since a failed grab
// leaves `png` empty as well.
struct MomentStudioMediaActions::Grab {
    QString error;   // the grab failed: its description
    QByteArray png;  // empty with no error: the picture could not be encoded
};

MomentStudioMediaActions::MomentStudioMediaActions(VideoExporter& exporter, Services services, QObject* parent)
    : QObject(parent), m_exporter(exporter), m_services(services) {}

MomentStudioMediaActions::~MomentStudioMediaActions() = default;

// A service handed in wins; without one the application-wide instance is used. picker() and
// shield() choose the same way.
ToastManager& MomentStudioMediaActions::toasts() {
    return m_services.toasts ? *m_services.toasts : ToastManager::shared();
}

FilePicker& MomentStudioMediaActions::picker() { return m_services.picker ? *m_services.picker : FilePicker::system(); }

const PrivacyShieldStore& MomentStudioMediaActions::shield() const {
    return m_services.shield ? *m_services.shield : PrivacyShieldStore::shared();
}

bool MomentStudioMediaActions::shieldActive() const { return shield().isActive(); }

// Decides whether a message says "(transient)". `active` must be the value given to the copy
// itself, so that the message and the clipboard agree.
bool MomentStudioMediaActions::markersWritten(bool active) const { return active && shield().transientClipboard(); }

// Closes what begin() opened. An action that has called begin() comes here once on each outcome,
// cancelled dialogs included; the signal goes out even when the count is already 0.
void MomentStudioMediaActions::end() {
    if (m_pending > 0) --m_pending;
    Q_EMIT actionFinished();
}

void MomentStudioMediaActions::confirm(const QString& message, const QString& quoted, const QString& icon) {
    // Decided on the message without the quoted name, so a confirmation stays one.
    QString rule = message;
    // For "Saved frame to failed.png" the rule text is "Saved frame to ", so a word in the file
    // name has no say.
    if (!quoted.isEmpty()) rule.replace(quoted, QString());
    toasts().showQuoting(message, rule, icon);
}

void MomentStudioMediaActions::fail(const QString& message, const QString& icon) {
    toasts().show(message, icon, ToastStyle::error);
}

void MomentStudioMediaActions::info(const QString& message, const QString& icon) {
    toasts().show(message, icon, ToastStyle::info);
}

// Finishes within the call, so it has no begin() and emits actionFinished itself; without a clip
// it returns with no toast and no signal.
void MomentStudioMediaActions::copyClipFileToClipboard(const std::optional<TimelineClip>& clip) {
    if (!clip) return;
    const bool active = shieldActive();
    SafeClipboard::copy(QList<PasteboardObject>{QUrl::fromLocalFile(localPath(clip->fileURL))}, active,
                        m_services.pasteboard, &shield());
    const QString message = markersWritten(active)
                                ? StringTable::formatted(QStringLiteral("Copied '%@' (transient)"), {clip->fileName})
                                : StringTable::formatted(QStringLiteral("Copied '%@' to clipboard"), {clip->fileName});
    confirm(message, clip->fileName, QStringLiteral("doc.on.doc"));
    Q_EMIT actionFinished();
}

// Reads and encodes one frame on the pool, then calls `done` on the GUI thread. Everything is
// captured by value because this call can return before the work runs. Both callers' `done` holds
// a bare `this`, so it may be called only after `self` is found alive.
void MomentStudioMediaActions::grabFrame(const QString& path, double seconds, std::function<void(const Grab&)> done) {
    QPointer<MomentStudioMediaActions> self(this);
    onPool([self, path, seconds, done] {
        Grab grab;
        MediaReader reader(path);
        std::optional<MediaReader::Frame> frame;
        // Each test relies on the one before: a frame is asked for only from an open file with a
        // video track. Negative times are read as 0, and the fixed sentence stands in when the
        // reader has no text for a missing frame.
        if (!reader.isOpen()) grab.error = reader.error();
        else if (!reader.hasVideo()) grab.error = StringTable::localized(QStringLiteral("The file has no video track."));
        else if (!(frame = reader.exactFrame(std::max(0.0, seconds), 0)) || frame->image.isNull())
            grab.error = reader.error().isEmpty() ? StringTable::localized(QStringLiteral("No frame could be read at this time."))
                                                  : reader.error();
        if (grab.error.isEmpty()) {
            QBuffer buffer(&grab.png);
            buffer.open(QIODevice::WriteOnly);
            // Bytes from a failed encode are dropped, as callers know this failure only by an
            // empty `png`.
            if (!frame->image.save(&buffer, "PNG")) grab.png.clear();
        }
        toGuiThread([self, grab, done] {
            if (self) done(grab);
        });
    });
}

// Writes on the pool and reports on the GUI thread; an empty `error` means success. If the actions
// object goes meanwhile, `done` is not called, but the write itself still runs.
void MomentStudioMediaActions::writeFile(const QByteArray& bytes, const QString& path,
                                         std::function<void(const QString& error)> done) {
    QPointer<MomentStudioMediaActions> self(this);
    onPool([self, bytes, path, done] {
        QString error;
        // An exception leaving a pool thread's function would end the program, so failures become
        // text here. Handlers are tried in order, and the one that can describe a system code
        // stands first.
        try {
            writeReplacing(bytes, path);
        } catch (const SystemError& failure) {
            error = SystemError::describe(failure.code());
        } catch (const std::exception& failure) {
            error = failureText(failure);
        }
        toGuiThread([self, error, done] {
            if (self) done(error);
        });
    });
}

// The shield's state is taken when the action starts and used once the frame arrives, unlike
// copyClipAsGIF, which reads it at the end. All three outcomes run into the single end() at the
// bottom.
void MomentStudioMediaActions::copyCurrentFrameToClipboard(const std::optional<TimelineClip>& clip, double currentTime) {
    if (!clip) return;
    const bool active = shieldActive();
    begin();
    grabFrame(localPath(clip->fileURL), currentTime, [this, active](const Grab& grab) {
        if (!grab.error.isEmpty()) {
            fail(StringTable::formatted(QStringLiteral("Frame copy failed: %@"), {grab.error}));
        } else if (grab.png.isEmpty()) {
            fail(StringTable::localized(QStringLiteral("Failed to encode frame")));
        } else {
            SafeClipboard::copyPNGData(grab.png, active, m_services.pasteboard, &shield());
            confirm(markersWritten(active) ? StringTable::localized(QStringLiteral("Frame copied (transient)"))
                                           : StringTable::localized(QStringLiteral("Frame copied to clipboard")),
                    QString(), QStringLiteral("doc.on.doc"));
        }
        end();
    });
}

// Grabs first and asks for a place second, so a file that yields no picture opens no dialog. The
// proposed name is built from the requested time, before the grab. The action stays pending
// through grab, dialog and write.
void MomentStudioMediaActions::saveCurrentFrameToDisk(const std::optional<TimelineClip>& clip, double currentTime,
                                                      const QString& exportDestination) {
    if (!clip) return;
    const QString source = localPath(clip->fileURL);
    const QString proposed = MomentStudioMath::frameFileName(source, currentTime);
    begin();
    grabFrame(source, currentTime, [this, proposed, exportDestination](const Grab& grab) {
        if (!grab.error.isEmpty()) {
            fail(StringTable::formatted(QStringLiteral("Frame grab error: %@"), {grab.error}));
            end();
            return;
        }
        if (grab.png.isEmpty()) {
            fail(StringTable::localized(QStringLiteral("Failed to convert frame to PNG")));
            end();
            return;
        }
        FilePickerRequest request;
        request.suggestedName = proposed;
        request.nameFilters = {StringTable::localized(QStringLiteral("PNG image (*.png)"))};
        request.defaultSuffix = QStringLiteral("png");
        request.directory = exportDestination;
        const std::optional<QString> target = picker().chooseSaveLocation(request);
        // A cancelled dialog gives no toast, yet still needs end() to balance begin().
        if (!target || target->isEmpty()) {
            end();
            return;
        }
        const QString path = *target;
        // end() waits for the write's answer, so it stands in this callback and not after the
        // call.
        writeFile(grab.png, path, [this, path](const QString& error) {
            if (!error.isEmpty()) {
                fail(StringTable::formatted(QStringLiteral("Save failed: %@"), {error}));
            } else {
                const QString name = PathText::lastComponent(path);
                confirm(StringTable::formatted(QStringLiteral("Saved frame to %@"), {name}), name, QStringLiteral("camera"));
            }
            end();
        });
    });
}

void MomentStudioMediaActions::copyClipAsGIF(const std::optional<TimelineClip>& clip, double start, double end) {
    // Returning before begin() leaves the pending count untouched: with a busy exporter there is
    // no toast and no signal.
    if (!clip || m_exporter.isBusy()) return;
    begin();
    QPointer<MomentStudioMediaActions> self(this);
    m_exporter.generateGIF(localPath(clip->fileURL), start, end, gifFramesPerSecond, gifMaxWidth,
                           [self](const VideoExporter::GifResult& result) {
                               if (!self) return;
                               // Tested before the error code, so that a cancel is shown as
                               // information and not as a failure.
                               if (result.cancelled()) {
                                   self->info(StringTable::localized(QStringLiteral("GIF creation cancelled")),
                                              QStringLiteral("xmark.circle"));
                               } else if (result.errorCode != 0) {
                                   self->fail(StringTable::formatted(QStringLiteral("GIF creation failed: %@"), {result.message}));
                               } else {
                                   // The shield is read when the GIF is there, as the copy happens then.
                                   const bool active = self->shieldActive();
                                   SafeClipboard::copyGIFData(result.data, active, self->m_services.pasteboard, &self->shield());
                                   self->confirm(self->markersWritten(active)
                                                     ? StringTable::localized(QStringLiteral("Copied animated GIF (transient)"))
                                                     : StringTable::localized(QStringLiteral("Copied animated GIF")),
                                                 QString(), QStringLiteral("checkmark.circle.fill"));
                               }
                               // The `end` parameter hides the method of that name, so the method
                               // has to be reached through `self->`.
                               self->end();
                           });
}

// Asks for the place first, the reverse of saveCurrentFrameToDisk, so cancelling the dialog costs
// no rendering. begin() comes only after the dialog, so the early returns need no end(). From
// there a cancel, a render error and a finished write each lead to one end().
void MomentStudioMediaActions::saveClipAsGIF(const std::optional<TimelineClip>& clip, double start, double end,
                                             const QString& exportDestination) {
    if (!clip || m_exporter.isBusy()) return;
    const QString source = localPath(clip->fileURL);
    FilePickerRequest request;
    request.suggestedName = MomentStudioMath::gifFileName(source, start, end);
    request.nameFilters = {StringTable::localized(QStringLiteral("GIF image (*.gif)"))};
    request.defaultSuffix = QStringLiteral("gif");
    request.directory = exportDestination;
    const std::optional<QString> target = picker().chooseSaveLocation(request);
    // The exporter is asked again because another export can have started while the dialog was
    // open.
    if (!target || target->isEmpty() || m_exporter.isBusy()) return;
    const QString path = *target;
    begin();
    QPointer<MomentStudioMediaActions> self(this);
    m_exporter.generateGIF(source, start, end, gifFramesPerSecond, gifMaxWidth, [self, path](const VideoExporter::GifResult& result) {
        if (!self) return;
        if (result.cancelled()) {
            self->info(StringTable::localized(QStringLiteral("GIF export cancelled")), QStringLiteral("xmark.circle"));
            self->end();
            return;
        }
        if (result.errorCode != 0) {
            self->fail(StringTable::formatted(QStringLiteral("Save failed: %@"), {result.message}));
            self->end();
            return;
        }
        // The rendered bytes are written on the pool, and the action stays pending until the write
        // reports, so no end() follows this call.
        self->writeFile(result.data, path, [self, path](const QString& error) {
            if (!self) return;
            if (!error.isEmpty()) {
                self->fail(StringTable::formatted(QStringLiteral("Save failed: %@"), {error}));
            } else {
                const QString name = PathText::lastComponent(path);
                self->confirm(StringTable::formatted(QStringLiteral("Saved GIF to %@"), {name}), name, QStringLiteral("film"));
            }
            self->end();
        });
    });
}
