#pragma once
// Services the save needs from the program: the wait cursor and the clock that seeds the script
// checksums. The window program gives the real ones; tests give their own.

#include <chrono>

namespace tessary {

// The wait cursor while a save writes.
class BusyIndicator {
public:
    virtual ~BusyIndicator() = default;
    virtual void begin() = 0;  // show the wait cursor
    virtual void end() = 0;    // back to the default cursor
};

// No cursor at all (a program without a window).
class NoBusyIndicator : public BusyIndicator {
public:
    void begin() override {}
    void end() override {}
};

// Shows the wait cursor for a scope; end() may come earlier, once.
class BusyScope {
public:
    explicit BusyScope(BusyIndicator& busy) : m_busy(&busy) { m_busy->begin(); }
    ~BusyScope() { end(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    void end() {
        if (m_busy) {
            m_busy->end();
            m_busy = nullptr;
        }
    }

private:
    BusyIndicator* m_busy;
};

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
