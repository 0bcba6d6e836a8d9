// The hot-key picker of the settings' shortcuts page: six presets and a
// recorder for a custom combination. It registers nothing itself: the
// combination in force comes in, and every change goes out through `apply`
// (no text: adopted; a text: the reason for refusal, shown as given) and
// `listening` (recording started or ended). An adopted choice lights the
// "Active:" badge for 0.9 s and is announced. GUI thread.
#pragma once

#include "hotkeys/SearchShortcutPreset.h"

#include <QWidget>
#include <functional>
#include <optional>

class KeyCatcher;
class QGridLayout;
class QKeyEvent;
class QTimer;
class QVBoxLayout;

class SearchShortcutPicker : public QWidget {
    Q_OBJECT
public:
    using Apply = std::function<std::optional<QString>(const ShortcutCombo&)>;
    using Listening = std::function<void(bool)>;

    SearchShortcutPicker(std::optional<ShortcutCombo> currentCombo, ShortcutParser parser, Apply apply, Listening listening,
                         bool compact, QWidget* parent = nullptr);
    ~SearchShortcutPicker() override;

    // The host passes the combination in force whenever it changes.
    void setCurrentCombo(std::optional<ShortcutCombo> combo);

    // The user's moves, as the controls run them.
    void clickPreset(int index);
    void toggleRecording();
    void handleCustomKey(int key, Qt::KeyboardModifiers modifiers);
    void stopRecording();  // the key catcher lost focus

    bool isRecording() const { return m_recordingCustom; }
    std::optional<QString> problem() const { return m_problem; }
    bool isHighlightActive() const { return m_highlightActive; }
    bool isUsingCustom() const;
    std::optional<int> activePreset() const;
    const std::vector<SearchShortcutPreset>& presets() const { return m_presets; }
    // The record button's words as shown ("Record Custom…", "Custom", ...).
    QString recordButtonText() const;

    static constexpr int highlightMilliseconds = 900;

Q_SIGNALS:
    void announced(const QString& message);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void flashActiveConfirmation(const ShortcutCombo& combo);
    void setProblem(std::optional<QString> problem);
    void rebuild();

    std::optional<ShortcutCombo> m_currentCombo;
    ShortcutParser m_parser;
    Apply m_apply;
    Listening m_listening;
    bool m_compact;
    std::vector<SearchShortcutPreset> m_presets;
    bool m_recordingCustom = false;
    std::optional<QString> m_problem;
    std::optional<QString> m_hoveredPresetId;
    bool m_highlightActive = false;
    QTimer* m_highlightTask;
    QVBoxLayout* m_column;
    KeyCatcher* m_catcher;
    QWidget* m_body = nullptr;
};
