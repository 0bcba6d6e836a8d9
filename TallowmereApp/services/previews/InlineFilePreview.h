// How a page hosts the inline preview of one file (the cleanup screens' item
// inspectors): through the maker the shell registers, which builds the
// download preview card (assembly/PanelSheetRegistry). Without a maker the
// page gets an empty widget of the same place, so a page made alone (tests)
// still lays out. GUI thread.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace InlineFilePreview {

// `compact`: one page or the beginning of the file, not the whole scrolling
// document. `quickLook` is the host's Quick Look action.
using Maker = std::function<QWidget*(const QString& path, bool compact, std::function<void()> quickLook)>;

void setMaker(Maker maker);
// The preview of `path`, unparented.
QWidget* make(const QString& path, bool compact, std::function<void()> quickLook);

} // namespace InlineFilePreview
