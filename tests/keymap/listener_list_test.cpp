#include "keymap/listener_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessary {
namespace {

TEST(ListenerList, CallsInTheOrderAddedAndNotOnceRemoved) {
    ListenerList<int> list;
    std::vector<std::string> calls;
    const int first = list.add([&](int n) { calls.push_back("first " + std::to_string(n)); });
    list.add([&](int n) { calls.push_back("second " + std::to_string(n)); });
    list.notify(1);
    list.remove(first);
    list.remove(first);  // removing twice leaves the others
    list.notify(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "second 2"}));
}

// A window part that closes on a change removes its listener from inside the call, and one that
// opens adds one: the others of that round are called all the same, the new one from the next.
TEST(ListenerList, ListenersAddedOrRemovedWhileCalledChangeOnlyTheNextRound) {
    ListenerList<> list;
    std::vector<std::string> calls;
    int self = 0;
    self = list.add([&] {
        calls.push_back("closes");
        list.remove(self);
        list.add([&] { calls.push_back("opened"); });
    });
    list.add([&] { calls.push_back("stays"); });
    list.notify();
    list.notify();
    EXPECT_EQ(calls, (std::vector<std::string>{"closes", "stays", "stays", "opened"}));
}

}  // namespace
}  // namespace tessary
