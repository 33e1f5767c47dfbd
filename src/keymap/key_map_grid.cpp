/*
 * Holds a grid's rows as text and keeps them sorted by their Order cells, reading a cell as a
 * number where it can. The first m_count entries of m_rows are live; entries behind them are spare
 * rows whose string storage is reused. Methods that alter data rows end a loan first, through
 * rowsChanging(), so the borrower gets the rows as they were, and then report through changed().
 * That either calls the hook at once or, while drawing is off, sets a pending flag that
 * setRedraw(true) delivers later.
 */
#include "keymap/key_map_grid.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <limits>

#include "platform/failure.h"
#include "platform/text_case.h"

namespace tessary {

namespace {

// Stands in for an exponent too long for a long; adding the digit place, which the text's length
// bounds, still leaves room in 32 bits.
constexpr long kHugeExponent = 1L << 30;

// A line break is not a blank here, so "10" followed by one is sorted as text.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// What a number that a double cannot hold comes to, as strtod gives it: infinite when its first
// significant digit stands high enough, else zero; with its sign.
double beyondRange(std::string_view number) {
    // Worked cases: "12e400" has its first digit at place 2, and 2 + 400 is positive, so infinity;
    // "-0.001e-400" has it at place -2, and -402 gives minus zero.
    const bool negative = !number.empty() && number.front() == '-';
    long magnitude = 0;  // the place of the first significant digit, 1 for the units
    bool seenPoint = false;
    bool significant = false;
    std::size_t p = negative ? 1 : 0;
    for (; p < number.size() && number[p] != 'e' && number[p] != 'E'; ++p) {
        if (number[p] == '.') {
            seenPoint = true;
        } else if (!significant && number[p] != '0') {
            significant = true;
            magnitude += seenPoint ? 0 : 1;
        } else if (!significant && seenPoint) {
            --magnitude;
        } else if (significant && !seenPoint) {
            ++magnitude;
        }
    }
    long exponent = 0;
    if (p < number.size()) {
        const char* from = number.data() + p + 1;
        // from_chars takes a minus but no plus, so a plus must be stepped over first.
        if (*from == '+') {
            ++from;
        }
        const auto [end, error] = std::from_chars(from, number.data() + number.size(), exponent);
        // On overflow from_chars leaves exponent at 0, which would lose its direction; the sign in
        // the text restores it.
        if (error == std::errc::result_out_of_range) {
            exponent = *from == '-' ? -kHugeExponent : kHugeExponent;
        }
    }
    // Comparing with 0 is enough because the caller comes here only for numbers outside a double's
    // range, which lie far from 1 on either side.
    const double size = magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -size : size;
}

// Optional sign, digits with at most one decimal point, optional exponent; blanks around allowed.
bool parseNumber(std::string_view text, double& value) {
    // Orders are nearly always plain digits: read those without the general path, which sorting
    // would otherwise run for every comparison.
    if (!text.empty() && text.size() <= 15 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // With at most 15 digits every intermediate value stays below 2^53, so the double is exact
        // and equals what the general path would give.
        double v = 0;
        for (char c : text) {
            v = v * 10 + (c - '0');
        }
        value = v;
        return true;
    }
    std::size_t i = 0;
    std::size_t end = text.size();
    while (i < end && isBlank(text[i])) {
        ++i;
    }
    while (end > i && isBlank(text[end - 1])) {
        --end;
    }
    const std::string_view body = text.substr(i, end - i);
    std::size_t p = 0;
    if (p < body.size() && (body[p] == '+' || body[p] == '-')) {
        ++p;
    }
    bool digits = false;
    bool point = false;
    for (; p < body.size(); ++p) {
        const char c = body[p];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Rejects empty or blank text, a lone sign and a lone point; it also guarantees that body has
    // a first character to look at below.
    if (!digits) {
        return false;
    }
    if (p < body.size() && (body[p] == 'e' || body[p] == 'E')) {
        std::size_t q = p + 1;
        if (q < body.size() && (body[q] == '+' || body[q] == '-')) {
            ++q;
        }
        const std::size_t firstExponentDigit = q;
        while (q < body.size() && std::isdigit(static_cast<unsigned char>(body[q]))) {
            ++q;
        }
        // An "e" with no digits after it, as in "5e" or "5e+", makes the whole cell text rather
        // than the number 5.
        if (q == firstExponentDigit) {
            return false;
        }
        p = q;
    }
    if (p != body.size()) {
        return false;
    }
    // Not strtod: the window's toolkit sets the number locale from the environment, and a German
    // one would stop "2.5" at its point, sorting the window unlike the command line.
    const std::string_view number = body.front() == '+' ? body.substr(1) : body;
    double parsed = 0;
    const auto [last, error] =
        std::from_chars(number.data(), number.data() + number.size(), parsed);
    // parsed is still 0 after a range error; without this step "1e400" would sort before "10".
    if (error == std::errc::result_out_of_range) {
        parsed = beyondRange(number);
    }
    value = parsed;
    return true;
}

}  // namespace

bool isNumericText(std::string_view text) {
    double ignored = 0;
    return parseNumber(text, ignored);
}

// Mixed cells can form a cycle: "9" is below "10" as numbers, "10" below "1a" as text, and "1a"
// below "9" as text. Callers must not rely on a consistent order.
bool orderLess(const std::string& a, const std::string& b) {
    double x = 0;
    double y = 0;
    if (parseNumber(a, x) && parseNumber(b, y)) {
        return x < y;
    }
    return a < b;
}

KeyMapGrid::KeyMapGrid() {
    for (Column c : {Column::Action, Column::KeyAssignment, Column::ActionToken, Column::Order}) {
        m_header.cell(c) = kDesignHeaders[static_cast<int>(c)];
    }
}

// Row 0 passes, as the header can be read and written; methods limited to data rows test for it
// themselves.
void KeyMapGrid::checkRow(int r) const {
    if (r < 0 || r >= rows()) {
        throw Failure(failures::SubscriptOutOfRange, "Subscript out of range");
    }
}

// Needs an open loan, since the pointer is dereferenced unchecked. The grid does not own the
// target vector, which must outlive the loan. Spare rows are left out of the copy.
void KeyMapGrid::settleLoan() const {
    std::vector<KeyMapRow>& copy = *m_loan.to;
    m_loan.to = nullptr;
    const auto live = m_rows.begin() + static_cast<std::ptrdiff_t>(m_count);
    copy.assign(m_rows.begin(), live);
}

void KeyMapGrid::setRows(int count) {
    if (count < 1) {
        count = 1;
    }
    const auto keep = static_cast<std::size_t>(count - 1);
    if (m_loan.to && keep == 0) {
        // The rows go to the copy as they are, and its rows become the kept storage.
        std::vector<KeyMapRow>& copy = *m_loan.to;
        // The loan must end before rowsChanging() below: with m_count at 0 by then, it would
        // overwrite the rows just handed over with none.
        m_loan.to = nullptr;
        m_rows.swap(copy);
        // Cuts off the spare rows that came along in the swap.
        copy.resize(m_count);
        m_count = 0;
    }
    rowsChanging();
    // Runs only when the grid grows into spare rows, which still hold old texts. Shrinking just
    // lowers m_count: from 5 data rows, setRows(3) leaves 2 live and 3 spare.
    for (std::size_t r = m_count; r < keep && r < m_rows.size(); ++r) {
        for (Column c :
             {Column::Action, Column::KeyAssignment, Column::ActionToken, Column::Order}) {
            m_rows[r].cell(c).clear();  // added rows are empty
        }
    }
    if (keep > m_rows.size()) {
        m_rows.resize(keep);
    }
    m_count = keep;
    if (m_current >= count) {
        m_current = count - 1;
        changed(Change::CurrentRow);
    }
    changed(Change::Content);
}

const KeyMapRow& KeyMapGrid::row(int r) const {
    checkRow(r);
    return r == 0 ? m_header : m_rows[static_cast<std::size_t>(r - 1)];
}

void KeyMapGrid::setText(int r, Column column, std::string value) {
    checkRow(r);
    // A loan covers data rows alone, so a new header caption does not force the copy.
    if (r > 0) {
        rowsChanging();
    }
    at(r).cell(column) = std::move(value);
    changed(Change::Content);
}

void KeyMapGrid::appendRow(KeyMapRow row) {
    rowsChanging();
    // With spare rows present, push_back would place the row behind them, outside the live range.
    if (m_count < m_rows.size()) {
        m_rows[m_count] = std::move(row);
    } else {
        m_rows.push_back(std::move(row));
    }
    ++m_count;
    changed(Change::Content);
}

// The caller has already ended any loan and found no spare row; both are needed for the new last
// entry to be the live one.
void KeyMapGrid::appendNewRow(std::string_view action, std::string_view keys,
                              std::string_view token, std::string_view order) {
    // Filled before it joins the rows, which may move.
    KeyMapRow made{std::string(action), std::string(keys), std::string(token), std::string(order)};
    m_rows.push_back(std::move(made));
    ++m_count;
    changed(Change::Content);
}

std::vector<KeyMapRow> KeyMapGrid::dataRows() const {
    const auto rows = dataRowsView();
    return {rows.begin(), rows.end()};
}

void KeyMapGrid::setCurrentRow(int r) {
    checkRow(r);
    if (r != m_current) {
        m_current = r;
        changed(Change::CurrentRow);
    }
}

// Not counted: one switch on ends any number of switches off. Each flag is cleared before its hook
// call, and m_redraw is already true, so changes made inside the hook are announced directly.
void KeyMapGrid::setRedraw(bool on) {
    const bool wasOff = !m_redraw;
    m_redraw = on;
    if (on && wasOff) {
        if (m_contentPending) {
            m_contentPending = false;
            if (m_hook) {
                m_hook(Change::Content);
            }
        }
        if (m_rowPending) {
            m_rowPending = false;
            if (m_hook) {
                m_hook(Change::CurrentRow);
            }
        }
    }
}

void KeyMapGrid::sortByOrder() {
    // An insertion sort: stable, and safe whatever the cells hold (mixed number and text cells
    // need not be consistently ordered, which a library sort may not survive). Grids are short.
    // Each Order is read as a number once, and the rows move once, to their places at the end.
    using Key = SortKey;
    // The same rule as orderLess, on numbers read beforehand. It looks up texts by row index, so
    // the rows must stay put until the keys are in order.
    const auto less = [this](const Key& a, const Key& b) {
        if (a.numeric && b.numeric) {
            return a.value < b.value;
        }
        return m_rows[a.row].Order < m_rows[b.row].Order;
    };
    std::vector<Key>& keys = m_sortKeys;
    keys.clear();
    keys.reserve(m_count);
    for (std::size_t r = 0; r < m_count; ++r) {
        Key key{r, false, 0};
        key.numeric = parseNumber(m_rows[r].Order, key.value);
        keys.push_back(key);
    }
    bool moved = false;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key moving = keys[i];
        std::size_t j = i;
        // Strictly less, so equal Orders keep their sequence: 20, 10, 10 ends as the second,
        // third, first row. The walk stops at 0 at the latest, even for cells that order in a
        // cycle.
        while (j > 0 && less(moving, keys[j - 1])) {
            keys[j] = keys[j - 1];
            --j;
        }
        keys[j] = moving;
        moved = moved || j != i;
    }
    // Rows already in order are not touched, so a loan stays open; Content is announced either
    // way.
    if (moved) {
        rowsChanging();
        reorderRows([&](const auto& take) {
            for (const Key& key : keys) {
                take(key.row);
            }
        });
    }
    changed(Change::Content);
}

void KeyMapGrid::numberVoicedAndSort() {
    // Numbered rows rise and the unvoiced all hold the same number, so the stable sort is a
    // stable split: the numbered rows below it, the unvoiced, then numbered rows above it.
    const std::string_view notVoiced = kOrderNotVoiced;
    constexpr long long kNotVoicedValue = 99999;
    std::vector<SortKey>& keys = m_sortKeys;
    keys.clear();
    keys.reserve(m_count);
    // Unconditional, unlike in sortByOrder, because the Order cells are rewritten even if no row
    // moves.
    rowsChanging();
    long long n = 10;
    for (std::size_t r = 0; r < m_count; ++r) {
        std::string& order = m_rows[r].Order;
        // Exact text comparison. Orders 10, 99999, 999, 20 become 10, 99999, 20, 30, and the
        // second row then goes last.
        if (order == notVoiced) {
            keys.push_back(SortKey{r, true, static_cast<double>(kNotVoicedValue)});
            continue;
        }
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        order.assign(digits, end);
        keys.push_back(SortKey{r, true, static_cast<double>(n)});
        n += 10;
    }
    // New numbers are multiples of 10 and so never equal 99999: the 9,999th numbered row gets
    // 99990, and the next gets 100000, which belongs behind the unvoiced ones.
    const auto band = [](const SortKey& key) {
        return key.value < kNotVoicedValue ? 0 : key.value == kNotVoicedValue ? 1 : 2;
    };
    bool moved = false;
    for (std::size_t i = 1; i < keys.size() && !moved; ++i) {
        moved = band(keys[i]) < band(keys[i - 1]);
    }
    if (moved) {
        reorderRows([&](const auto& take) {
            // Three passes hand over each index exactly once, as reorderRows requires, and keep
            // the sequence within a band.
            for (int b = 0; b < 3; ++b) {
                for (const SortKey& key : keys) {
                    if (band(key) == b) {
                        take(key.row);
                    }
                }
            }
        });
    }
    changed(Change::Content);
}

void KeyMapGrid::replaceRows(std::size_t first, std::size_t count,
                             std::vector<KeyMapRow> replacement) {
    // first is tested before the subtraction, which would otherwise wrap around. first equal to
    // m_count with count 0 is allowed and appends.
    if (first > m_count || count > m_count - first) {
        throw Failure(failures::SubscriptOutOfRange, "Subscript out of range");
    }
    rowsChanging();
    const auto at = m_rows.begin() + static_cast<std::ptrdiff_t>(first);
    if (replacement.size() == count) {
        std::move(replacement.begin(), replacement.end(), at);
    } else {
        m_rows.erase(at, at + static_cast<std::ptrdiff_t>(count));
        // The position is worked out again because erase invalidated the iterator. Spare rows
        // shift along and stay behind the live ones.
        m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(first),
                      std::make_move_iterator(replacement.begin()),
                      std::make_move_iterator(replacement.end()));
        m_count = m_count - count + replacement.size();
    }
    if (m_current >= rows()) {
        m_current = rows() - 1;
        changed(Change::CurrentRow);
    }
    changed(Change::Content);
}

void KeyMapGrid::moveRow(int from, int to) {
    checkRow(from);
    checkRow(to);
    if (from < 1 || to < 1) {
        throw Failure(failures::SubscriptOutOfRange, "Subscript out of range");
    }
    if (from == to) {
        return;
    }
    rowsChanging();
    // Grid row r sits at index r - 1. With rows A B C D E, moving 2 to 4 gives A C D B E, and
    // moving 4 to 2 gives A D B C E. The current row number is not adjusted, so it may then point
    // at another action.
    const auto place = [this](int r) { return m_rows.begin() + (r - 1); };
    if (from < to) {
        std::rotate(place(from), place(from + 1), place(to + 1));
    } else {
        std::rotate(place(to), place(from), place(from + 1));
    }
    changed(Change::Content);
}

// Starts at 1 because the header's own token cell holds text that could match, and stops at the
// live rows, so tokens left in spare rows are not found.
int KeyMapGrid::findRow(const std::string& token, bool ignoreCase) const {
    auto same = [&](const std::string& cell) {
        return ignoreCase ? equalsIgnoreCase(cell, token) : cell == token;
    };
    for (int r = 1; r < rows(); ++r) {
        if (same(m_rows[static_cast<std::size_t>(r - 1)].ActionToken)) {
            return r;
        }
    }
    return -1;
}

void KeyMapGrid::changed(Change change) {
    // Repeated changes of one kind collapse into a single flag, so the hook learns that something
    // changed but not how often.
    if (!m_redraw) {
        (change == Change::Content ? m_contentPending : m_rowPending) = true;
        return;
    }
    if (m_hook) {
        m_hook(change);
    }
}

}  // namespace tessary
