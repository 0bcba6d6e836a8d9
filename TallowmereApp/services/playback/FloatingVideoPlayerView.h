// The floating reference panel's content for a pinned video: the video on
// the player surface (floating controls, dragging moves the panel, a double
// click toggles the zoom preset), a top bar with a close button, the title
// with a chip that jumps back to the matched moment and an options menu for
// the panel's size. The bar and its gradient show while the pointer is over
// the view or the video is paused. While the privacy shield blurs
// thumbnails the video is blurred under a "Preview Cloaked" card until
// revealed; switching the shield on pauses it.
//
// While it is on screen it answers keys (by their place on the keyboard) in
// every window of the application:
// Z (no modifier) zooms, Ctrl+= and Ctrl+- step the size, Ctrl+Return
// reveals the file, M mutes, Space plays or pauses, Escape closes, the
// arrows skip 5 s. They act while the panel is the active window, or
// while no text field has the keyboard: a text field in another window
// keeps its keys, so typing Z or a space in the search field types it.
// Z with Shift or Caps Lock is an ordinary letter. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <optional>

class FloatingPlayerModel;
class FloatingReferenceController;
class FloatingReferenceView;
class FloatingVideoCoordinator;
class PlayerView;
class PreviewCloakCard;
class QMenu;
class QToolButton;
class QVariantAnimation;
class ActivitySpinner;

class FloatingVideoPlayerView : public QWidget {
    Q_OBJECT
public:
    FloatingVideoPlayerView(const ResultRow& row, FloatingReferenceController& controller, FloatingReferenceView& root,
                            QWidget* parent = nullptr);
    ~FloatingVideoPlayerView() override;

    FloatingPlayerModel& model() const { return *m_model; }
    FloatingVideoCoordinator& coordinator() const { return *m_coordinator; }
    PlayerView* surface() const { return m_surface; }
    QMenu* actionMenu() const { return m_actionMenu; }
    // The options menu of the top bar, as it would open now.
    QMenu* optionsMenu();
    bool shouldBlur() const;
    bool isChromeVisible() const;
    QString displayTitle() const;
    bool hasMomentChip() const;
    bool isCloakCardShown() const;
    // The cloak card's Reveal: uncovers the video (the blur eases away).
    void reveal();
    // Handles one key as the view's key monitor does; true when consumed.
    // Keys are matched by where they sit on the keyboard (the X keycode when
    // there is one, else the US layout's key), so Z is the key left of X on
    // any layout. `text` is what the key types (a capital without Shift
    // tells Caps Lock, which Qt reports in no modifier).
    bool handleKey(int key, Qt::KeyboardModifiers modifiers, const QString& text = {}, quint32 nativeScanCode = 0);
    // The key position of a key event (the shared key tables' codes, with
    // the keypad's plus 69 and minus 78); none for keys no table names.
    static std::optional<int> keyPosition(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode);
    static constexpr int keypadPlus = 69;
    static constexpr int keypadMinus = 78;
    // Whether a key pressed while `focus` has the keyboard (null: none) is
    // the view's to handle: the panel is active, or no text field has focus.
    bool takesKeysFrom(const QWidget* focus) const;

protected:
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void rebuildActionMenu();
    void layoutChrome();
    void setChromeShown(bool shown);

    ResultRow m_row;
    FloatingReferenceController& m_controller;
    FloatingReferenceView& m_root;
    FloatingPlayerModel* m_model;
    FloatingVideoCoordinator* m_coordinator;
    PlayerView* m_surface;
    ActivitySpinner* m_spinner;
    QWidget* m_chrome;  // gradient and bar drawings
    QToolButton* m_close;
    QToolButton* m_chip;
    QToolButton* m_options;
    PreviewCloakCard* m_card;
    QPointer<QMenu> m_actionMenu;
    QMenu* m_optionsMenu = nullptr;
    QVariantAnimation* m_chromeFade;
    QVariantAnimation* m_revealFade;
    double m_chromeOpacity = 1;
    bool m_hovering = false;
    bool m_monitoring = false;
    bool m_setUp = false;
};
