// A page of a host that shows one page at a time (a stack of pages, an area
// that switches between views), made the first time it is wanted instead of
// with its host, so that opening the host pays only for the page on screen.
// `build` makes the page under its host and connects what the page needs;
// the made page then takes its place in the window's keyboard focus order
// after what its host already held, as it would have had it been made with
// the host. Used by the browsing window's centre, its media canvas and its
// right drawer. GUI thread.
#pragma once

#include <functional>

class QWidget;

namespace LazyPageFocus {
// Moves the focusable widgets of `page`, just made under its parent, to
// follow the parent's other focusable widgets in the focus order (a widget
// made late is otherwise put last in the window's order).
void placeAfterSiblings(QWidget* page);
} // namespace LazyPageFocus

template <class Page>
class LazyPage {
public:
    explicit LazyPage(std::function<Page*()> build) : m_build(std::move(build)) {}
    LazyPage(const LazyPage&) = delete;
    LazyPage& operator=(const LazyPage&) = delete;

    // The page, made now when it was never wanted before.
    Page* get() const
    {
        if (!m_page) {
            m_page = m_build();
            LazyPageFocus::placeAfterSiblings(m_page);
        }
        return m_page;
    }
    // The page, or null while it was never wanted.
    Page* built() const { return m_page; }
    // Shows the page (making it) or hides it when it exists.
    void setVisible(bool shown) const
    {
        if (shown) get()->setVisible(true);
        else if (m_page) m_page->setVisible(false);
    }

private:
    std::function<Page*()> m_build;
    mutable Page* m_page = nullptr;  // owned by its host
};
