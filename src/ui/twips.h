#pragma once
// The window's design is measured in twips, 15 to a pixel at 96 dots per inch.

#include <QRect>

namespace tessary {

inline constexpr int kTwipsPerPixel = 15;

constexpr int px(int twips) {
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

// left, top, width, height in twips.
inline QRect twipsRect(int left, int top, int width, int height) {
    return {px(left), px(top), px(width), px(height)};
}

}  // namespace tessary
