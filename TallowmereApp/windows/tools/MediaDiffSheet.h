// The visual compare sheet: a header with the title, the mode picker
// ("Slider", "Side by Side", "Blink", "Differences"), the keep button (from
// the duplicate cleaner) and the close button; the view of the chosen mode;
// and a bar along the bottom with each file's name, size, dimensions and
// folder. It draws a MediaDiffModel and starts its load when shown; Escape
// closes it. At least 740 × 500, first shown at 880 × 640. GUI thread.
#pragma once

#include "duplicates/MediaDiffModel.h"

#include <QDialog>
#include <functional>

class QAbstractButton;
class QGraphicsOpacityEffect;
class QStackedWidget;
class SegmentedPicker;
class ElidedLabel;

class MediaDiffSheet : public QDialog {
    Q_OBJECT
public:
    // `onKeepOther`, when given, keeps the second file instead of the first.
    MediaDiffSheet(const DuplicateItem& itemA, const DuplicateItem& itemB, const QString& labelA,
                   const QString& labelB, std::function<void()> onKeepOther, QWidget* parent = nullptr);
    // Over a model made by the caller (tests, pictures), which the sheet adopts.
    MediaDiffSheet(MediaDiffModel* model, std::function<void()> onKeepOther, QWidget* parent = nullptr);
    ~MediaDiffSheet() override;

    MediaDiffModel& model() const { return *m_model; }
    // What is on screen (tests, pictures).
    QAbstractButton* keepButton() const { return m_keep; }
    QAbstractButton* autoBlinkButton() const { return m_autoBlink; }
    QAbstractButton* tryAgainButton() const;
    QWidget* currentModeView() const;
    // The slider's picture rectangle in its view's coordinates.
    QRectF sliderPictureRect() const;
    QString titleText(bool sideB) const;
    QString detailsText(bool sideB) const;
    // The message of the error card of the shown mode; empty when none shows.
    QString shownErrorMessage() const;
    // The caption of the loading state of the shown mode; empty when none shows.
    QString shownLoadingText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void build(std::function<void()> onKeepOther);
    void refresh();
    void showMode(bool animated);

    MediaDiffModel* m_model;
    SegmentedPicker* m_picker = nullptr;
    QAbstractButton* m_keep = nullptr;
    QAbstractButton* m_autoBlink = nullptr;
    QStackedWidget* m_modes = nullptr;
    QGraphicsOpacityEffect* m_fade = nullptr;
    QList<QWidget*> m_modePages;
    ElidedLabel* m_titleA = nullptr;
    ElidedLabel* m_titleB = nullptr;
    ElidedLabel* m_detailsA = nullptr;
    ElidedLabel* m_detailsB = nullptr;
    bool m_loadedOnce = false;
};

// Opens the compare sheet on two files, window-modal over `parent`'s window,
// and deletes it when it closes; the sheet is returned while it is open.
MediaDiffSheet* openMediaDiff(QWidget* parent, const DuplicateItem& a, const DuplicateItem& b, const QString& labelA,
                   const QString& labelB, std::function<void()> onKeepOther = {});
// The compare item of a result row (its path, size and date; no dimensions).
struct ResultRow;
DuplicateItem compareItem(const ResultRow& row, std::int64_t id);
