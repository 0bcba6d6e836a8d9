// Taking a piece of a page away while one of its buttons may still be
// running its press: the piece leaves the page at once and is deleted on the
// next turn of the event loop. GUI thread.
#pragma once

class QWidget;

namespace RetiredWidget {

// Hides `widget`, takes it out of its parent and deletes it later; none is fine.
void retire(QWidget* widget);

} // namespace RetiredWidget
