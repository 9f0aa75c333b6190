#pragma once
// Charts for the wheel tests and renders: positions (degrees) of objects 0..20, speeds by
// sign, and a cusp set, with the standard settings and slot layout of the build's data.
// The positions are rounded values of real charts, enough for the picture.
#include <array>
#include <string>

#include "aspects/settings.h"
#include "display/SlotLayout.h"
#include "display/Wheel.h"
#include "engine/cp1251.h"

namespace wheel_fixture {

using zori::Ext;

struct Chart {
    const char* name;  // UTF-8
    const char* date;  // DDMM+YYYY
    const char* time;  // HHMMSS
    const char* zone;
    const char* place;  // UTF-8
    Ext latitude, longitude;
    std::array<Ext, 21> positions;
    std::array<int, 21> retrograde;
    std::array<Ext, 13> cusps;
};

// An ordinary chart, planets spread over the signs.
inline const Chart kOrdinary{
    "Иванов Пётр", "1204+1961", "093000", "+0300", "МОСКВА", 55.75, 37.62,
    {227.5, 250.9, 145.1, 299.2, 296.4, 122.3, 357.0, 340.8, 306.7, 22.2, 95.0, 180.0, 144.3, 143.9, 210.2, 205.8,
     336.6, 17.9, 98.0, 160.3, 230.1},
    {1, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0},
    {0, 101.4, 121.6, 141.7, 165.2, 195.9, 236.6, 281.4, 301.6, 321.7, 345.2, 15.9, 56.6}};

// February 1962: seven bodies in Aquarius.
inline const Chart kStellium{
    "Стеллиум Водолея", "0402+1962", "233000", "+0300", "МОСКВА", 55.75, 37.62,
    {219.6, 223.3, 148.3, 304.4, 313.9, 304.8, 312.7, 327.4, 316.4, 315.4, 20.0, 250.0, 144.7, 144.4, 160.0, 161.5,
     320.2, 40.0, 250.0, 80.0, 190.0},
    {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0},
    {0, 212.8, 240.5, 272.1, 306.3, 339.0, 7.2, 32.8, 60.5, 92.1, 126.3, 159.0, 187.2}};

// Another chart for the mirrored wheel.
inline const Chart kMirror{
    "Новгородцева Анна", "2309+1985", "181500", "+0400", "НОВОСИБИРСК", 55.03, 82.92,
    {212.9, 241.6, 254.0, 232.0, 303.3, 164.5, 152.9, 190.2, 63.8, 180.5, 40.0, 300.0, 41.2, 41.5, 90.0, 92.3,
     69.0, 120.0, 15.0, 200.0, 330.0},
    {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0},
    {0, 332.4, 10.8, 40.3, 64.5, 86.0, 107.9, 152.4, 190.8, 220.3, 244.5, 266.0, 287.9}};

struct Fixture {
    zori::Settings settings;
    zori::display::SlotLayout layout;
    Fixture() {
        const std::string dir = ZORI_TEST_DATA_DIR;
        zori::LoadAllSettings(dir, settings, nullptr, '.');
        settings.conf.SlotDY = 8;
        layout = zori::display::LoadSlotLayout(zori::JoinPath(dir, zori::display::kSlotLayoutFile));
    }
    zori::display::WheelInput Input(const Chart& ch) const {
        zori::display::WheelInput in;
        for (int k = 0; k < 21; ++k) {
            in.positions[static_cast<std::size_t>(k)] = ch.positions[static_cast<std::size_t>(k)];
            in.speeds[static_cast<std::size_t>(k)] = k >= 17 ? 360 : (ch.retrograde[static_cast<std::size_t>(k)] ? -0.05L : 0.1L);
        }
        for (int h = 1; h <= 12; ++h) {
            in.cusps[static_cast<std::size_t>(h)] = ch.cusps[static_cast<std::size_t>(h)];
            in.positions[static_cast<std::size_t>(20 + h)] = ch.cusps[static_cast<std::size_t>(h)];
        }
        in.record.name = zori::Utf8ToCp1251(ch.name);
        in.record.birthDate = ch.date;
        in.record.birthTime = ch.time;
        in.record.birthZone = ch.zone;
        in.record.birthPlace = zori::Utf8ToCp1251(ch.place);
        in.record.residence = in.record.birthPlace;
        in.latitude = ch.latitude;
        in.longitude = ch.longitude;
        in.houseSystem = settings.houseSystem;
        in.conf = &settings.conf;
        in.tables = &settings.tables;
        in.layout = &layout;
        in.backColour = static_cast<zori::display::Colour>(settings.backColour.colour);
        return in;
    }
};

}  // namespace wheel_fixture
