// The timeline export's state: the chosen audio and video rows become the
// clips of a rough-cut timeline (a matched moment is its clip; a row without
// one gives the first 5 seconds of its file), with the sequence name, the
// file format (FCPXML or CMX 3600 EDL) and the timebase the user picks. It
// writes the sequence file for a drag into the scratch folder and saves it
// where the user chooses, both off the GUI thread and both announced to
// SafeSpecManager so the indexer leaves them alone. Widget-free; the sheet
// (NLEExportSheet) draws it. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "documents/TimelineSequence.h"

#include <QObject>
#include <functional>
#include <optional>
#include <vector>

class FilePicker;
struct FilePickerRequest;

class NLEExportModel : public QObject {
    Q_OBJECT
public:
    enum class NLEFormat { fcpxml, edl };
    static QString rawValue(NLEFormat format);
    static std::optional<NLEFormat> nleFormat(const QString& rawValue);
    static const QList<NLEFormat>& allFormats();
    static QString extension(NLEFormat format);

    static const QList<double>& supportedFrameRates();
    // The timebase's entry in the picker ("23.976 fps", "24 fps").
    static QString frameRateLabel(double rate);

    // The clip of one media row (times as the rows carry them, see above).
    static TimelineClip clip(const ResultRow& row);
    // Runtime: "12.5s" under a minute, else "2m 5s".
    static QString formatDuration(double seconds);
    // A clip time: "01:05.3" (tenths cut, minutes not capped).
    static QString formatTime(double seconds);

    explicit NLEExportModel(std::vector<ResultRow> selectedRows, QObject* parent = nullptr);
    ~NLEExportModel() override;

    const std::vector<ResultRow>& selectedRows() const { return m_rows; }
    const QString& sequenceName() const { return m_sequenceName; }
    void setSequenceName(const QString& name);
    NLEFormat format() const { return m_format; }
    void setFormat(NLEFormat format);
    double frameRate() const { return m_frameRate; }
    void setFrameRate(double rate);

    std::vector<ResultRow> mediaRows() const;
    TimelineSequence sequence() const;
    QString documentText() const;

    // The name of the dragged file: the sequence name with "/" as "-" (a
    // blank name as the document's own "Tallow Timeline"), cut to fit a
    // file name, and the format's extension.
    QString scratchFileName() const;
    // What the save dialog is asked: title, prompt, name, filter.
    FilePickerRequest saveRequest() const;

    // The scratch folder the drag file goes into (tests; default
    // SafeSpecManager's).
    void setScratchFolder(const QString& folder) { m_scratchFolder = folder; }
    // Writes the drag file for the current values off the GUI thread;
    // `dragFilePath()` names it once written and while the values stay.
    void prepareDragFile();
    std::optional<QString> dragFilePath() const;

    // Asks `picker` where to save, writes the document there off the GUI
    // thread and then calls `finished` with whether it was written (the
    // toast is shown by then). Nothing when the dialog is cancelled.
    void save(FilePicker& picker, std::function<void(bool saved)> finished);

Q_SIGNALS:
    void changed();
    void dragFileReady();

private:
    std::vector<ResultRow> m_rows;
    QString m_sequenceName;
    NLEFormat m_format = NLEFormat::fcpxml;
    double m_frameRate = 24;
    QString m_scratchFolder;
    quint64 m_generation = 0;  // the values' version; a drag file of another is stale
    std::optional<QString> m_dragFile;
    quint64 m_dragGeneration = 0;
};
