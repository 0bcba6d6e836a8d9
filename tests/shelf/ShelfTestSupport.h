// Shared by the shelf tests: a scratch folder with files made on demand,
// rows for them, and a toast presenter whose every message is kept.
#pragma once

#include "components/ResultRow.h"
#include "components/ToastManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

struct ScratchFiles {
    QTemporaryDir dir;
    QString path(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }
    // Makes the file (and its folders) with a few bytes; returns its path.
    QString make(const QString& relative, const QByteArray& bytes = "data") const {
        const QString full = path(relative);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile file(full);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return full;
    }
    QString folder(const QString& relative) const {
        QDir().mkpath(path(relative));
        return path(relative);
    }
};

inline ResultRow rowFor(const QString& path, FileKind kind = FileKind::doc, const QString& id = {}) {
    ResultRow row = ResultRow::fromFile(path, kind);
    if (!id.isEmpty()) row.id = id;
    return row;
}

// Counts the emissions of a signal.
struct Emissions {
    int count = 0;
    void note() { ++count; }
    int size() const { return count; }
    void clear() { count = 0; }
};

struct ToastLog {
    ToastManager toasts;
    QStringList messages;
    ToastLog() {
        QObject::connect(&toasts, &ToastManager::announced, [this](const QString& m) { messages.append(m); });
    }
    QString icon() const { return toasts.currentToast() ? toasts.currentToast()->icon : QString(); }
};
