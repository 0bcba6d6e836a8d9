// The action menu of the floating video's surface: jump to the matched
// moment (when the row has one above 0), the four size presets with the
// current one ticked, toggle zoom, copy the still frame at the playhead,
// reveal the file in the file manager and
// open it in its default application. One per video view; the view fills
// in its row, model and close action and rebuilds the menu after a preset
// is chosen elsewhere, so the tick stays current. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class FloatingPlayerModel;
class FloatingReferenceController;
class QMenu;

class FloatingVideoCoordinator : public QObject {
    Q_OBJECT
public:
    explicit FloatingVideoCoordinator(FloatingReferenceController& controller, QObject* parent = nullptr);

    std::optional<ResultRow> row;
    QPointer<FloatingPlayerModel> model;
    std::function<void()> onClose;
    // The frame the video surface shows now (null before the first).
    std::function<QImage()> currentFrame;

    // A new menu (owned by the caller's parent, or by the caller).
    QMenu* buildActionMenu(QWidget* parent = nullptr);
    // "Jump to Match (1:23)".
    static QString jumpTitle(double moment);

    void jumpToMatch();
    void selectPreset(const QString& rawValue);
    void toggleZoom();
    // Copies the frame at the playhead (the model's time, else the row's
    // moment, else 0) through the safe clipboard and says so in a toast.
    void copyStillFrame();
    void revealInFinder();
    void openInDefaultApp();

private:
    FloatingReferenceController& m_controller;
};
