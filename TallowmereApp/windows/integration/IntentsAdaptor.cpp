// IntentsAdaptor: argument checks, then the intents; FindFiles replies late.
#include "integration/IntentsAdaptor.h"

#include "components/StringTable.h"
#include "integration/BusArguments.h"
#include "integration/IntegrationBus.h"

#include <QDBusConnection>
#include <QDBusMessage>

IntentsAdaptor::IntentsAdaptor(IntegrationBus& bus) : QDBusAbstractAdaptor(&bus), m_bus(bus) {}

// An error reply already answers the call, so Qt D-Bus ignores the empty string returned after it.
QString IntentsAdaptor::Search(const QString& query) {
    if (const QString error = BusArguments::textError(query); !error.isEmpty()) {
        m_bus.sendErrorReply(QDBusError::InvalidArgs, error);
        return {};
    }
    return m_bus.intents().search(query);
}

// The path is checked before the name, so when both are bad the caller hears only about the path.
// A local file URI reaches the intent as the plain path that BusArguments made of it.
QString IntentsAdaptor::InspectFile(const QString& path, const QString& fileName) {
    // An empty path is a reference without a location: the intent's own answer.
    std::optional<QString> file = path.isEmpty() ? std::optional<QString>(QString()) : BusArguments::localPath(path);
    if (!file) {
        m_bus.sendErrorReply(QDBusError::InvalidArgs,
                             StringTable::localized(QStringLiteral("Not an absolute path or a local file URI")));
        return {};
    }
    if (const QString error = BusArguments::textError(fileName); !error.isEmpty()) {
        m_bus.sendErrorReply(QDBusError::InvalidArgs, error);
        return {};
    }
    return m_bus.intents().inspectFile(*file, fileName);
}

// On the accepted path neither the return value nor `dialog` reaches the caller; both travel in
// the message built by the callback.
QStringList IntentsAdaptor::FindFiles(const QString& query, qlonglong limit, QString& dialog) {
    Q_UNUSED(dialog);
    if (const QString error = BusArguments::textError(query); !error.isEmpty()) {
        m_bus.sendErrorReply(QDBusError::InvalidArgs, error);
        return {};
    }
    // Set only after the query has passed. It stops Qt D-Bus from answering with the empty list
    // returned below.
    m_bus.setDelayedReply(true);
    // The call's message and connection are only available while the slot runs, so the callback
    // holds its own copies.
    QDBusMessage request = m_bus.message();
    QDBusConnection connection = m_bus.connection();
    m_bus.intents().findFiles(query, limit, [request, connection](IntentLogic::FindResult result) {
        QDBusConnection bus = connection;
        if (!result.ready) {
            bus.send(request.createErrorReply(IntegrationBus::notReadyError, result.dialog));
            return;
        }
        // The order is the signature's: the paths (as) first, then the dialog (s).
        QDBusMessage reply = request.createReply();
        reply << result.paths << result.dialog;
        bus.send(reply);
    });
    return {};
}
