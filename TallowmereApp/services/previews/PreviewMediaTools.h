// The media and picture tools of the preview's "More Actions" menu, each on
// the one row it was chosen for: copy a still frame of a video at the
// playhead, copy the matched moment as an animated GIF, copy a picture's
// subject, its rendered pixels or a PNG rendition, and make it the desktop
// picture. Every decoding, encoding and desktop call runs off the GUI
// thread; the clipboard write and the toast happen back on it. Each outcome
// is one toast (the pixel copy of a picture that cannot be rendered ends
// silently), and "(transient)" is said only when the clipboard write did
// carry the privacy markers.
//
// The menu makes one instance per chosen entry, parented to the
// application, and the instance deletes itself when its work has reported
// (`finished`), so a result applies to the row of the click even after the
// preview moved on. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "previews/ResultPictureActions.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <functional>
#include <optional>
#include <utility>

class Pasteboard;
class PreviewPlayback;
class PrivacyShieldStore;
class ToastManager;

class PreviewMediaTools : public QObject {
    Q_OBJECT
public:
    // Each null member means the application's own.
    struct Services {
        ToastManager* toasts = nullptr;
        PrivacyShieldStore* shield = nullptr;
        Pasteboard* pasteboard = nullptr;  // null: the general pasteboard
        PreviewPlayback* playback = nullptr;
        // The exact frame of a video at a time, full size (off the GUI thread;
        // a null image with the reason when there is none).
        std::function<std::pair<QImage, QString>(const QString& path, double seconds)> grabFrame;
        // A GIF of a stretch of a video (off the GUI thread); throws with the
        // reason. Null: a fresh VideoExporter makes it (generateGIF).
        std::function<QByteArray(const QString& path, double start, double end, int fps, int maxWidth)> makeGIF;
        // The rendered picture of a row at a side and scale; answers once on
        // the GUI thread (a null image when there is none). Null: Previews.
        std::function<void(const ResultRow& row, double side, double scale, QObject* context,
                           std::function<void(const QImage&)> done)>
            loadPicture;
        // The cut-out, PNG and desktop services of the result menus' tools.
        ResultPictureActions::Services pictures;
    };
    // What a menu made now uses (tests put fakes here).
    static Services& defaultServices();

    explicit PreviewMediaTools(Services services, QObject* parent = nullptr);

    // A tool on its own instance, parented to the application and gone once it reported.
    static PreviewMediaTools* start(const Services& services = defaultServices());

    static constexpr int gifFramesPerSecond = 12;
    static constexpr int gifMaxWidth = 480;
    static constexpr double gifDefaultLength = 3;
    // The stretch a GIF covers: the matched moment's start (0 without one)
    // to its end, or three seconds on without an end.
    static std::pair<double, double> gifRange(const ResultRow& row);
    // The time a still frame is taken at: the inline player's when it holds
    // `row`, else the row's moment, else 0.
    static double stillFrameTime(const ResultRow& row, const PreviewPlayback& playback);

    void copyStillFrame(const ResultRow& row);
    void copyAnimatedGIF(const ResultRow& row);
    void copySubjectCutout(const ResultRow& row);
    void copyImagePixels(const ResultRow& row);
    void copyUniversalPNG(const ResultRow& row);
    void setDesktopPicture(const ResultRow& row);

Q_SIGNALS:
    // The tool's work ended, with its toast or with nothing to say.
    void finished();

private:
    ToastManager& toasts() const;
    PrivacyShieldStore& shield() const;
    PreviewPlayback& playback() const;
    // Whether a copy made now carries the privacy markers.
    bool copiesAreMarked() const;
    ResultPictureActions* pictureActions();

    Services m_services;
    ResultPictureActions* m_pictures = nullptr;
};
