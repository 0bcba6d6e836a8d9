// Picks, for one page of a PDF, a query word that occurs on that page and
// preferably on no earlier page, so that a document viewer asked to find that
// word lands on the page first. Playback calls it when it opens a PDF result
// at its page in an outside viewer. Pure, any thread.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace Landmark {

// `page` is 1-based; `texts` are the page texts from the first page on. The
// word comes back as written on that page; nothing for the first page, a page
// past the texts, or when no query word of three or more characters is on it.
std::optional<QString> find(int page, const QStringList& texts, const QStringList& words);

} // namespace Landmark
