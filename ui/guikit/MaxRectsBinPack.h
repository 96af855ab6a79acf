#pragma once
// MaxRectsBinPack — a rectangle bin packer that keeps the list of maximal
// free rectangles of its bin: every placement splits each free rectangle it
// overlaps into up to four that border it, and free rectangles contained in
// others are dropped. Coordinates are whole pixels with the origin at the
// bin's bottom-left corner (y up). Also the colour bleeding that atlases use
// to keep filtering from pulling black into the edges of cut-outs.

#include <vector>

#include "engine/math/Color32.h"

struct PackRect {
    int x = 0;
    int y = 0;
    int width = 0;   // 0: not placed
    int height = 0;
    int right() const { return x + width; }
    int top() const { return y + height; }
};

class MaxRectsBinPack {
public:
    enum class FreeRectChoiceHeuristic {
        RectBestAreaFit,    // the free rectangle with the least area left, ties by the shorter leftover side
        RectBottomLeftRule  // the lowest top edge, ties by the leftmost position
    };

    MaxRectsBinPack() = default;
    MaxRectsBinPack(int width, int height, bool rotations = false) { Init(width, height, rotations); }
    void Init(int width, int height, bool rotations = false);

    // Places a width x height rectangle; a result of height 0 means it did
    // not fit. With rotations the rectangle may also be placed turned.
    PackRect Insert(int width, int height, FreeRectChoiceHeuristic method);

    const std::vector<PackRect>& usedRectangles() const { return m_Used; }
    const std::vector<PackRect>& freeRectangles() const { return m_Free; }
    int binWidth() const { return m_Width; }
    int binHeight() const { return m_Height; }
    // Used area over the bin's area.
    float Occupancy() const;

    // Every pixel with alpha 0 takes the mean colour of the pixels with
    // alpha above 0 in the (2 range + 1) square around it (clipped to the
    // image), keeping alpha 0; with none it becomes transparent black.
    // Pixels are rows from the bottom, width x height. Means are rounded to
    // the nearest byte, halves to even.
    static void BleedColors(std::vector<engine::Color32>& pixels, int width, int height, int range);

private:
    PackRect FindPosition(int width, int height, FreeRectChoiceHeuristic method) const;
    void PlaceRect(const PackRect& node);

    int m_Width = 0;
    int m_Height = 0;
    bool m_Rotations = false;
    std::vector<PackRect> m_Used;  // placed rectangles, in placement order
    std::vector<PackRect> m_Free;  // maximal free rectangles, none inside another
};
