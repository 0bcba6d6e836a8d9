// One per-row array of a searcher's vectors (the file, the segment, whether
// the row counts for the z-score statistics): values of its own, gathered
// row by row while the vectors are read from the index, or a view of the
// same values where the mapped matrix file holds them, so that a search of
// a mapped matrix copies none of them (at 100,000 rows the copies and the
// page faults of their fresh memory cost a short search a millisecond or
// two). A view is valid while the matrix that owns the mapping lives; the
// searcher releases both together. Filled by one thread, then only read.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

template <typename T>
class RowColumn {
public:
    RowColumn() = default;
    // Moving keeps a view of the values it owns valid: the buffer moves along.
    RowColumn(RowColumn&&) noexcept = default;
    RowColumn& operator=(RowColumn&&) noexcept = default;
    RowColumn(const RowColumn&) = delete;
    RowColumn& operator=(const RowColumn&) = delete;

    // Values that outlive the column (a mapped file's), viewed in place.
    static RowColumn viewing(std::span<const T> values)
    {
        RowColumn column;
        column.m_view = values;
        return column;
    }

    // Appends to values of its own (a column that views others starts over).
    void push_back(const T& value)
    {
        if (m_view.data() != m_own.data())
            m_own.clear();
        m_own.push_back(value);
        m_view = m_own;
    }

    std::size_t size() const { return m_view.size(); }
    bool empty() const { return m_view.empty(); }
    const T* data() const { return m_view.data(); }
    const T& operator[](std::size_t row) const { return m_view[row]; }
    auto begin() const { return m_view.begin(); }
    auto end() const { return m_view.end(); }
    operator std::span<const T>() const { return m_view; }

private:
    std::vector<T> m_own;
    std::span<const T> m_view;
};
