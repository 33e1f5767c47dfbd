#pragma once
// The clock that seeds the script checksums, given to the save so that tests can fix the time.

#include <chrono>

namespace tessary {

class Clock {
public:
    virtual ~Clock() = default;
    // The current time (UTC, as the system clock keeps it).
    virtual std::chrono::system_clock::time_point now() const = 0;
};

class SystemClock : public Clock {
public:
    std::chrono::system_clock::time_point now() const override {
        return std::chrono::system_clock::now();
    }
};

}  // namespace tessary
