// The small row of capsule buttons in the top-right corner of the preview
// picture, shown while the pointer is over it: "Copy Text" when the result
// carries recognised text, and for pictures and screenshots the canvas
// button that steps through the backdrops of transparent pictures. The
// backdrop itself is the picture's state; this row only shows it and asks
// for the next one. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "previews/PreviewCanvasMode.h"

#include <QWidget>

class TactileButton;

class PreviewCornerControls : public QWidget {
    Q_OBJECT
public:
    PreviewCornerControls(const ResultRow& row, bool isPrivacyShieldActive, PreviewCanvasMode mode, QWidget* parent = nullptr);

    // The text "Copy Text" puts on the clipboard: the excerpt without its
    // "«" and "»" marks, masked when the shield is on and masks sensitive
    // text; empty without an excerpt.
    static QString copiedText(const ResultRow& row, bool isPrivacyShieldActive);
    // Copies it through the safe clipboard and confirms with a toast.
    static void copyRecognizedText(const ResultRow& row, bool isPrivacyShieldActive);
    // "Canvas: Checkerboard · Click to toggle transparency backdrop".
    static QString canvasHelp(PreviewCanvasMode mode);

    void setCanvasMode(PreviewCanvasMode mode);
    // Null when the row has none.
    TactileButton* copyButton() const { return m_copy; }
    TactileButton* canvasButton() const { return m_canvas; }
    bool isEmpty() const { return !m_copy && !m_canvas; }

Q_SIGNALS:
    void canvasCycleRequested();

private:
    ResultRow m_row;
    bool m_shield;
    PreviewCanvasMode m_mode;
    TactileButton* m_copy = nullptr;
    TactileButton* m_canvas = nullptr;
};
