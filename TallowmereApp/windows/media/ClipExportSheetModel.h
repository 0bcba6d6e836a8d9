// The clip export sheet's state without its widgets: the range proposed
// from a result's moment and corrected once the media's length is known,
// the trim sliders' rules, the format and the destination (a default name
// that follows the range and the format until the user picks a file of his
// own), the export run through an exporter of its own, the preview player
// kept inside the range (transport, the strip's scrubbing, loop and mute),
// and what the sheet shows and offers in each phase. GUI thread.
#pragma once

#include "media/ClipPreviewPlayer.h"
#include "media/ExportTypes.h"
#include "media/VideoExporter.h"

#include <QObject>
#include <QString>
#include <QStringList>

class ClipExportSheetModel : public QObject {
    Q_OBJECT
public:
    // `loc` and `locEnd`: the result's moment in seconds, when it has one.
    // `moviesFolder` empty: the user's Movies folder (else the temporary folder).
    ClipExportSheetModel(QString sourcePath, QString fileName, std::optional<double> loc, std::optional<double> locEnd,
                         QString moviesFolder = {}, QObject* parent = nullptr);

    enum class Phase { editor, exporting, success, failed, cancelled };
    enum class Footer { cancelAndSave, cancelOnly, done };

    const QString& sourcePath() const { return m_source; }
    const QString& fileName() const { return m_fileName; }
    double startTime() const { return m_start; }
    double endTime() const { return m_end; }
    double totalDuration() const { return m_duration; }
    bool isAudioOnly() const { return m_audioOnly; }
    ExportQuality quality() const { return m_quality; }
    const QString& destination() const { return m_destination; }
    bool hasCustomDestination() const { return m_custom; }
    VideoExporter& exporter() { return m_exporter; }
    ClipPreviewPlayer& previewPlayer() { return m_player; }
    const ClipPreviewPlayer& previewPlayer() const { return m_player; }

    // The scale of the timeline and the sliders: the media's length once known, else max(end, 10).
    double effectiveMaxDuration() const;
    double clipLength() const { return std::max(m_end - m_start, 0.0); }
    bool canSave() const { return clipLength() > 0 && !m_exporter.isBusy(); }

    // Opens the preview at the clip's start; once it is ready (or failed)
    // the range is corrected to the media as mediaLoaded() says.
    void load();
    // The preview's media facts have arrived: the range is brought into the
    // media and the default name follows; a sound gets the audio format.
    void mediaLoaded(double totalDuration, bool isAudioOnly);
    // The trim sliders (an edge pushes the other along, 0.1 s apart).
    void setStartFromSlider(double value);
    void setEndFromSlider(double value);
    // The preview's transport: play or pause within the range, the range's
    // ends, looping, mute, and a click or drag on the strip at `fraction` of
    // the scale (pauses and moves only the playhead).
    void togglePlay();
    void goToStart();
    void goToEnd();
    void toggleLoop();
    void toggleMute();
    void scrubStrip(double fraction);
    // The timeline edited the range.
    void setRange(double start, double end);
    // The formats the "Format" menu offers.
    QList<ExportQuality> formatOptions() const;
    // A format change alters only the default destination's extension.
    void setQuality(ExportQuality quality);
    // The save panel confirmed a file: from now on nothing renames it.
    void chooseDestination(const QString& path);
    void updateDestinationName();

    void startExport();
    // "Try Again": back to the editor with a fresh default name.
    void tryAgain();
    // "Back to Clip": back to the editor, the destination as it was.
    void backToClip();
    // The sheet closes (however): a running export stops and the preview is let go.
    void cancelOrClose();

    Phase phase() const;
    Footer footer() const;
    // "Saving clip… 42%" (the share cut down).
    static QString progressText(double progress);
    // "m:ss" under an hour, "h:mm:ss" from an hour on, whole seconds cut down.
    static QString clock(double seconds);
    // The name filters of the save panel for a format.
    static QStringList nameFilters(ExportQuality quality);
    static QString extensionAfterFormatChange(ExportQuality quality);

Q_SIGNALS:
    void changed();

private:
    void playerLoaded();

    QString m_source;
    QString m_fileName;
    double m_start = 0;
    double m_end = 0;
    double m_duration = 0;
    bool m_audioOnly = false;
    ExportQuality m_quality = ExportQuality::highQuality;
    QString m_destination;
    bool m_custom = false;
    VideoExporter m_exporter;
    ClipPreviewPlayer m_player;
};
