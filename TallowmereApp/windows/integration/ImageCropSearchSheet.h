// The crop-and-search sheet: shows a picture (a picture file, a video frame
// or a PDF page of one result), lets the user drag one rectangle over it and
// hands the cut-out, as a picture in memory, to the presenter's callback
// after the sheet has closed. It runs no search and writes no file.
//
// Opened from the preview's "Crop & Search…" action (through the sheet
// registry) and by the browsing window. The picture loads on a pool thread
// (CropImageLoader); a newer load, or the sheet closing, leaves an older
// load's result unused. GUI thread.
#pragma once

#include "integration/CropImageLoader.h"
#include "integration/CropSelection.h"

#include <QDialog>
#include <QImage>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class CropPictureArea;
class QGraphicsOpacityEffect;
class QLabel;
class QStackedLayout;
class SmoothActionButton;
class StudioSheetScaffold;
class QPushButton;

class ImageCropSearchSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize sheetSize{720, 540};
    enum class State { loading, failed, shown };

    ImageCropSearchSheet(std::optional<QString> imagePath, std::optional<ResultRow> row, std::optional<QImage> fallbackImage,
                         std::function<void(const QImage&)> onSearchCrop, QWidget* parent = nullptr,
                         CropImageLoader::Sources sources = CropImageLoader::applicationSources());
    ~ImageCropSearchSheet() override;

    // The subtitle: the row's name, else the file's name, else a prompt.
    static QString subtitle(const std::optional<QString>& imagePath, const std::optional<ResultRow>& row);

    // Starts a new load (the first when the sheet is shown; "Try Again").
    void loadImage();
    // Cuts the selection out and hands it on; does nothing (the sheet stays
    // open) when there is no picture or the selection is too small.
    void executeCropSearch();

    State state() const;
    const std::optional<QString>& errorMessage() const { return m_error; }
    const QImage& bitmap() const { return m_bitmap; }
    const QSizeF& pointSize() const { return m_pointSize; }
    CropSelection& selection() { return m_selection; }
    CropPictureArea* pictureArea() const { return m_area; }
    QPushButton* clearButton() const { return m_clear; }
    SmoothActionButton* findButton() const { return m_find; }
    SmoothActionButton* cancelButton() const { return m_cancel; }
    // The selection changed outside a drag (tests, "Clear Selection").
    void selectionUpdated();

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void build();
    void cancelLoad();
    void apply(const CropImageLoader::Picture& picture);
    void fail();
    void refresh();
    void logPlaces();

    std::optional<QString> m_imagePath;
    std::optional<ResultRow> m_row;
    std::optional<QImage> m_fallback;
    std::function<void(const QImage&)> m_onSearchCrop;
    CropImageLoader::Sources m_sources;

    QImage m_bitmap;
    QSizeF m_pointSize;
    std::optional<QString> m_error;
    CropSelection m_selection;
    bool m_started = false;
    quint64 m_loadRun = 0;
    std::shared_ptr<std::atomic_bool> m_loadCancelled;

    StudioSheetScaffold* m_scaffold = nullptr;
    QStackedLayout* m_pages = nullptr;
    CropPictureArea* m_area = nullptr;
    QWidget* m_errorPage = nullptr;
    QLabel* m_errorText = nullptr;
    QWidget* m_loadingPage = nullptr;
    QPushButton* m_clear = nullptr;
    SmoothActionButton* m_cancel = nullptr;
    SmoothActionButton* m_find = nullptr;
    QGraphicsOpacityEffect* m_findFade = nullptr;
};
