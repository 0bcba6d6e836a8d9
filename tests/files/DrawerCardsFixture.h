// What the drawer card tests share: snapshots made from a few fields, the
// shared privacy shield set for one test and put back after it, the texts a
// card shows, and what the general clipboard and the toast presenter got.
#pragma once

#include "components/ToastManager.h"
#include "extract/FileMetadataSnapshot.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/Pasteboard.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "previews/PreviewsFixture.h"

#include <QLabel>
#include <QObject>
#include <QStringList>

inline FileMetadataSnapshot drawerSnapshot(const QString& path, std::int64_t bytes = 1234)
{
    FileMetadataSnapshot snapshot;
    snapshot.url = path;
    snapshot.fileName = QFileInfo(path).fileName();
    snapshot.fileSize = bytes;
    snapshot.formattedSize = MetadataTexts::formattedSize(bytes);
    snapshot.exactBytesString = MetadataTexts::exactBytes(bytes);
    return snapshot;
}

// The shared shield's switches for one test, put back as they were after it.
class ShieldScope {
public:
    ShieldScope(bool active, bool transient, bool maskPaths = false, bool redact = false)
        : m_active(shield().isActive()), m_transient(shield().transientClipboard()), m_maskPaths(shield().maskPaths()),
          m_redact(shield().redactSensitiveText())
    {
        shield().setIsActive(active);
        shield().setTransientClipboard(transient);
        shield().setMaskPaths(maskPaths);
        shield().setRedactSensitiveText(redact);
    }
    ~ShieldScope()
    {
        shield().setIsActive(m_active);
        shield().setTransientClipboard(m_transient);
        shield().setMaskPaths(m_maskPaths);
        shield().setRedactSensitiveText(m_redact);
    }
    static PrivacyShieldStore& shield() { return PrivacyShieldStore::shared(); }

private:
    bool m_active, m_transient, m_maskPaths, m_redact;
};

// Every message the shared toast presenter announces while it lives.
class Announcements {
public:
    Announcements()
    {
        m_connection = QObject::connect(&ToastManager::shared(), &ToastManager::announced,
                                        [this](const QString& message) { messages << message; });
    }
    ~Announcements() { QObject::disconnect(m_connection); }
    QString last() const { return messages.isEmpty() ? QString() : messages.last(); }
    QStringList messages;

private:
    QMetaObject::Connection m_connection;
};

inline QString clipboardText() { return SystemPasteboard::general().mimeData().text(); }
inline bool clipboardMarked() { return SafeClipboard::containsSensitiveMarkers(SystemPasteboard::general()); }

// The texts of a widget's labels as they read, in the order they were made
// (a label may hold zero-width spaces where a line may break).
inline QStringList labelTexts(const QWidget& widget)
{
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts << QString(label->text()).remove(QChar(0x200B));
    return texts;
}
