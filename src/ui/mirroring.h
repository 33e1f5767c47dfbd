#pragma once
// The window following the core: while it does, the signals of its widgets are not user input.
// One depth for the whole window, shared by its pages, since a page made or shown while the tab
// control follows the editor sends signals too.

namespace tessary {

class MirrorDepth {
public:
    bool active() const { return m_depth > 0; }

private:
    friend class Mirroring;
    int m_depth = 0;
};

// While it lives, widget signals are the window following the core, not the user.
class Mirroring {
public:
    explicit Mirroring(MirrorDepth& depth) : m_depth(depth) { ++m_depth.m_depth; }
    ~Mirroring() { --m_depth.m_depth; }
    Mirroring(const Mirroring&) = delete;
    Mirroring& operator=(const Mirroring&) = delete;

private:
    MirrorDepth& m_depth;
};

}  // namespace tessary
