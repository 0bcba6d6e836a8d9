// The recognised-text overlay laid over a previewed picture (screenshots,
// pictures and PDF pages in the preview pane): an "OCR" switch in the top-left
// corner once text is found, a box over every recognised line while the
// switch is on (hover highlights, a click copies the line, the context menu
// copies or searches for it), and a bar of actionable pills along the bottom
// edge whatever the switch says.
//
// The widget fills the frame the picture is fitted into and draws its
// OCRHighlightModel; it takes the pointer only where it draws something (the
// switch, the pill bar and, while on, the boxes), so drags and double clicks
// elsewhere reach the picture below. GUI thread.
#pragma once

#include "previews/OCRHighlightModel.h"

#include <QWidget>
#include <functional>

class QHBoxLayout;
class QScrollArea;
class TactileButton;

class OCRHighlightOverlay : public QWidget {
    Q_OBJECT
public:
    OCRHighlightOverlay(OCRHighlightModel::Services services, std::function<void(const QString&)> onSearchText,
                        QWidget* parent = nullptr);

    // The host's inputs; a new file, page or picture object recognises again.
    void setSource(const QString& imagePath, const QImage& image, int pageIndex);
    // Points left free under the pill bar (the host's own bottom controls).
    void setBottomClearance(double points);

    OCRHighlightModel& model() { return *m_model; }
    TactileButton* switchButton() const { return m_switch; }
    QScrollArea* pillBar() const { return m_pillBar; }
    QList<TactileButton*> pillButtons() const { return m_pillButtons; }

    // The context menu's items for a line: `Copy "text"` and `Search for "text"`.
    static QString copyItemTitle(const QString& text);
    static QString searchItemTitle(const QString& text);
    static QString boxToolTip(const QString& text);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    bool event(QEvent*) override;

private:
    void rebuildPills();
    void restyleSwitch();
    void arrange();

    OCRHighlightModel* m_model;
    std::function<void(const QString&)> m_onSearchText;
    double m_bottomClearance = 8;
    TactileButton* m_switch = nullptr;
    QScrollArea* m_pillBar = nullptr;
    QWidget* m_pillRow = nullptr;
    QHBoxLayout* m_pillLayout = nullptr;
    QList<TactileButton*> m_pillButtons;
};
