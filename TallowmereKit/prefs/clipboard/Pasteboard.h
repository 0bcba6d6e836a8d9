// The pasteboard as the safe clipboard speaks to it: typed data items (a type
// is a MIME type or a marker type name) that are cleared, declared, added and
// set one by one, plus objects written whole. MimePasteboard keeps the items
// in a QMimeData; SystemPasteboard is the graphical session's clipboard and
// republishes that data after every change. The clipboard belongs to the main
// thread, as does every pasteboard here.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <variant>

// What may be written as an object: a text, a file URL or a picture.
using PasteboardObject = std::variant<QString, QUrl, QImage>;

class Pasteboard {
public:
    // The plain-text and PNG types.
    static inline const QString stringType = QStringLiteral("text/plain");
    static inline const QString pngType = QStringLiteral("image/png");
    // File URLs also go out in the form the desktop's file managers paste ("copy\n<url>…").
    static inline const QString gnomeCopiedFilesType = QStringLiteral("x-special/gnome-copied-files");

    virtual ~Pasteboard() = default;
    virtual void clearContents() = 0;
    // Replaces the declared types by `types`, each without data yet.
    virtual void declareTypes(const QStringList& types) = 0;
    // Adds types to those declared.
    virtual void addTypes(const QStringList& types) = 0;
    // False when `type` was not declared.
    virtual bool setData(const QByteArray& data, const QString& type) = 0;
    // Writes the objects in their own types; false when one could not be written.
    virtual bool writeObjects(const QList<PasteboardObject>& objects) = 0;
    // The types currently declared, in order.
    virtual QStringList types() const = 0;
};

// A pasteboard held in memory as MIME data. Besides the concealed marker it
// also writes "x-kde-passwordManagerHint: secret", the form Linux clipboard
// managers honour, and reports that form as the concealed marker.
class MimePasteboard : public Pasteboard {
public:
    static inline const QString kdePasswordHintType = QStringLiteral("x-kde-passwordManagerHint");
    static inline const QString concealedMarkerType = QStringLiteral("org.nspasteboard.ConcealedType");

    void clearContents() override;
    void declareTypes(const QStringList& types) override;
    void addTypes(const QStringList& types) override;
    bool setData(const QByteArray& data, const QString& type) override;
    bool writeObjects(const QList<PasteboardObject>& objects) override;
    QStringList types() const override;

    const QMimeData& mimeData() const { return m_data; }
    // Replaces the contents by what another program put on the clipboard.
    void adopt(const QMimeData& data);
    // A fresh copy of the contents.
    std::unique_ptr<QMimeData> copy() const;

protected:
    // Called after every change; the system pasteboard publishes there.
    virtual void changed() {}

private:
    QMimeData m_data;
};

// The session's clipboard (QGuiApplication::clipboard()); needs a
// QGuiApplication. types() reads what the clipboard holds now, also when
// another program put it there.
class SystemPasteboard : public MimePasteboard {
public:
    // The one general pasteboard of the process.
    static SystemPasteboard& general();
    QStringList types() const override;

protected:
    void changed() override;
};
