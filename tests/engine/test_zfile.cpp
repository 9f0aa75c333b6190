#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "engine/cp1251.h"
#include "engine/zfile.h"

using namespace zori;
namespace fs = std::filesystem;

namespace {
struct TempDir {
    fs::path p;
    TempDir() {
        p = fs::temp_directory_path() / ("zori_test_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(p);
        fs::create_directories(p);
    }
    ~TempDir() { fs::remove_all(p); }
    std::string operator/(const std::string& n) const { return (p / n).string(); }
};

Bytes Enc(long double v) {
    Bytes b(10);
    EncodeExtended(v, b.data());
    return b;
}
}  // namespace

TEST(Extended, KnownBytePatterns) {
    struct { long double v; const char* hex; } cases[] = {
        {1.0L, "0000000000000080ff3f"},
        {-2.0L, "000000000000008000c0"},
        {0.5L, "0000000000000080fe3f"},
        {3.0L, "00000000000000c00040"},
        {0.0L, "00000000000000000000"},
        {-0.0L, "00000000000000000080"},
        {1e8L, "000000000020bcbe1940"},
        {std::numeric_limits<long double>::denorm_min(), "01000000000000000000"},
        {HUGE_VALL, "0000000000000080ff7f"},
    };
    for (auto& c : cases) {
        Bytes b = Enc(c.v);
        char hex[21];
        for (int i = 0; i < 10; ++i) std::snprintf(hex + 2 * i, 3, "%02x", b[i]);
        EXPECT_STREQ(hex, c.hex) << static_cast<double>(c.v);
        Bytes raw(10);
        for (int i = 0; i < 10; ++i) raw[i] = static_cast<std::uint8_t>(std::stoi(std::string(c.hex + 2 * i, 2), nullptr, 16));
        long double back = DecodeExtended(raw.data());
        EXPECT_EQ(std::memcmp(&back, &c.v, 10), 0) << static_cast<double>(c.v);
    }
    EXPECT_TRUE(std::isnan(DecodeExtended(Enc(std::nanl("")).data())));
}

TEST(Extended, RoundTripIsBitExact) {
    using L = std::numeric_limits<long double>;
    std::vector<long double> vals = {
        0.0L, -0.0L, L::min(), -L::min(), L::denorm_min(), L::min() / 3, -L::min() / 1024, L::max(), -L::max(),
        L::epsilon(), 1 + L::epsilon(), 3.14159265358979323846264338327950288L, 1e-4000L, 1e4000L, 2451545.0L,
        0.017453292519943295L, 1.0L / 3,
    };
    std::uint64_t x = 88172645463325252ULL;  // xorshift: random mantissas and exponents
    for (int i = 0; i < 20000; ++i) {
        x ^= x << 13; x ^= x >> 7; x ^= x << 17;
        long double v = std::ldexp(static_cast<long double>(x | 1ULL << 63), static_cast<int>(x % 32000) - 16000 - 63);
        vals.push_back((x & 2) ? -v : v);
    }
    for (long double v : vals) {
        long double back = DecodeExtended(Enc(v).data());
        ASSERT_EQ(std::memcmp(&back, &v, 10), 0) << static_cast<double>(v);
    }
}

TEST(Cp1251, EveryByteRoundTripsThroughUtf8) {
    for (int b = 0; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        std::string u = Cp1251ToUtf8(one);
        EXPECT_EQ(Utf8ToCp1251(u), one) << b;
    }
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
    EXPECT_EQ(Cp1251ToUtf8("\xCC\xCE\xD1\xCA\xC2\xC0"), "МОСКВА");
    EXPECT_EQ(Cp1251ToUtf8("\xA8\xB8\xB9\xB0"), "Ёё№°");
    EXPECT_EQ(Utf8ToCp1251("Широта"), "\xD8\xE8\xF0\xEE\xF2\xE0");
    EXPECT_EQ(Utf8ToCp1251("日"), "?");
    EXPECT_EQ(Utf8ToCp1251("\xFF" "a"), "?a");
    EXPECT_EQ(UpperCp1251(Utf8ToCp1251("москва ёлки abc")), Utf8ToCp1251("МОСКВА ЁЛКИ ABC"));
}

TEST(Records, WriterAndReaderAgreeOnLayout) {
    RecordWriter w;
    w.u8(7).i16(-2).i32(-100000).f64(0.25).ext(-1.5L).str(Utf8ToCp1251("Москва"), 10).str("long text here", 4);
    ASSERT_EQ(w.size(), 1u + 2 + 4 + 8 + 10 + 11 + 5);
    Bytes b = w.take();
    EXPECT_EQ(b[25], 6);      // length byte
    EXPECT_EQ(b[32], 0);      // tail of the string zeroed
    EXPECT_EQ(b[36], 4);      // cut to capacity
    RecordReader r(b, "x");
    EXPECT_EQ(r.u8(), 7);
    EXPECT_EQ(r.i16(), -2);
    EXPECT_EQ(r.i32(), -100000);
    EXPECT_EQ(r.f64(), 0.25);
    EXPECT_EQ(r.ext(), -1.5L);
    EXPECT_EQ(Cp1251ToUtf8(r.str(10)), "Москва");
    EXPECT_EQ(r.str(4), "long");
    EXPECT_THROW(r.u8(), IoError);
    // A damaged length byte never reads past the field; bytes after the text are ignored.
    Bytes d = {200, 'a', 'b', 'c', 9};
    RecordReader rd(d);
    EXPECT_EQ(rd.str(3), "abc");
    EXPECT_EQ(rd.u8(), 9);
}

TEST(Records, FileOperationsAndErrorsNameTheFile) {
    TempDir t;
    RecordFile f(t / "r.dta", 4);
    EXPECT_FALSE(f.exists());
    try {
        f.count();
        FAIL();
    } catch (const IoError& e) {
        EXPECT_NE(std::string(e.what()).find("r.dta"), std::string::npos);
        EXPECT_EQ(e.operation(), "open");
    }
    f.create({{1, 2, 3, 4}, {5, 6, 7, 8}});
    EXPECT_EQ(f.count(), 2u);
    f.append({9, 9, 9, 9});
    f.write(0, {0, 0, 0, 0});
    f.write(3, {4, 4, 4, 4});  // at the end: appends
    EXPECT_EQ(f.count(), 4u);
    EXPECT_EQ(f.read(0), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(f.read(2), (Bytes{9, 9, 9, 9}));
    EXPECT_THROW(f.read(4), IoError);
    EXPECT_THROW(f.write(6, {1, 1, 1, 1}), IoError);
    EXPECT_THROW(f.append({1, 2}), IoError);
    // A short tail (an interrupted write) is not a record; readAll refuses the file.
    WriteWholeFileAtomic(t / "r.dta", Bytes{1, 2, 3, 4, 5, 6});
    EXPECT_EQ(f.count(), 1u);
    EXPECT_THROW(f.readAll(), IoError);
    EXPECT_THROW(f.read(1), IoError);
    f.append({7, 7, 7, 7});  // overwrites the partial tail
    EXPECT_EQ(ReadWholeFile(t / "r.dta"), (Bytes{1, 2, 3, 4, 7, 7, 7, 7}));
}

TEST(Records, AtomicRewriteLeavesNoTemporaryAndKeepsOldFileOnFailure) {
    TempDir t;
    std::string p = t / "conf.rec";
    WriteWholeFileAtomic(p, Bytes{1, 2, 3});
    WriteWholeFileAtomic(p, Bytes{4, 5});
    EXPECT_EQ(ReadWholeFile(p), (Bytes{4, 5}));
    EXPECT_FALSE(FileExists(p + ".tmp"));
    // Writing into a folder that does not exist fails with the file named, nothing changes.
    EXPECT_THROW(WriteWholeFileAtomic(t / "nodir/x.dta", Bytes{1}), IoError);
    // A target that cannot be replaced (a folder in its place) keeps what was there.
    fs::create_directories(t.p / "busy.dta" / "sub");
    EXPECT_THROW(WriteWholeFileAtomic(t / "busy.dta", Bytes{1}), IoError);
    EXPECT_TRUE(fs::is_directory(t.p / "busy.dta"));
    EXPECT_FALSE(FileExists(t / "busy.dta.tmp"));
}

TEST(TextFiles, Cp1251LinesWithCrLf) {
    TempDir t;
    std::string p = t / "town.txt";
    WriteTextLines(p, {Utf8ToCp1251("МОСКВА"), "", "x"});
    Bytes b = ReadWholeFile(p);
    EXPECT_EQ(b.size(), 6u + 2 + 2 + 1 + 2);
    EXPECT_EQ(b[6], '\r');
    EXPECT_EQ(b[7], '\n');
    auto lines = ReadTextLines(p);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Cp1251ToUtf8(lines[0]), "МОСКВА");
    EXPECT_EQ(lines[1], "");
    WriteWholeFileAtomic(p, Bytes{'a', '\n', 'b'});
    EXPECT_EQ(ReadTextLines(p), (std::vector<std::string>{"a", "b"}));
    EXPECT_THROW(ReadTextLines(t / "missing.txt"), IoError);
}
