// SystemHistoryPasteboard: the session clipboard with a change counter of its own.
#include "files/HistoryPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

SystemHistoryPasteboard& SystemHistoryPasteboard::general() {
    static SystemHistoryPasteboard* pasteboard = new SystemHistoryPasteboard;
    return *pasteboard;
}

SystemHistoryPasteboard::SystemHistoryPasteboard(QObject* parent) : QObject(parent) {
    // Every change Qt reports, ours and other programs', moves the counter;
    // the history reads the contents only when it moved.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, [this] { ++m_changeCount; });
}

const QMimeData* SystemHistoryPasteboard::contents() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
}

bool SystemHistoryPasteboard::write(std::unique_ptr<QMimeData> data) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || !data) return false;
    clipboard->setMimeData(data.release(), QClipboard::Clipboard);
    return true;
}
