// Pasteboard, MimePasteboard, SystemPasteboard: see Pasteboard.h.
#include "Pasteboard.h"

#include <QClipboard>
#include <algorithm>
#include <QGuiApplication>

namespace {

const QByteArray secretHint = QByteArrayLiteral("secret");

// The types of MIME data as the safe clipboard names them: the KDE password
// hint stands for the concealed marker and is not listed itself.
QStringList typesOf(const QMimeData* data) {
    // The clipboard may hand over no MIME data at all, which counts as no types.
    if (!data) return {};
    QStringList types;
    bool concealed = false;
    for (const QString& format : data->formats()) {
        if (format == MimePasteboard::kdePasswordHintType) {
            // Only the value "secret" conceals; the hint with another value is dropped from the
            // list without marking anything. The hint "secret" next to text/plain gives text/plain
            // followed by the concealed marker.
            concealed = concealed || data->data(format) == secretHint;
            continue;
        }
        if (format == MimePasteboard::concealedMarkerType) concealed = true;
        types.append(format);
    }
    // Appended after the loop, and only if absent, so contents holding both the marker and the
    // hint list the marker once.
    if (concealed && !types.contains(MimePasteboard::concealedMarkerType))
        types.append(MimePasteboard::concealedMarkerType);
    return types;
}

} // namespace

void MimePasteboard::clearContents() {
    m_data.clear();
    changed();
}

// The clear is not announced by itself: addTypes calls changed() once, after the new types are in,
// so no emptied state is published in between.
void MimePasteboard::declareTypes(const QStringList& types) {
    m_data.clear();
    addTypes(types);
}

// A type already present keeps its data; a new one gets an empty value, which is what lets setData
// accept it later.
void MimePasteboard::addTypes(const QStringList& types) {
    for (const QString& type : types)
        if (!m_data.hasFormat(type)) m_data.setData(type, QByteArray());
    changed();
}

bool MimePasteboard::setData(const QByteArray& data, const QString& type) {
    if (!m_data.hasFormat(type)) return false;
    m_data.setData(type, data);
    // The hint goes in without having been declared, since typesOf reports it only as the marker.
    if (type == concealedMarkerType) m_data.setData(kdePasswordHintType, secretHint);
    // Programs on this system paste GIF animations by their MIME type.
    if (type == QLatin1String("com.compuserve.gif")) m_data.setData(QStringLiteral("image/gif"), data);
    changed();
    return true;
}

// Adds to the present contents without clearing them. An invalid URL or a null image makes the
// result false, yet the other objects are still written; an empty list also gives false.
bool MimePasteboard::writeObjects(const QList<PasteboardObject>& objects) {
    QStringList texts;
    QList<QUrl> urls;
    bool written = true;
    bool imageWritten = false;
    for (const PasteboardObject& object : objects) {
        if (const QString* text = std::get_if<QString>(&object)) {
            texts.append(*text);
        } else if (const QUrl* url = std::get_if<QUrl>(&object)) {
            if (url->isValid() && !url->isEmpty())
                urls.append(*url);
            else
                written = false;
        } else if (const QImage* image = std::get_if<QImage>(&object)) {
            if (image->isNull()) {
                written = false;
            } else if (!imageWritten) {
                m_data.setImageData(*image);
                imageWritten = true;
            }
        }
    }
    if (!urls.isEmpty()) {
        m_data.setUrls(urls);
        // File managers of the desktop paste files from their own list.
        if (std::all_of(urls.cbegin(), urls.cend(), [](const QUrl& url) { return url.isLocalFile(); })) {
            QByteArray files = QByteArrayLiteral("copy");
            for (const QUrl& url : urls) files += '\n' + url.toEncoded();
            m_data.setData(gnomeCopiedFilesType, files);
        }
    }
    if (!texts.isEmpty()) m_data.setData(stringType, texts.join(QLatin1Char('\n')).toUtf8());
    changed();
    return written && !objects.isEmpty();
}

QStringList MimePasteboard::types() const { return typesOf(&m_data); }

void MimePasteboard::adopt(const QMimeData& data) {
    m_data.clear();
    for (const QString& format : data.formats()) m_data.setData(format, data.data(format));
}

// The loop copies bytes per format, but a picture is held as an image object, so it is set again
// as one. This must follow the loop, to replace what the loop stored under the image's own format.
std::unique_ptr<QMimeData> MimePasteboard::copy() const {
    auto data = std::make_unique<QMimeData>();
    for (const QString& format : m_data.formats()) data->setData(format, m_data.data(format));
    if (m_data.hasImage()) data->setImageData(m_data.imageData());
    return data;
}

SystemPasteboard& SystemPasteboard::general() {
    static SystemPasteboard pasteboard;
    return pasteboard;
}

QStringList SystemPasteboard::types() const {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? typesOf(clipboard->mimeData()) : QStringList();
}

void SystemPasteboard::changed() {
    // QClipboard takes ownership of the object it is given, so it gets a released copy and m_data
    // stays with this pasteboard for further changes. Without an application object there is no
    // clipboard and nothing is published.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setMimeData(copy().release());
}
