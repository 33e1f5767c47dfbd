#pragma once
// One key map grid as data: a fixed header row 0 and data rows 1 .. rows() - 1, addressed by
// column key; a current row; a drawing switch; sort, row move and find by token.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "keymap/key_map_row.h"

namespace tessary {

// An Order cell that reads as a number ("10", " 20 ", "-3", "2.5"); empty text is not one.
bool isNumericText(std::string_view text);
// The grid's sort order of two Order cells: numbers compare as numbers, anything else as text.
bool orderLess(const std::string& a, const std::string& b);

class KeyMapGrid {
public:
    enum class Change { Content, CurrentRow };
    using ChangeHook = std::function<void(Change)>;

    KeyMapGrid();

    int rows() const { return static_cast<int>(m_count) + 1; }  // the header row included
    int dataRowCount() const { return rows() - 1; }
    // At least 1 (the header row). Added rows are empty; the current row stays within the grid.
    void setRows(int count);

    // Row 0 is the header. A row outside the grid is a Failure (9, "Subscript out of range").
    const KeyMapRow& row(int r) const;
    const std::string& text(int r, Column column) const { return row(r).cell(column); }
    void setText(int r, Column column, std::string value);
    void appendRow(KeyMapRow row);
    // The same from the cells' texts, into the storage of a row setRows took off where there is
    // one: a grid loaded again does not allocate its cells anew, nor move its rows.
    void appendRow(std::string_view action, std::string_view keys, std::string_view token,
                   std::string_view order) {
        rowsChanging();
        if (m_count == m_rows.size()) {
            appendNewRow(action, keys, token, order);
            return;
        }
        // Inline, as a load adds all its rows this way. The rows do not move, so texts that
        // are cells of this grid stay in place.
        KeyMapRow& row = m_rows[m_count];
        row.Action.assign(action);
        row.KeyAssignment.assign(keys);
        row.ActionToken.assign(token);
        row.Order.assign(order);
        ++m_count;
        changed(Change::Content);
    }
    // Rows 1 .. rows() - 1.
    std::vector<KeyMapRow> dataRows() const;
    // The same without a copy; valid until the grid's rows change.
    std::span<const KeyMapRow> dataRowsView() const {
        return std::span<const KeyMapRow>(m_rows).first(m_count);
    }

    // Until the data rows first change, `*copy` is to hold them as they are now without a copy
    // being made: a change copies them there first, and a grid emptied by setRows hands its rows
    // over instead. A copy of the grid is not lent. Null ends the loan with no copy.
    void lendRowsTo(std::vector<KeyMapRow>* copy) { m_loan.to = copy; }
    bool rowsLent() const { return m_loan.to != nullptr; }
    // Makes the copy now and ends the loan.
    void settleLoan() const;

    int currentRow() const { return m_current; }
    void setCurrentRow(int r);

    // While drawing is off, changes are announced once, when it is switched on again.
    bool redraw() const { return m_redraw; }
    void setRedraw(bool on);

    // Stable sort of the data rows by Order (orderLess).
    void sortByOrder();
    // Numbers the data rows whose Order is not kOrderNotVoiced 10, 20, 30 ... in their present
    // order, then sorts as sortByOrder would: those numbers need not be read back to be ordered.
    void numberVoicedAndSort();
    // Data rows `first` .. `first` + `count` - 1 (counted from 0) replaced by `replacement`; the
    // rows after them shift. The current row stays within the grid.
    void replaceRows(std::size_t first, std::size_t count, std::vector<KeyMapRow> replacement);
    // Takes row `from` out and puts it at position `to` (both data rows); the rows between shift.
    void moveRow(int from, int to);
    // The first data row whose ActionToken is `token`, or -1.
    int findRow(const std::string& token, bool ignoreCase) const;

    // Called on every change while drawing is on (the window mirrors the grid through it).
    void setChangeHook(ChangeHook hook) { m_hook = std::move(hook); }

private:
    void checkRow(int r) const;
    void changed(Change change);
    // appendRow when no row setRows took off is left.
    void appendNewRow(std::string_view action, std::string_view keys, std::string_view token,
                      std::string_view order);
    KeyMapRow& at(int r) { return r == 0 ? m_header : m_rows[static_cast<std::size_t>(r - 1)]; }
    // Puts the data rows in the order in which `visit` hands their indexes to the function it is
    // given, each once; the kept storage stays behind them.
    template <class Visit>
    void reorderRows(const Visit& visit) {
        m_sorted.clear();
        m_sorted.reserve(m_rows.size());
        visit([this](std::size_t r) { m_sorted.push_back(std::move(m_rows[r])); });
        for (std::size_t r = m_count; r < m_rows.size(); ++r) {
            m_sorted.push_back(std::move(m_rows[r]));
        }
        m_rows.swap(m_sorted);
        m_sorted.clear();
    }
    // Before the data rows change.
    void rowsChanging() {
        if (m_loan.to) {
            settleLoan();
        }
    }

    KeyMapRow m_header;
    // Data rows 0 .. m_count - 1 are the grid's rows 1 .. m_count; those after them are rows
    // setRows took off, kept with their strings' storage for the rows appended next.
    std::vector<KeyMapRow> m_rows;
    std::size_t m_count = 0;
    struct Loan {
        Loan() = default;
        Loan(const Loan&) {}
        Loan& operator=(const Loan&) { return *this; }
        std::vector<KeyMapRow>* to = nullptr;
    };
    mutable Loan m_loan;
    // What sortByOrder works in, kept from sort to sort so that a sort allocates nothing.
    struct SortKey {
        std::size_t row;
        bool numeric;
        double value;
    };
    std::vector<SortKey> m_sortKeys;
    std::vector<KeyMapRow> m_sorted;
    int m_current = 0;
    bool m_redraw = true;
    bool m_contentPending = false;
    bool m_rowPending = false;
    ChangeHook m_hook;
};

}  // namespace tessary
