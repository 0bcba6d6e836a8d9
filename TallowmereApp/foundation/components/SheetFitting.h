// Sizing of the small list sheets (move to folder, save to collection): a
// fixed width whatever the header's texts want (they elide), a list as tall
// as its rows up to a limit (it scrolls beyond), and the sheet as tall as
// its parts. Called whenever the rows or the shown parts change, also before
// the sheet is first shown, so it reads the layouts' sizes afresh instead of
// waiting for the posted layout requests. GUI thread.
#pragma once

class QDialog;
class QScrollArea;

namespace SheetFitting {

void fitToContent(QDialog* sheet, QScrollArea* list, int width, int maxListHeight);

} // namespace SheetFitting
