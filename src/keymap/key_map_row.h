#pragma once
// One telephone action of a key map grid. Every cell is text.

#include <string>

namespace tessary {

// Columns are addressed by key, never by position.
enum class Column { Action, KeyAssignment, ActionToken, Order };

// The header texts a grid carries before the window applies its captions.
inline constexpr const char* kDesignHeaders[] = {"Action", "Key Assignment", "ActionToken",
                                                 "Order"};

// "Order" of an action that the menu does not speak; sorts after every voiced action.
inline constexpr const char* kOrderNotVoiced = "99999";
// "Order" of an action whose voicing was switched back on; the next sort gives it a place.
inline constexpr const char* kOrderVoicedAgain = "999";

struct KeyMapRow {
    std::string Action;         // shown name of the action
    std::string KeyAssignment;  // key sequence; empty disables the action
    std::string ActionToken;    // the action's key name in the script; hidden
    std::string Order;          // place in the spoken menu; hidden

    std::string& cell(Column column);
    const std::string& cell(Column column) const;

    bool operator==(const KeyMapRow&) const = default;
};

inline std::string& KeyMapRow::cell(Column column) {
    switch (column) {
        case Column::Action:
            return Action;
        case Column::KeyAssignment:
            return KeyAssignment;
        case Column::ActionToken:
            return ActionToken;
        case Column::Order:
            break;
    }
    return Order;
}

inline const std::string& KeyMapRow::cell(Column column) const {
    return const_cast<KeyMapRow*>(this)->cell(column);
}

}  // namespace tessary
