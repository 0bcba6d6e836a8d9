// What the floating screenshot card does: copy the picture, stage or
// unstage it, keep it permanently (exempt from the automatic clean-up), copy
// its recognised text, share, reveal, pin it beside other windows, search
// the library by it, move it to the Trash, and dismiss the card with a swipe
// or its close button. It also holds the card's own view state (the copy
// confirmation, the swipe offset, a dismissal under way) and the wording of
// the buttons and the context menu. The card view draws from it and calls
// into it; tests drive it with fakes. GUI thread; the file changes (marks,
// the Trash) run on the thread pool.
#pragma once

#include "prefs/clipboard/Pasteboard.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QWidget;
class ScreenshotFloatingThumbnailController;
class ScreenshotFloatingThumbnailState;

class ScreenshotCardActions : public QObject {
    Q_OBJECT
public:
    struct Services {
        std::function<bool(const QList<PasteboardObject>&, bool isPrivacyShieldActive)> copyObjects;
        std::function<void(const QString&, bool isPrivacyShieldActive)> copyText;
        std::function<bool()> isPrivacyShieldActive;
        std::function<bool()> redactsText;        // the shield's text option
        std::function<bool()> blursPictures;      // the shield's picture option
        std::function<bool()> strictCloaking;
        std::function<QString(const QString&)> mask;
        std::function<bool(const QString&)> isStaged;
        std::function<void(const QString&)> stage;
        std::function<void(const QString&)> unstage;
        std::function<bool(const QString&)> markPermanent;    // thread pool
        std::function<bool(const QString&)> unmarkPermanent;  // thread pool
        std::function<bool(const QString&)> isPermanent;      // thread pool
        std::function<void(const QString&)> trash;            // thread pool; throws with a message
        std::function<void(const QString& message, const QString& icon)> toast;
        std::function<void(const QString&)> open;
        std::function<void(const QString&)> reveal;
        std::function<void(const QString&)> pin;
        // False when no browsing window can take the search.
        std::function<bool(const QImage&, const QString& path)> searchByPicture;
        // Offers the share choices for the file under `anchor`.
        std::function<void(const QString&, QWidget* anchor)> share;
        bool reduceMotion = false;
        int copyFollowUpMilliseconds = 1000;

        static Services standard();
    };

    struct MenuEntry {
        QString title;
        QString icon;
        bool separator = false;
        bool destructive = false;
        std::function<void()> run;
    };

    ScreenshotCardActions(Services services, ScreenshotFloatingThumbnailController& controller,
                          ScreenshotFloatingThumbnailState& state, QObject* parent = nullptr);

    // The card's own state.
    bool hasCopied() const { return m_hasCopied; }
    double dragOffset() const { return m_dragOffset; }
    bool isDismissing() const { return m_isDismissing; }
    // The card's horizontal shift and opacity for the swipe offset.
    double cardShift() const;
    double cardOpacity() const;
    // The picture's blur radius (0 or 10) with the pointer on it or not.
    double blurRadius(bool pointerOnPicture) const;

    bool isStaged() const;
    // 5 buttons, or 6 with recognised text.
    QStringList buttonHelps() const;
    QString ocrButtonHelp(const QString& text) const;
    // Built afresh for each opening of the menu.
    QList<MenuEntry> contextMenu();

    void openInDefaultApp();
    void copyToClipboard();
    void toggleStage();
    void togglePermanent();
    void copyOCRText(const QString& text);
    void shareScreenshot(QWidget* anchor);
    void searchWithPicture();
    void deleteScreenshot();
    void reveal();
    void pin();
    void dismissWithSwipe();
    // The swipe on the action row: `translation` and `predicted` in points.
    void swipeChanged(double translation);
    void swipeEnded(double translation, double predicted);

Q_SIGNALS:
    void changed();

private:
    void imageURLChanged();
    void setDragOffset(double value);

    Services m_services;
    ScreenshotFloatingThumbnailController& m_controller;
    ScreenshotFloatingThumbnailState& m_state;
    bool m_hasCopied = false;
    double m_dragOffset = 0;
    bool m_isDismissing = false;
    bool m_permanentBusy = false;
};
