// The safe copy of selected preview text.
#include "previews/SelectionCopy.h"

#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "prefs/clipboard/SafeClipboard.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTextDocumentFragment>
#include <QTextEdit>

SelectionCopy::SelectionCopy(QWidget* text, bool isPrivacyShieldActive)
    : QObject(text), m_text(text), m_shield(isPrivacyShieldActive) {
    setObjectName(QStringLiteral("selectionCopy"));
}

void SelectionCopy::install(QWidget* text, bool isPrivacyShieldActive) {
    if (!text) return;
    auto* copy = new SelectionCopy(text, isPrivacyShieldActive);
    text->installEventFilter(copy);
    // A text view takes its mouse and menu events on its viewport.
    if (auto* edit = qobject_cast<QTextEdit*>(text)) edit->viewport()->installEventFilter(copy);
}

QString SelectionCopy::selection(const QWidget* text) {
    QString selected;
    bool all = false;
    if (const auto* label = qobject_cast<const QLabel*>(text)) {
        selected = label->selectedText();
        all = label->hasSelectedText() && label->selectionStart() == 0 && selected.size() == label->text().size();
    } else if (const auto* edit = qobject_cast<const QTextEdit*>(text)) {
        const QTextCursor cursor = edit->textCursor();
        selected = cursor.selection().toPlainText();
        all = cursor.hasSelection() && cursor.selectionStart() == 0
              && cursor.selectionEnd() == edit->document()->characterCount() - 1;
    }
    if (const QVariant full = text ? text->property(fullTextProperty) : QVariant(); all && full.isValid())
        return full.toString();
    selected.replace(QChar(QChar::ParagraphSeparator), u'\n').replace(QChar(QChar::LineSeparator), u'\n');
    selected.replace(QChar(QChar::Nbsp), u' ');
    selected.remove(QChar(0x200E));
    return selected;
}

bool SelectionCopy::copy(const QString& text, bool isPrivacyShieldActive, Pasteboard* pasteboard) {
    if (text.isEmpty()) return false;
    Pasteboard& board = pasteboard ? *pasteboard : SystemPasteboard::general();
    SafeClipboard::copy(text, isPrivacyShieldActive, &board);
    // Worded from what the clipboard holds, not from the shield's flag.
    const bool marked = SafeClipboard::containsSensitiveMarkers(board);
    ToastManager::shared().show(StringTable::localized(marked ? QStringLiteral("Copied Text (transient)")
                                                              : QStringLiteral("Copied Text")),
                                QStringLiteral("checkmark.circle.fill"));
    return true;
}

void SelectionCopy::showMenu(const QPoint& global) {
    QMenu menu;
    menu.setObjectName(QStringLiteral("selectionCopyMenu"));
    const QString selected = selection(m_text);
    QAction* copyAction = menu.addAction(StringTable::localized(QStringLiteral("Copy")),
                                         [this, selected] { copy(selected, m_shield); });
    copyAction->setEnabled(!selected.isEmpty());
    menu.addAction(StringTable::localized(QStringLiteral("Select All")), [this] {
        if (auto* label = qobject_cast<QLabel*>(m_text)) label->setSelection(0, int(label->text().size()));
        else if (auto* edit = qobject_cast<QTextEdit*>(m_text)) edit->selectAll();
    });
    menu.exec(global);
}

bool SelectionCopy::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched != m_text || !key->matches(QKeySequence::Copy)) break;
        const QString selected = selection(m_text);
        // Without a selection a window's own Copy keeps the keys.
        if (selected.isEmpty()) break;
        key->accept();
        if (event->type() == QEvent::KeyPress) copy(selected, m_shield);
        return true;
    }
    case QEvent::ContextMenu:
        showMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
