// ServicesAdaptor: argument checks, then the Services handlers.
#include "integration/ServicesAdaptor.h"

#include "integration/BusArguments.h"
#include "integration/IntegrationBus.h"

ServicesAdaptor::ServicesAdaptor(IntegrationBus& bus) : QDBusAbstractAdaptor(&bus), m_bus(bus) {}

// Without a failure nothing is sent here, and Qt D-Bus confirms the void method with an empty
// reply once the slot returns.
void ServicesAdaptor::answer(const ServiceRequests::Failure& failure) {
    if (failure) m_bus.sendErrorReply(IntegrationBus::serviceFailedError, *failure);
}

// Shared path of the four file entries. One error from the check refuses the whole call, so the
// handler doesn't run on part of a list.
void ServicesAdaptor::runWithFiles(const QStringList& files, FileHandler handler) {
    const BusArguments::Paths checked = BusArguments::paths(files);
    if (!checked.error.isEmpty()) {
        m_bus.sendErrorReply(QDBusError::InvalidArgs, checked.error);
        return;
    }
    // The handler gets the checked paths, not the caller's raw strings, which may be URIs.
    answer((m_bus.services().*handler)(checked.paths));
}

void ServicesAdaptor::findRelatedService(const QStringList& files) {
    runWithFiles(files, &ServiceRequests::findRelated);
}

void ServicesAdaptor::searchSimilarService(const QStringList& files) {
    runWithFiles(files, &ServiceRequests::searchSimilar);
}

void ServicesAdaptor::inspectFileService(const QStringList& files) {
    runWithFiles(files, &ServiceRequests::inspectFile);
}

void ServicesAdaptor::stageFilesService(const QStringList& files) {
    runWithFiles(files, &ServiceRequests::stageFiles);
}

// The text is always present here, so "No text selected" comes only from text that trims to
// nothing, and it goes out as ServiceFailed rather than InvalidArgs.
void ServicesAdaptor::searchSelectedTextService(const QString& text) {
    if (const QString error = BusArguments::textError(text); !error.isEmpty()) {
        m_bus.sendErrorReply(QDBusError::InvalidArgs, error);
        return;
    }
    answer(m_bus.services().searchSelectedText(text));
}
