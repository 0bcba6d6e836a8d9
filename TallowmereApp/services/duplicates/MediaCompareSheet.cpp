// MediaCompareSheet: one opener for the application's lifetime.
#include "duplicates/MediaCompareSheet.h"

#include <QDialog>

namespace MediaCompareSheet {

namespace {

Opener& registered()
{
    static Opener opener;
    return opener;
}

} // namespace

void setOpener(Opener opener) { registered() = std::move(opener); }

QDialog* open(const Request& request)
{
    const Opener& opener = registered();
    return opener ? opener(request) : nullptr;
}

} // namespace MediaCompareSheet
