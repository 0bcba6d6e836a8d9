// The moment studio's key commands while the page is on screen: an
// application-wide event filter that takes Left and Right (a frame), Space
// (play or pause), I and O (in and out at the playhead) only when every
// condition holds (clips staged, no sheet or modal window, the page's own
// window active, no trim field and no text, list, button, slider or combo
// box focused, no modifier but the keypad's); anything else goes on
// unchanged. It also claims the page's own shortcuts (Ctrl+O, Ctrl+Shift+P
// and the ones the export side adds) before the main menu's items of the
// same keys can make them ambiguous. GUI thread.
#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

class MomentStudioState;
class QKeyEvent;
class QWidget;

class MomentStudioKeyMonitor : public QObject {
    Q_OBJECT
public:
    enum class Command { stepForward, stepBackward, playPause, markIn, markOut };

    // What the handler looks at, gathered for one key press.
    struct Context {
        bool hasClips = false;
        bool sheetShown = false;
        bool hasKeyWindow = false;
        bool hasHostWindow = false;
        bool keyWindowIsHost = false;  // and the event belongs to it
        bool modalOrSheet = false;
        bool fieldFocused = false;
        bool focusTakesKeys = false;  // a text, list, button, slider or combo box has focus
        Qt::KeyboardModifiers modifiers;
        int key = 0;
    };
    // The command for a key press, or none to pass it on.
    static std::optional<Command> commandFor(const Context& context);
    // Whether a focused widget keeps its keys (text fields, lists, buttons, sliders, combo boxes).
    static bool takesKeys(const QWidget* focus);

    MomentStudioKeyMonitor(QWidget& page, MomentStudioState& state, QObject* parent = nullptr);
    ~MomentStudioKeyMonitor() override;

    // Installs on the application (removing an earlier install first), or removes.
    void install();
    void remove();
    bool isInstalled() const { return m_installed; }

    // A shortcut of the page served before the menus see it. `yieldsToText`:
    // not while a text field has focus (Ctrl+C copies its text there).
    void claimShortcut(const QKeySequence& keys, std::function<void()> action, bool yieldsToText = false);

    // Runs a command (also what the filter does after its checks).
    void run(Command command);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Claim {
        QKeySequence keys;
        std::function<void()> action;
        bool yieldsToText;
    };
    // Re-installs the filter so that it is asked before filters installed later.
    void bringToFront();
    Context contextFor(QObject* watched, const QKeyEvent& event) const;
    const Claim* claimFor(const QKeyEvent& event) const;

    QPointer<QWidget> m_page;
    MomentStudioState& m_state;
    bool m_installed = false;
    std::vector<Claim> m_claims;
};
