// The export settings of the moment studio's "Moment Settings" drawer, below
// the trim card: "Framing & Captions" (aspect segments, the crop note, the
// burn-in switch and its caption field; only while a staged clip has video
// and the format is not audio only), "Audio" (levelling) and "Export"
// (format, re-encoding note, assembly, reel name, destination with Change…
// and open). Every control writes the page state at once; the cards redraw
// from the state's change notices and keep nothing of their own. The card
// headers carry the batch scope ("All 3 clips", "Highlight reel"). The
// destination panel is the desktop's folder dialog (a fake in tests); the
// folder opens through the desktop off the GUI thread. GUI thread.
#pragma once

#include <QWidget>

class ElidedLabel;
struct TokenColor;
class FilePicker;
class MomentStudioSectionCard;
class MomentStudioState;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class SegmentedPicker;
class SettingsSwitch;

class MomentStudioInspector : public QWidget {
    Q_OBJECT
public:
    // `picker` null: the desktop's dialogs.
    explicit MomentStudioInspector(MomentStudioState& state, FilePicker* picker = nullptr, QWidget* parent = nullptr);

    // Gives a widget's text the token's colour, now and after every change of appearance.
    static void tint(QWidget* widget, const TokenColor& token);

    // Lets the user pick another destination folder (the open panel).
    void chooseExportDestination();

    // For tests and pictures.
    QWidget* framingCard() const { return m_framingCard; }
    QLabel* cropNote() const { return m_cropNote; }
    QLabel* reencodeNote() const { return m_reencodeNote; }
    QLineEdit* reelNameField() const { return m_reelName; }
    QPlainTextEdit* captionField() const { return m_caption; }
    QComboBox* formatPicker() const { return m_format; }
    SegmentedPicker* aspectPicker() const { return m_aspect; }
    SegmentedPicker* assemblyPicker() const { return m_assembly; }
    QString destinationName() const;
    // The trailing text of the three card headers (empty when none).
    QString scopeText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* card(const QString& title, MomentStudioSectionCard** slot, QWidget* content);
    void refresh();

    MomentStudioState& m_state;
    FilePicker* m_picker;
    QWidget* m_framingCard = nullptr;
    MomentStudioSectionCard* m_cards[3] = {nullptr, nullptr, nullptr};
    SegmentedPicker* m_aspect = nullptr;
    QLabel* m_cropNote = nullptr;
    SettingsSwitch* m_burnIn = nullptr;
    QPlainTextEdit* m_caption = nullptr;
    SettingsSwitch* m_normalize = nullptr;
    QComboBox* m_format = nullptr;
    QLabel* m_reencodeNote = nullptr;
    SegmentedPicker* m_assembly = nullptr;
    QLineEdit* m_reelName = nullptr;
    QHBoxLayout* m_pathRow = nullptr;
    ElidedLabel* m_path = nullptr;
    bool m_refreshing = false;
};
