#include "display/SlotLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace zori::display {

int WheelCentreX(const ConfRecord& conf, int dataPanelWidth) {
    return conf.CentreXBase - static_cast<int>(RoundEven(conf.ChartWidth / 2.0L)) - dataPanelWidth;
}

Bytes EncodeSlotLayout(const SlotLayout& s) {
    RecordWriter w;
    for (const SlotSet& set : s.sets)
        for (Ext a : set.angle) w.ext(a);
    for (const SlotSet& set : s.sets) {
        for (std::int32_t v : set.x) w.i32(v);
        for (std::int32_t v : set.y) w.i32(v);
    }
    for (const SlotSet& set : s.sets) w.i32(set.count);
    return w.take();
}

SlotLayout DecodeSlotLayout(const Bytes& b, const std::string& file) {
    RecordReader r(b, file);
    SlotLayout s;
    for (SlotSet& set : s.sets)
        for (Ext& a : set.angle) a = r.ext();
    for (SlotSet& set : s.sets) {
        for (std::int32_t& v : set.x) v = r.i32();
        for (std::int32_t& v : set.y) v = r.i32();
    }
    for (SlotSet& set : s.sets) {
        set.count = r.i32();
        // The paint indexes the tables by these counts.
        if (set.count < 0 || set.count > kSlotCapacity)
            throw IoError(file, "read", "slot count " + std::to_string(set.count) + " outside 0..400");
    }
    return s;
}

SlotLayout LoadSlotLayout(const std::string& path) {
    return DecodeSlotLayout(RecordFile(path, kSlotLayoutSize).read(0), path);
}

void WriteSlotLayout(const std::string& path, const SlotLayout& s) {
    RecordFile(path, kSlotLayoutSize).create({EncodeSlotLayout(s)});
}

Footprint GlyphFootprint(const ConfRecord& conf) {
    Footprint f;
    f.width = std::max(kGlyphCellWidth, conf.SignDX + 3 + conf.TextDX + 2);
    f.height = std::max(kGlyphCellHeight, conf.TextDY + 7);
    return f;
}

bool CellsOverlap(int x1, int y1, int x2, int y2, Footprint f) {
    return std::abs(x1 - x2) < f.width && std::abs(y1 - y2) < f.height;
}

namespace {
struct Placed {
    int x, y;
};
}  // namespace

SlotLayout BuildSlotLayout(const ConfRecord& conf, int dataPanelWidth) {
    const Ext cx = WheelCentreX(conf, dataPanelWidth);
    const Ext cy = conf.CentreY;
    const int refDX = conf.SlotDX;
    const int refDY = 8;  // SlotDY as start-up forces it
    // Reference point of a slot = its cell's top-left + (refDX, refDY); the cell reaches
    // this far from it towards the ring's edges (corner distance of the 14 x 20 cell).
    const Ext reach = std::hypot(static_cast<Ext>(std::max(refDX, kGlyphCellWidth - refDX)),
                                 static_cast<Ext>(std::max(refDY, kGlyphCellHeight - refDY)));
    // (The retrograde mark stays inside the cell's height; its width is in the footprint.)
    // Innermost band: reference points strictly within Radius4 + GlyphHeight after rounding.
    const Ext r0 = conf.Radius4 + conf.GlyphHeight - 1.5L;
    const Ext r1 = conf.Radius3 - reach;
    const Ext radius[kSlotSets] = {r0, r1, (r0 + r1) / 2};
    const int order[kSlotSets] = {1, 2, 0};  // main band first: it gets the regular spacing

    const Footprint foot = GlyphFootprint(conf);
    SlotLayout s;
    std::vector<Placed> all;
    for (int set : order) {
        SlotSet& band = s.sets[static_cast<std::size_t>(set)];
        const Ext r = radius[set];
        std::vector<Placed> mine;
        // Walk the circle in tenths of a degree and take every position whose cell is clear
        // of all cells placed so far (this band's first cell included, for the wrap).
        for (int t = 0; t < 3600 && band.count < kSlotCapacity; ++t) {
            const Ext a = t / 10.0L;
            const Ext th = a * kDegToRad;
            const int x = static_cast<int>(RoundEven(cx - r * std::cos(th) - refDX));
            const int y = static_cast<int>(RoundEven(cy + r * std::sin(th) - refDY));
            bool clear = true;
            for (const Placed& p : all)
                if (CellsOverlap(x, y, p.x, p.y, foot)) {
                    clear = false;
                    break;
                }
            if (!clear) continue;
            ++band.count;
            band.angle[static_cast<std::size_t>(band.count)] = a;
            band.x[static_cast<std::size_t>(band.count)] = x;
            band.y[static_cast<std::size_t>(band.count)] = y;
            all.push_back({x, y});
        }
    }
    return s;
}

}  // namespace zori::display
