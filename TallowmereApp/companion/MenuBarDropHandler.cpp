/*
 * Takes over the given links by move and keeps them in the handler.
 */
#include "companion/MenuBarDropHandler.h"

MenuBarDropHandler::MenuBarDropHandler(Links links) : m_links(std::move(links)) {}

void MenuBarDropHandler::handleDroppedUrls(const QList<QUrl>& urls) {
    Q_UNUSED(urls);
}
