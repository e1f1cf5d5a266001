#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

// All layout is given in twips; at 96 dpi 15 twips make one logical pixel.
constexpr int kTwipsPerPixel = 15;

inline int Px(int twips) { return static_cast<int>(std::lround(twips / double(kTwipsPerPixel))); }
inline int Twips(int pixels) { return pixels * kTwipsPerPixel; }
inline QPoint TwipsPoint(int left, int top) { return {Px(left), Px(top)}; }
inline QSize TwipsSize(int width, int height) { return {Px(width), Px(height)}; }
inline QRect TwipsRect(int left, int top, int width, int height)
{
    return {TwipsPoint(left, top), TwipsSize(width, height)};
}
