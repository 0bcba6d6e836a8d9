// The interface "com.tallowmere.Services" of the application's bus object:
// one method per Services entry, named after it. The four file entries take
// a list of absolute paths or local file URIs (as), the text entry a text
// (s); none returns anything. A refused argument is answered with
// org.freedesktop.DBus.Error.InvalidArgs, a failed entry with
// com.tallowmere.Error.ServiceFailed carrying the entry's error text.
// Main thread.
#pragma once

#include "integration/ServiceRequests.h"

#include <QDBusAbstractAdaptor>
#include <QStringList>
#include <functional>

class IntegrationBus;

class ServicesAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.tallowmere.Services")
public:
    explicit ServicesAdaptor(IntegrationBus& bus);

public Q_SLOTS:
    void findRelatedService(const QStringList& files);
    void searchSimilarService(const QStringList& files);
    void searchSelectedTextService(const QString& text);
    void inspectFileService(const QStringList& files);
    void stageFilesService(const QStringList& files);

private:
    using FileHandler = ServiceRequests::Failure (ServiceRequests::*)(const QStringList&) const;
    void runWithFiles(const QStringList& files, FileHandler handler);
    void answer(const ServiceRequests::Failure& failure);

    IntegrationBus& m_bus;
};
