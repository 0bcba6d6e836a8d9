// InlineFilePreview: one maker for the application's lifetime.
#include "previews/InlineFilePreview.h"

#include <QWidget>

namespace InlineFilePreview {

namespace {

Maker& registered()
{
    static Maker maker;
    return maker;
}

} // namespace

void setMaker(Maker maker) { registered() = std::move(maker); }

QWidget* make(const QString& path, bool compact, std::function<void()> quickLook)
{
    const Maker& maker = registered();
    if (maker) return maker(path, compact, std::move(quickLook));
    return new QWidget;
}

} // namespace InlineFilePreview
