// The clipboard as the clipboard history reads and writes it: the current
// contents as MIME data, a change counter that moves on every change (the
// history polls it once a second and reads the contents only after it moved)
// and a whole-contents write. SystemHistoryPasteboard is the session's
// clipboard (QClipboard; needs a QGuiApplication): Qt tells of a change by a
// signal, so the counter is this program's own, counted from those signals.
// Tests use an in-memory pasteboard. Main thread only.
#pragma once

#include <QObject>
#include <memory>

class QMimeData;

class HistoryPasteboard {
public:
    virtual ~HistoryPasteboard() = default;
    virtual int changeCount() const = 0;
    // What the clipboard holds now; null when it holds nothing.
    virtual const QMimeData* contents() const = 0;
    // Replaces the contents; false when the clipboard refused them.
    virtual bool write(std::unique_ptr<QMimeData> data) = 0;
};

class SystemHistoryPasteboard : public QObject, public HistoryPasteboard {
    Q_OBJECT
public:
    // The one instance over the application's clipboard.
    static SystemHistoryPasteboard& general();
    explicit SystemHistoryPasteboard(QObject* parent = nullptr);

    int changeCount() const override { return m_changeCount; }
    const QMimeData* contents() const override;
    bool write(std::unique_ptr<QMimeData> data) override;

private:
    int m_changeCount = 0;
};
