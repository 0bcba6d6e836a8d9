// The filter popover of the browsing window's header: a 324-wide panel
// below the filter button with the location, file type, date, size, source
// and colour rows, a Reset button while filters are in force, the footer's
// status text and the "Save as Smart Collection…" button. Every control
// reads and writes the window model and redraws when it changes; closing
// the panel clears the window's `showingFilterPopover`. GUI thread.
#pragma once

#include <QFrame>
#include <QPointer>

class ColorSwatchStrip;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;
struct StudioWindowContext;

class StudioFilterPopover : public QFrame {
    Q_OBJECT
public:
    static constexpr int panelWidth = 324;

    StudioFilterPopover(StudioWindowContext& context, QWidget* parent = nullptr);

    // Shows the panel below `anchor` (global coordinates), centred on it
    // and kept on its screen.
    void popup(const QRect& anchor);
    // Reads the model again.
    void refresh();

    // The parts, for the header's tests and screenshots.
    QPushButton* resetButton() const { return m_reset; }
    QPushButton* saveButton() const { return m_save; }
    QLabel* footerLabel() const { return m_footer; }
    // "Location", "File Type", "Date", "Size", "Source", "Color".
    QLabel* rowLabel(const QString& label) const;
    QComboBox* locationPicker() const { return m_location; }
    QComboBox* fileTypePicker() const { return m_fileType; }
    QComboBox* datePicker() const { return m_date; }
    QComboBox* sizePicker() const { return m_size; }
    QComboBox* sourcePicker() const { return m_source; }
    ColorSwatchStrip* colourStrip() const { return m_colours; }
    QToolButton* clearColourButton() const { return m_clearColour; }
    bool showsColourRow() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    QLabel* addRow(const QString& label, QWidget* control);
    void styleRowLabel(QLabel* label, bool active);
    void fillPickers();
    // With -debugStudioLog: the date picker's place and the footer, to app.log.
    void logState();

    QString m_loggedState;
    StudioWindowContext& m_context;
    QGridLayout* m_grid = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_save = nullptr;
    QLabel* m_footer = nullptr;
    QComboBox* m_location = nullptr;
    QComboBox* m_fileType = nullptr;
    QComboBox* m_date = nullptr;
    QComboBox* m_size = nullptr;
    QComboBox* m_source = nullptr;
    QWidget* m_colourRow = nullptr;
    ColorSwatchStrip* m_colours = nullptr;
    QToolButton* m_clearColour = nullptr;
    QList<QLabel*> m_labels;
    bool m_filling = false;
};
