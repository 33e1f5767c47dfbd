#pragma once
// The wait cursor while a long command (a save) runs. The window program gives the real one;
// programs without a window and tests give none.

namespace tessary {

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

// Shows the wait cursor for a scope; end() may come earlier, and begin() after it again.
class BusyScope {
public:
    explicit BusyScope(BusyIndicator& busy) : m_indicator(&busy) { begin(); }
    ~BusyScope() { end(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    void begin() {
        if (!m_busy) {
            m_busy = m_indicator;
            m_busy->begin();
        }
    }
    void end() {
        if (m_busy) {
            m_busy->end();
            m_busy = nullptr;
        }
    }

private:
    BusyIndicator* m_indicator;
    BusyIndicator* m_busy = nullptr;
};

}  // namespace tessary
