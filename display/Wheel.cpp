#include "display/Wheel.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string_view>
#include <vector>

#include "aspects/FindAspect.h"
#include "display/GlyphFont.h"
#include "engine/cp1251.h"

namespace zori::display {

namespace {

constexpr int kNatal = 0;
constexpr int kSecond = 1;
constexpr int kNoOccupant = -1;

int Round(Ext v) { return static_cast<int>(RoundEven(v)); }

Ext Reduce360(Ext a) {
    Ext r = std::fmod(a, 360.0L);
    if (r < 0) r += 360;
    if (r >= 360) r -= 360;
    return r;
}

int SignOfLongitude(Ext lon) { return std::clamp(static_cast<int>(lon / 30) + 1, 1, 12); }

std::string One(int code) { return std::string(1, static_cast<char>(static_cast<unsigned char>(code))); }

// Stable exchange sort of a[first..last] with the parallel list moved alongside.
template <typename Key>
void SortByKey(Key* key, int* idx, int first, int last) {
    for (int i = first + 1; i <= last; ++i) {
        const Key k = key[i];
        const int v = idx[i];
        int j = i - 1;
        while (j >= first && key[j] > k) {
            key[j + 1] = key[j];
            idx[j + 1] = idx[j];
            --j;
        }
        key[j + 1] = k;
        idx[j + 1] = v;
    }
}

struct Frame {
    int cx = 0;
    int cy = 0;
    int rotation = 1;
    Ext ref = 0;
    const ConfRecord* c = nullptr;

    Ext Angle(Ext lon) const { return rotation * (lon - ref); }
    // A point of the wheel at screen angle theta (degrees), radius r.
    Point At(Ext r, Ext theta) const {
        const Ext t = theta * kDegToRad;
        return {cx - Round(r * std::cos(t)), cy + Round(r * std::sin(t))};
    }
    // The point-at-angle of text placement: moved by TextDX and TextDY to a text origin.
    Point TextAt(Ext r, Ext theta) const {
        const Ext t = Reduce360(theta) * kDegToRad;
        return {cx - Round(r * std::cos(t)) - c->TextDX + 2, Round(r * std::sin(t)) + cy - c->TextDY};
    }
    void Radial(Canvas& cv, Ext theta, Ext r1, Ext r2) const {
        const Point a = At(r1, theta);
        const Point b = At(r2, theta);
        cv.Line(a.x, a.y, b.x, b.y);
    }
    void Circle(Canvas& cv, int r) const { cv.Ellipse({cx - r, cy - r, cx + r, cy + r}); }
};

bool ClassVisible(const OrbTables& t, int object) {
    return t.objectOrbs.cls[static_cast<std::size_t>(ObjectClass(object))].visible();
}

// Conjunction groups and aspect lines take drawn objects of a visible class.
bool TakesPart(const OrbTables& t, int object) { return IsWheelObject(object) && ClassVisible(t, object); }

int WheelGlyph(int object) {
    if (object == 13) return 141;
    if (object == 15) return 143;
    return 128 + object;
}

int LegendGlyph(int entry) {
    if (entry <= 11) return 128 + entry;
    if (entry <= 15) return 141 + (entry - 12);
    if (entry == 16) return 145;
    if (entry <= 20) return 146 + (entry - 17);
    return HouseGlyph(entry - 20);
}

int Occupant(int chart, int object) { return object + 100 * chart; }

// One range of a set: sorted positions list[first..last] (list = nullptr: the set itself).
struct Range {
    int set = 1;
    const int* list = nullptr;
    int listCount = 0;
    int first = 1;
    int last = 0;
    int Pos(int i) const { return list ? list[i] : i; }
    int Count() const { return last - first + 1; }
};

class Placer {
public:
    explicit Placer(WheelState& st) : st_(st) {}

    void Place(int chart, int sector, bool withOverflow, int primarySet) {
        const auto& objs = st_.sectorObjects[static_cast<std::size_t>(chart)][static_cast<std::size_t>(sector)];
        std::vector<int> objects;
        for (int o : objs) {
            if (o < 0) break;
            objects.push_back(o);
        }
        const int n = static_cast<int>(objects.size());
        if (n == 0) return;
        const Ext lo = 30.0L * (sector - 1);
        const Ext hi = 30.0L * sector;

        Range primary = MakeRange(primarySet, nullptr, st_.working[static_cast<std::size_t>(primarySet)].count, lo, hi);
        std::vector<Range> ranges{primary};
        if (withOverflow) {
            ranges.push_back(MakeRange(0, st_.overflow0.data(), st_.overflow0Count, lo, hi));
            ranges.push_back(MakeRange(2, st_.overflow2.data(), st_.overflow2Count, lo, hi));
        }
        const int P = std::max(0, primary.Count());
        if (P >= n) {
            for (int o : objects) PlaceInPrimary(chart, o, primary);
            return;
        }
        std::vector<Candidate> merged = Merge(ranges);
        int T = static_cast<int>(merged.size());
        if (T < n) {
            const int missing = n - T;
            const int L = Round(0.5L * missing + 0.1L);
            const int Q = std::max(1, 4 * (L / 6) + std::min(L % 6, 4));
            Widen(ranges[0], Q);
            if (withOverflow) {
                Widen(ranges[1], L / 6 + (L % 6 == 5 ? 1 : 0));
                Widen(ranges[2], L / 6);
            }
            merged = Merge(ranges);
            T = static_cast<int>(merged.size());
            // Still short (a range at the end of the slot list widens one way only): go on
            // a slot at a time in every range while that gains slots.
            while (T < n) {
                for (Range& r : ranges) Widen(r, 1);
                merged = Merge(ranges);
                const int grown = static_cast<int>(merged.size());
                if (grown == T) break;
                T = grown;
            }
        }
        // Consecutive slots, the group centred among the free ones; objects beyond the
        // free slots get none and are not drawn.
        const int start = T > n ? (T - n) / 2 : 0;
        for (int i = 0; i < n && start + i < T; ++i) Take(chart, objects[static_cast<std::size_t>(i)], merged[static_cast<std::size_t>(start + i)]);
    }

private:
    struct Candidate {
        int set;
        int pos;
    };

    Range MakeRange(int set, const int* list, int listCount, Ext lo, Ext hi) const {
        const WorkingSlots& s = st_.working[static_cast<std::size_t>(set)];
        Range r;
        r.set = set;
        r.list = list;
        r.listCount = listCount;
        int i = 1;
        while (i <= listCount && s.angle[static_cast<std::size_t>(r.Pos(i))] < lo) ++i;
        int j = i;
        while (j <= listCount && s.angle[static_cast<std::size_t>(r.Pos(j))] < hi) ++j;
        r.first = i;
        r.last = j - 1;
        while (r.first <= r.last && Occupied(set, r.Pos(r.first))) ++r.first;
        return r;
    }

    bool Occupied(int set, int pos) const {
        return st_.working[static_cast<std::size_t>(set)].occupant[static_cast<std::size_t>(pos)] != kNoOccupant;
    }

    // Moves the range's ends outwards over up to `q` free slots each way; an occupied slot
    // stops it, so that objects of the neighbouring signs keep their order.
    void Widen(Range& r, int q) const {
        for (int k = 0; k < q && r.first - 1 >= 1 && !Occupied(r.set, r.Pos(r.first - 1)); ++k) --r.first;
        for (int k = 0; k < q && r.last + 1 <= r.listCount && !Occupied(r.set, r.Pos(r.last + 1)); ++k) ++r.last;
    }

    std::vector<Candidate> Merge(const std::vector<Range>& ranges) const {
        std::vector<Ext> angle(1);
        std::vector<int> id(1);
        std::vector<Candidate> all;
        for (const Range& r : ranges)
            for (int i = r.first; i <= r.last; ++i) {
                const int pos = r.Pos(i);
                if (Occupied(r.set, pos)) continue;
                angle.push_back(st_.working[static_cast<std::size_t>(r.set)].angle[static_cast<std::size_t>(pos)]);
                id.push_back(static_cast<int>(all.size()));
                all.push_back({r.set, pos});
            }
        const int count = static_cast<int>(all.size());
        SortByKey(angle.data(), id.data(), 1, count);
        std::vector<Candidate> out;
        out.reserve(all.size());
        for (int i = 1; i <= count; ++i) out.push_back(all[static_cast<std::size_t>(id[static_cast<std::size_t>(i)])]);
        return out;
    }

    void Take(int chart, int object, Candidate c) {
        WorkingSlots& s = st_.working[static_cast<std::size_t>(c.set)];
        s.occupant[static_cast<std::size_t>(c.pos)] = Occupant(chart, object);
        st_.slotOf[static_cast<std::size_t>(chart)][static_cast<std::size_t>(object)] = {c.set, s.index[static_cast<std::size_t>(c.pos)]};
    }

    // The nearest primary slot in longitude; an occupied one sends the object forward to the
    // next free slot of the range, or, at the range's end, shifts the chain of occupants
    // before it one slot back.
    void PlaceInPrimary(int chart, int object, const Range& r) {
        WorkingSlots& s = st_.working[static_cast<std::size_t>(r.set)];
        const Ext lon = st_.frame[static_cast<std::size_t>(chart)][static_cast<std::size_t>(object)];
        int c = r.first;
        while (c < r.last && s.angle[static_cast<std::size_t>(c)] < lon) ++c;
        if (c > r.first && s.angle[static_cast<std::size_t>(c)] >= lon &&
            lon - s.angle[static_cast<std::size_t>(c - 1)] < s.angle[static_cast<std::size_t>(c)] - lon)
            --c;
        int p = c;
        while (p <= r.last && Occupied(r.set, p)) ++p;
        if (p <= r.last) {
            Take(chart, object, {r.set, p});
            return;
        }
        int q = r.last;
        while (q >= 1 && Occupied(r.set, q)) --q;
        if (q < 1) return;  // no free slot before: the object is not drawn
        for (int k = q; k < r.last; ++k) {
            const int occ = s.occupant[static_cast<std::size_t>(k + 1)];
            s.occupant[static_cast<std::size_t>(k + 1)] = kNoOccupant;
            Take(occ / 100, occ % 100, {r.set, k});
        }
        Take(chart, object, {r.set, r.last});
    }

    WheelState& st_;
};

void PrepareSlots(const WheelInput& in, WheelState& st, const Frame& f) {
    const ConfRecord& c = *in.conf;
    for (int set = 0; set < kSlotSets; ++set) {
        const SlotSet& src = in.layout->sets[static_cast<std::size_t>(set)];
        WorkingSlots& w = st.working[static_cast<std::size_t>(set)];
        w.count = std::clamp<int>(src.count, 0, kSlotCapacity);
        for (int p = 0; p < kSlotEntries; ++p) {
            w.angle[static_cast<std::size_t>(p)] = p <= w.count ? Reduce360(src.angle[static_cast<std::size_t>(p)] + f.ref) : 0;
            w.index[static_cast<std::size_t>(p)] = p;
            w.occupant[static_cast<std::size_t>(p)] = kNoOccupant;
        }
        SortByKey(w.angle.data(), w.index.data(), 1, w.count);
        // First slot of each sign; a sign without slots gets an empty range.
        w.firstOfSign.fill(w.count + 1);
        w.firstOfSign[1] = 1;
        int k = 2;
        for (int p = 1; p <= w.count && k <= 12; ++p) {
            const int sign = static_cast<int>(w.angle[static_cast<std::size_t>(p)] / 30) + 1;
            while (k <= 12 && sign >= k) w.firstOfSign[static_cast<std::size_t>(k++)] = p;
        }
    }
    // Overflow lists: the inner band's slots near Radius4, the middle band's slots.
    auto distance = [&](int set, int pos) {
        const SlotSet& src = in.layout->sets[static_cast<std::size_t>(set)];
        const int idx = st.working[static_cast<std::size_t>(set)].index[static_cast<std::size_t>(pos)];
        const Ext dx = src.x[static_cast<std::size_t>(idx)] + c.SlotDX - f.cx;
        const Ext dy = src.y[static_cast<std::size_t>(idx)] + c.SlotDY - f.cy;
        return Round(std::sqrt(dx * dx + dy * dy));
    };
    st.overflow0Count = 0;
    for (int p = 1; p <= st.working[0].count; ++p)
        if (distance(0, p) < c.Radius4 + c.GlyphHeight) st.overflow0[static_cast<std::size_t>(++st.overflow0Count)] = p;
    st.overflow2Count = 0;
    for (int p = 1; p <= st.working[2].count; ++p)
        if (distance(2, p) > c.Radius5 - c.GlyphHeight) st.overflow2[static_cast<std::size_t>(++st.overflow2Count)] = p;
}

void PreparePositions(const WheelInput& in, WheelState& st, const Frame& f, bool twoCharts, int secondCount) {
    for (int chart = 0; chart < 2; ++chart) {
        auto& frame = st.frame[static_cast<std::size_t>(chart)];
        auto& sorted = st.sorted[static_cast<std::size_t>(chart)];
        auto& rank = st.rank[static_cast<std::size_t>(chart)];
        frame.fill(0);
        sorted.fill(-1);
        rank.fill(-1);
        for (auto& s : st.sectorObjects[static_cast<std::size_t>(chart)]) s.fill(-1);
        const int count = chart == kNatal ? kWheelObjects : (twoCharts ? secondCount : 0);
        st.sortedCount[static_cast<std::size_t>(chart)] = count;
        for (int k = 0; k < count; ++k) {
            const Ext lon = chart == kNatal ? in.positions[static_cast<std::size_t>(k)] : in.secondPositions[static_cast<std::size_t>(k)];
            frame[static_cast<std::size_t>(k)] = f.rotation == 1 ? Reduce360(lon) : Reduce360(2 * f.ref + 360 - lon);
        }
        std::array<Ext, kStateEntries> keys = frame;
        for (int k = 0; k < count; ++k) sorted[static_cast<std::size_t>(k)] = k;
        SortByKey(keys.data(), sorted.data(), 0, count - 1);
        std::array<int, 13> filled{};
        for (int i = 0; i < count; ++i) {
            const int o = sorted[static_cast<std::size_t>(i)];
            rank[static_cast<std::size_t>(o)] = i;
            if (!IsWheelObject(o)) continue;  // only drawn objects take slots
            const int s = SignOfLongitude(frame[static_cast<std::size_t>(o)]);
            st.sectorObjects[static_cast<std::size_t>(chart)][static_cast<std::size_t>(s)][static_cast<std::size_t>(filled[static_cast<std::size_t>(s)]++)] = o;
        }
    }
}

void BuildGroups(const WheelInput& in, WheelState& st) {
    for (auto& g : st.group) g.fill(false);
    const OrbTables& t = *in.tables;
    const auto& sorted = st.sorted[kNatal];
    for (int i = 0; i < kWheelObjects; ++i) {
        const int b = sorted[static_cast<std::size_t>(i)];
        if (!TakesPart(t, b)) continue;
        for (int step = 1; step < kWheelObjects; ++step) {
            const int d = sorted[static_cast<std::size_t>((i + step) % kWheelObjects)];
            if (!TakesPart(t, d)) continue;
            Ext dist = std::fabs(Reduce360(in.positions[static_cast<std::size_t>(d)]) - Reduce360(in.positions[static_cast<std::size_t>(b)]));
            if (dist > 180) dist = 360 - dist;
            const double orb = t.pairOrbs.v[static_cast<std::size_t>(ObjectClass(b))][static_cast<std::size_t>(ObjectClass(d))];
            if (dist < orb) {
                st.group[static_cast<std::size_t>(b)][static_cast<std::size_t>(b)] = true;
                st.group[static_cast<std::size_t>(b)][static_cast<std::size_t>(d)] = true;
            }
        }
    }
    // A group wholly inside another one is dropped.
    auto size = [&](int g) { return static_cast<int>(std::count(st.group[static_cast<std::size_t>(g)].begin(), st.group[static_cast<std::size_t>(g)].end(), true)); };
    for (int i = 0; i < kWheelObjects - 1; ++i) {
        const int b = sorted[static_cast<std::size_t>(i)];
        for (int j = i + 1; j < kWheelObjects; ++j) {
            const int e = sorted[static_cast<std::size_t>(j)];
            int common = 0;
            for (int m = 0; m < kWheelObjects; ++m)
                if (st.group[static_cast<std::size_t>(b)][static_cast<std::size_t>(m)] && st.group[static_cast<std::size_t>(e)][static_cast<std::size_t>(m)]) ++common;
            if (common == size(e))
                st.group[static_cast<std::size_t>(e)].fill(false);
            else if (common == size(b))
                st.group[static_cast<std::size_t>(b)].fill(false);
        }
    }
}

std::string Trimmed(std::string_view s, std::size_t max = std::string::npos) {
    std::string t = Trim(s);
    if (t.size() > max) t.resize(max);
    return t;
}

void DrawHeader(Canvas& cv, const WheelInput& in) {
    const DataRecord& r = in.record;
    auto keepInside = [&](int x, std::string_view text) { return std::max(0, std::min(x, in.width - cv.TextWidth(text) - 2)); };
    cv.font.name = "arial";
    cv.font.SetSize(10);
    cv.font.colour = kBlack;
    const std::string place = Trimmed(in.natalSelected ? r.birthPlace : r.residence);
    const int n = static_cast<int>(place.size());
    cv.TextOut(keepInside(480 + Round((170.0L - 8 * n) / 2), place), 1, place);
    const std::string coords = CoordinateText(in.latitude) + " " + CoordinateText(in.longitude);
    cv.TextOut(keepInside(520, coords), 15, coords);
    const std::string hs = Trimmed(HouseSystemName(in.houseSystem));
    cv.TextOut(keepInside(540, hs), 30, hs);
    cv.TextOut(140, 1, Trimmed(r.name, 22));
    const std::string& tm = r.birthTime;
    if (tm.size() >= 6) cv.TextOut(140, 30, tm.substr(0, 2) + ":" + tm.substr(2, 2) + ":" + tm.substr(4, 2));

    cv.font.name = std::string(kGlyphFontName);
    cv.font.SetSize(10);
    const std::string& d = r.birthDate;
    if (d.size() < 9) return;
    std::string text = d.substr(0, 2) + "." + d.substr(2, 2) + ".";
    try {
        text += std::to_string(StrToInt(d.substr(4, 5)));
        Ext jd = 0;
        int day = JulianDayFromText(d, r.birthZone, r.birthTime, jd);
        if (StrToInt(tm.substr(0, 2)) < 12 && !in.dayFlag) day = day - 1 == 0 ? 7 : day - 1;
        const std::array<int, 2> rulers = DayRulers(day);
        text += "  " + One(128 + rulers[0]);
        if (rulers[1] >= 0) text += " " + One(128 + rulers[1]);
    } catch (const std::exception&) {
        // A record whose texts do not parse shows its date without the day rulers.
    }
    cv.TextOut(140, 15, text);
}

void DrawLegend(Canvas& cv, const WheelInput& in) {
    const ConfRecord& c = *in.conf;
    cv.font.name = std::string(kGlyphFontName);
    cv.font.colour = kBlack;
    // Columns at LegendX + 14 (retrograde mark) and + 24 (sign and degrees), moved right
    // where the glyph font's symbols are wider, so that a filled text cell never cuts into
    // the symbol before it.
    cv.font.SetSize(14);
    int objectWidth = 0, cuspWidth = 0;
    for (int k = 0; k <= 26; ++k) {
        if (!LegendShows(k, in.tables->objectOrbs)) continue;
        const int w = cv.TextWidth(One(LegendGlyph(k)));
        (k <= 20 ? objectWidth : cuspWidth) = std::max(k <= 20 ? objectWidth : cuspWidth, w);
    }
    const int retroX = c.LegendX + std::max(14, objectWidth);
    const int signX = std::max({c.LegendX + 24, retroX + cv.TextWidth(One(kRetrogradeGlyph)), c.LegendX + cuspWidth + 2});
    int row = 0;
    for (int k = 0; k <= 26; ++k) {
        if (!LegendShows(k, in.tables->objectOrbs)) continue;
        const int y = 19 * row++;
        cv.font.SetSize(14);
        cv.TextOut(c.LegendX, y, One(LegendGlyph(k)));
        if (k <= 20 && k != 13 && in.speeds[static_cast<std::size_t>(k)] < 0) cv.TextOut(retroX, y, One(kRetrogradeGlyph));
        cv.font.SetSize(12);
        const Ext lon = Reduce360(in.positions[static_cast<std::size_t>(k)]);
        const int sign = SignOfLongitude(lon);
        const std::string dms = FormatDMS(lon - 30 * (sign - 1));
        cv.TextOut(signX, y, One(SignGlyph(sign)) + " " + dms.substr(1));
    }
}

void DrawObject(Canvas& cv, const WheelInput& in, WheelState& st, const Frame& f, int chart, int object) {
    const ConfRecord& c = *in.conf;
    const Colour colour = chart == kNatal ? kBlack : kGreen;
    const Ext lon = chart == kNatal ? in.positions[static_cast<std::size_t>(object)] : in.secondPositions[static_cast<std::size_t>(object)];
    const Ext speed = chart == kNatal ? in.speeds[static_cast<std::size_t>(object)] : in.secondSpeeds[static_cast<std::size_t>(object)];
    const SlotRef slot = st.slotOf[static_cast<std::size_t>(chart)][static_cast<std::size_t>(object)];
    cv.pen.colour = colour;
    if (slot.set >= 0) {
        const SlotSet& s = in.layout->sets[static_cast<std::size_t>(slot.set)];
        const int x = s.x[static_cast<std::size_t>(slot.index)];
        const int y = s.y[static_cast<std::size_t>(slot.index)];
        cv.font.colour = colour;
        cv.TextRect({x, y, x + kGlyphCellWidth, y + kGlyphCellHeight}, x + 1, y + 1, One(WheelGlyph(object)));
        if (speed < 0 && object != 13) {
            const int x0 = x + c.SignDX + 3;
            const int y0 = y + c.TextDY;
            const int x1 = x0 + c.TextDX + 2;
            const int y1 = y0 + c.HouseDY;
            cv.Line(x0, y0, x0, y0 + 6);
            cv.Arc({x0 - 4, y0, x1, y1}, {x0, y0 + 4}, {x0, y0});
            cv.SetPixel(x1 - 2, y0 + 4, colour);
            cv.SetPixel(x1 - 1, y0 + 4, colour);
            cv.SetPixel(x1 - 2, y0 + 5, colour);
            cv.SetPixel(x1 - 1, y0 + 5, colour);
        }
    }
    const Ext th = f.Angle(lon);
    f.Radial(cv, th, c.Radius4, c.Radius4 - 5);
    f.Radial(cv, th, c.Radius5 - 2, c.Radius5 + 3);
    st.tickPoint[static_cast<std::size_t>(chart)][static_cast<std::size_t>(object)] = f.At(c.Radius4, th);
    st.aspectPoint[static_cast<std::size_t>(chart)][static_cast<std::size_t>(object)] = f.At(c.Radius5 - 2, th);
    st.hasPoints[static_cast<std::size_t>(chart)][static_cast<std::size_t>(object)] = true;
    cv.pen.colour = kBlack;
    cv.font.colour = kBlack;
}

int AspectRow(int object) {
    if (object <= 9) return object;
    if (object == 15) return 10;
    if (object == 13) return 11;
    return -1;
}

}  // namespace

WheelState::WheelState() {
    for (auto& row : aspectTable) row.fill(-1);
    rotationCaption = RotationCaption(1);
}

void FillWheelChart(WheelInput& in, const ChartTables& working, const std::array<Ext, 13>& shownCusps,
                    const ChartPositions& computed, const GalaxyCatalogue& galaxies) {
    for (int k = 0; k < kWheelObjects; ++k) {
        in.positions[static_cast<std::size_t>(k)] = working.positions[static_cast<std::size_t>(k)];
        in.speeds[static_cast<std::size_t>(k)] = working.speeds[static_cast<std::size_t>(k)];
    }
    in.cusps = shownCusps;
    for (int h = 1; h <= 12; ++h) {
        in.positions[static_cast<std::size_t>(20 + h)] = shownCusps[static_cast<std::size_t>(h)];
        in.speeds[static_cast<std::size_t>(20 + h)] = 0;
    }
    in.dayFlag = computed.dayFlag;
    for (int s = 0; s < kStarCount; ++s) in.stars[static_cast<std::size_t>(s)] = computed.stars[static_cast<std::size_t>(s)];
    for (int g = 0; g < kGalaxyCount; ++g) {
        in.galaxies[static_cast<std::size_t>(g)] = computed.galaxies[static_cast<std::size_t>(g)];
        in.galaxyThird[static_cast<std::size_t>(g)] = galaxies.entries[static_cast<std::size_t>(g)].mark;
    }
}

std::string RotationCaption(int rotation) {
    return Utf8ToCp1251(rotation == 1 ? "вращение+" : "вращение-");
}

void BrotationClick(WheelState& state, ConfRecord& conf) {
    if (state.rotationCaption == RotationCaption(1)) {
        state.rotationCaption = RotationCaption(-1);
        conf.Rotation = -1;
    } else {
        state.rotationCaption = RotationCaption(1);
        conf.Rotation = 1;
    }
}

bool IsWheelObject(int object) { return (object >= 0 && object <= 9) || object == 13 || object == 15; }

bool LegendShows(int entry, const ObjectOrbs& orbs) {
    if (entry < 0 || entry > 26) return false;
    // The cyclic points and Chiron only when their class's orbs are in use.
    if (entry == 10 || entry == 11 || entry == 16) return orbs.cls[static_cast<std::size_t>(ObjectClass(entry))].visible();
    return true;
}

std::array<int, 2> DayRulers(int dayNumber) {
    switch (dayNumber) {
        case 2: return {5, 0};
        case 3: return {7, 12};
        case 4: return {4, 1};
        case 5: return {6, 10};
        case 6: return {3, 2};
        case 7: return {9, -1};
        default: return {8, -1};
    }
}

std::string CoordinateText(Ext value) {
    const Ext a = std::fabs(value);
    long long deg = static_cast<long long>(IntPart(a));
    long long min = static_cast<long long>(RoundEven(FracPart(a) * 60));
    if (min == 60) {  // 55.9999 is 56°00', not 55°60'
        ++deg;
        min = 0;
    }
    std::string s = value < 0 ? "-" : "+";
    s += std::to_string(deg) + "\xB0" + std::to_string(min) + "'";
    return s;
}

std::string HouseSystemName(int system) {
    static const char* const kNames[] = {"Кох", "Плацидус", "Равнодомная от МС", "Равнодомная от Асц"};
    if (system < 0 || system > 3) return {};
    return Utf8ToCp1251(kNames[system]);
}

void PBChartPaint(Canvas& cv, const WheelInput& in, WheelState& st) {
    const ConfRecord& c = *in.conf;
    const OrbTables& tables = *in.tables;
    Frame f;
    f.c = &c;
    f.cx = WheelCentreX(c);
    f.cy = c.CentreY;
    f.rotation = c.Rotation == -1 ? -1 : 1;
    st.rotationCaption = RotationCaption(f.rotation);
    f.ref = Reduce360(f.rotation == 1 ? in.cusps[1] : in.cusps[7]);
    st.refAngle = f.ref;

    const bool twoCharts = c.SecondChartCount > 0 || c.SecondChartOn == 1;
    const int secondCount = kWheelObjects - (c.SecondChartCount > 0 ? 4 : 0);

    // 1-3: positions, slots, conjunction groups.
    PreparePositions(in, st, f, twoCharts, secondCount);
    PrepareSlots(in, st, f);
    for (auto& chart : st.slotOf) chart.fill(SlotRef{});
    for (auto& chart : st.hasPoints) chart.fill(false);
    if (!twoCharts)
        BuildGroups(in, st);
    else
        for (auto& g : st.group) g.fill(false);

    // 4. Background and header.
    cv.brush = {in.backColour, BrushStyle::Solid};
    cv.pen = Pen{};
    f.Circle(cv, c.Radius1);
    DrawHeader(cv, in);

    // 5. Legend.
    DrawLegend(cv, in);

    // 6. Rings.
    cv.font.SetSize(14);
    for (int r : {c.Radius2, c.Radius3 + 5, c.Radius3, c.Radius4, c.Radius5}) f.Circle(cv, r);

    // 7. Sign boundaries and degree ticks.
    const Ext m = f.ref - 30 * IntPart(f.ref / 30);
    const Ext phi0 = f.rotation * (30 - m);
    for (int k = 1; k <= 12; ++k) {
        const Ext th = 30 * (k - 1) + phi0;
        cv.pen.width = 1;
        f.Radial(cv, th, c.Radius2 + 2, c.Radius3 - 4);
        cv.pen.width = 2;
        for (int t = 5; t <= 25; t += 5) f.Radial(cv, th + t, c.Radius3, c.Radius3 + (t == 10 || t == 20 ? 10 : 5));
        cv.pen.width = 1;
    }

    // 8. Sign glyphs.
    cv.brush.style = BrushStyle::Clear;
    cv.font.name = std::string(kGlyphFontName);
    cv.font.SetSize(16);
    const int M = Round((c.Radius2 + c.Radius3) / 2.0L) - 1;
    for (int k = 1; k <= 12; ++k) {
        int s = static_cast<int>(IntPart(f.ref / 30)) + 1 + k;
        if (s > 12) s -= 12;
        const Ext th = (f.rotation * (30 * (k - 1) + 15) + phi0) * kDegToRad;
        cv.TextOut(f.cx - Round(M * std::cos(th)) - c.SignDX - 2, Round(M * std::sin(th)) + f.cy - c.GlyphHeight, One(SignGlyph(s)));
    }

    // 9. House cusps, the angular ones reaching further out.
    cv.pen.width = 2;
    for (int h = 1; h <= 12; ++h) {
        const bool angular = h == 1 || h == 4 || h == 7 || h == 10;
        f.Radial(cv, f.Angle(in.cusps[static_cast<std::size_t>(h)]), c.Radius4 - 5, c.Radius1 + (angular ? 25 : 5));
    }
    cv.pen.width = 1;

    // 10. House numbers in the middle of their houses.
    const Ext houseR = Round((c.Radius1 + c.Radius2) / 2.0L);
    for (int h = 1; h <= 12; ++h) {
        const int g = h == 12 ? 1 : h + 1;
        const Ext span = Reduce360(in.cusps[static_cast<std::size_t>(g)] - in.cusps[static_cast<std::size_t>(h)]);
        const Ext th = f.Angle(in.cusps[static_cast<std::size_t>(h)]) + f.rotation * Round(span / 2);
        const Point p = f.TextAt(houseR, th);
        cv.TextOut(p.x - c.SlotDX, p.y - c.HouseDY + 3, One(HouseGlyph(h)));
    }

    // 11. Object glyphs, placed sign by sign, then drawn.
    cv.brush = {in.backColour, BrushStyle::Solid};
    cv.font.height = c.GlyphHeight + 6;
    Placer placer(st);
    for (int s = 1; s <= 12; ++s) {
        placer.Place(kNatal, s, !twoCharts, 1);
        if (twoCharts) placer.Place(kSecond, s, false, c.SecondInnerBand == 1 ? 0 : 1);
    }
    for (int chart = 0; chart < (twoCharts ? 2 : 1); ++chart)
        for (int s = 1; s <= 12; ++s)
            for (int o : st.sectorObjects[static_cast<std::size_t>(chart)][static_cast<std::size_t>(s)]) {
                if (o < 0) break;
                DrawObject(cv, in, st, f, chart, o);
            }

    // 12. Conjunction ellipses.
    if (!twoCharts) {
        cv.brush.style = BrushStyle::Clear;
        cv.pen = {kRed, 1, PenStyle::Solid};
        for (int i = 0; i < kWheelObjects; ++i) {
            if (!TakesPart(tables, i)) continue;
            int left = 1 << 20, top = 1 << 20, right = 0, bottom = 0;
            for (int mbr = 0; mbr < kWheelObjects; ++mbr) {
                if (!st.group[static_cast<std::size_t>(i)][static_cast<std::size_t>(mbr)]) continue;
                const SlotRef sl = st.slotOf[kNatal][static_cast<std::size_t>(mbr)];
                if (sl.set < 0) continue;
                const SlotSet& ss = in.layout->sets[static_cast<std::size_t>(sl.set)];
                left = std::min(left, ss.x[static_cast<std::size_t>(sl.index)]);
                top = std::min(top, ss.y[static_cast<std::size_t>(sl.index)]);
                right = std::max(right, ss.x[static_cast<std::size_t>(sl.index)]);
                bottom = std::max(bottom, ss.y[static_cast<std::size_t>(sl.index)]);
            }
            if (right < left) continue;  // an empty group, or none of it placed
            cv.Ellipse({left - c.TextDX, top - c.HouseDY, right + c.GlyphWidth + c.TextDX, bottom + c.GlyphHeight + c.HouseDY});
        }
        cv.pen = Pen{};
    }

    // 13. Aspect lines, with the detector in its ordinary mode.
    ConfRecord detector = c;
    detector.DetectorMode = 0;
    cv.pen = Pen{};
    auto line = [&](int chartA, int a, int b) {
        const Ext lonA = chartA == kNatal ? in.positions[static_cast<std::size_t>(a)] : in.secondPositions[static_cast<std::size_t>(a)];
        const Ext spdA = chartA == kNatal ? in.speeds[static_cast<std::size_t>(a)] : in.secondSpeeds[static_cast<std::size_t>(a)];
        const AspectResult r = FindAspect({a, lonA, spdA}, {b, in.positions[static_cast<std::size_t>(b)], in.speeds[static_cast<std::size_t>(b)]},
                                          tables.aspects, tables, detector);
        if (chartA == kNatal && AspectRow(a) >= 0 && AspectRow(b) >= 0) {
            st.aspectTable[static_cast<std::size_t>(AspectRow(a))][static_cast<std::size_t>(AspectRow(b))] = r.aspect;
            st.aspectTable[static_cast<std::size_t>(AspectRow(b))][static_cast<std::size_t>(AspectRow(a))] = r.aspect;
        }
        if (r.aspect <= 0 || r.aspect >= kAspectCount) return;
        if (!st.hasPoints[static_cast<std::size_t>(chartA)][static_cast<std::size_t>(a)] || !st.hasPoints[kNatal][static_cast<std::size_t>(b)]) return;
        cv.pen.colour = static_cast<Colour>(tables.aspects.colour[static_cast<std::size_t>(r.aspect)]);
        const Point pa = st.aspectPoint[static_cast<std::size_t>(chartA)][static_cast<std::size_t>(a)];
        const Point pb = st.aspectPoint[kNatal][static_cast<std::size_t>(b)];
        cv.Line(pa.x, pa.y, pb.x, pb.y);
    };
    if (!twoCharts) {
        for (int a = 0; a < kWheelObjects; ++a)
            for (int b = a + 1; b < kWheelObjects; ++b)
                if (TakesPart(tables, a) && TakesPart(tables, b)) line(kNatal, a, b);
    } else {
        for (int a = 0; a < secondCount; ++a) {
            if (!TakesPart(tables, a)) continue;
            for (int b = 0; b < kWheelObjects; ++b) {
                const bool natalDrawn = b <= 9 || (c.SecondChartCount > 0 && (b == 13 || b == 15));
                if (natalDrawn && ClassVisible(tables, b)) line(kSecond, a, b);
            }
        }
    }

    // 14-16. Galaxy and star marks, in the font the glyphs left set.
    cv.pen = Pen{};
    cv.brush.style = BrushStyle::Clear;
    cv.font.colour = kBlack;
    if (c.GalaxyMarksOn == 1)
        for (int g = 0; g < kGalaxyCount; ++g) {
            if (!(in.galaxyThird[static_cast<std::size_t>(g)] > 0.59L)) continue;
            const Point p = f.TextAt(c.Radius2 + 3, f.Angle(in.galaxies[static_cast<std::size_t>(g)].lon));
            cv.TextOut(p.x - 2, p.y, "o");
        }
    if (c.StarMarksOn == 1)
        for (int s = 0; s < kStarCount; ++s) {
            const Point p = f.TextAt(c.Radius3 - 5, f.Angle(in.stars[static_cast<std::size_t>(s)].lon));
            cv.TextOut(p.x - 3, p.y + 4, "*");
        }
    cv.pen = Pen{};
}

}  // namespace zori::display
