// Copies of text selected in the preview column (the pane's title, the
// passage, the why-matched excerpt) go through the safe clipboard like every
// other copy: Ctrl+C and the context menu's Copy on a selectable label or
// text view are taken over here instead of reaching the clipboard directly.
// The copy is confirmed by a toast worded from what the clipboard actually
// got: " (transient)" only when the privacy markers were added. GUI thread.
#pragma once

#include <QObject>

class Pasteboard;
class QWidget;

class SelectionCopy : public QObject {
    Q_OBJECT
public:
    // A widget showing a shortened text names the whole text in this
    // property; selecting all of the shown text then copies the whole.
    static constexpr const char* fullTextProperty = "selectionCopyFullText";

    // Takes over the copy of `text` (a QLabel or a QTextEdit), which it
    // outlives by being its child. `isPrivacyShieldActive` as the host gave it.
    static void install(QWidget* text, bool isPrivacyShieldActive);
    // The selection of a QLabel or QTextEdit as plain text: paragraph breaks
    // become line feeds and the invisible left-to-right marks are dropped;
    // the whole text of fullTextProperty when all is selected.
    static QString selection(const QWidget* text);
    // Copies `text` through the safe clipboard and shows the toast; false
    // (and nothing copied) for an empty text. `pasteboard` null: the
    // general pasteboard.
    static bool copy(const QString& text, bool isPrivacyShieldActive, Pasteboard* pasteboard = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SelectionCopy(QWidget* text, bool isPrivacyShieldActive);
    void showMenu(const QPoint& global);

    QWidget* m_text;
    bool m_shield;
};
