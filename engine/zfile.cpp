#include "engine/zfile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace zori {

// ---- 80-bit extended ------------------------------------------------------------------

void EncodeExtended(long double v, std::uint8_t out[10]) {
    std::uint64_t mant = 0;
    unsigned exp = 0;
    bool neg = std::signbit(v);
    long double a = std::fabs(v);
    if (std::isnan(v)) {
        exp = 0x7FFF;
        mant = 0xC000000000000000ULL;
    } else if (std::isinf(v)) {
        exp = 0x7FFF;
        mant = 0x8000000000000000ULL;
    } else if (a != 0) {
        int e = 0;
        long double m = std::frexp(a, &e);  // a = m * 2^e, m in [0.5, 1)
        int biased = e - 1 + 16383;
        if (biased >= 0x7FFF) {  // cannot happen for an 80-bit long double; saturate to infinity
            exp = 0x7FFF;
            mant = 0x8000000000000000ULL;
        } else if (biased <= 0) {  // denormal: value = mant * 2^-16445
            exp = 0;
            mant = static_cast<std::uint64_t>(std::ldexp(m, e + 16445));
        } else {
            exp = static_cast<unsigned>(biased);
            mant = static_cast<std::uint64_t>(std::ldexp(m, 64));
        }
    }
    for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(mant >> (8 * i));
    unsigned se = exp | (neg ? 0x8000u : 0u);
    out[8] = static_cast<std::uint8_t>(se & 0xFF);
    out[9] = static_cast<std::uint8_t>(se >> 8);
}

long double DecodeExtended(const std::uint8_t in[10]) {
    std::uint64_t mant = 0;
    for (int i = 0; i < 8; ++i) mant |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    unsigned se = in[8] | (static_cast<unsigned>(in[9]) << 8);
    bool neg = (se & 0x8000u) != 0;
    int exp = static_cast<int>(se & 0x7FFFu);
    long double v;
    if (exp == 0x7FFF) {
        v = (mant << 1) == 0 ? HUGE_VALL : std::nanl("");
    } else if (exp == 0) {
        v = std::ldexp(static_cast<long double>(mant), -16445);
    } else {
        v = std::ldexp(static_cast<long double>(mant), exp - 16383 - 63);
    }
    return neg ? -v : v;
}

// ---- records in memory ----------------------------------------------------------------

RecordWriter& RecordWriter::u8(std::uint8_t v) { buf_.push_back(v); return *this; }
RecordWriter& RecordWriter::u16(std::uint16_t v) {
    buf_.push_back(static_cast<std::uint8_t>(v));
    buf_.push_back(static_cast<std::uint8_t>(v >> 8));
    return *this;
}
RecordWriter& RecordWriter::u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) buf_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
}
RecordWriter& RecordWriter::f64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) buf_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    return *this;
}
RecordWriter& RecordWriter::ext(long double v) {
    std::uint8_t b[10];
    EncodeExtended(v, b);
    buf_.insert(buf_.end(), b, b + 10);
    return *this;
}
RecordWriter& RecordWriter::str(std::string_view s, std::size_t capacity) {
    std::size_t n = std::min(s.size(), std::min<std::size_t>(capacity, 255));
    buf_.push_back(static_cast<std::uint8_t>(n));
    buf_.insert(buf_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    buf_.insert(buf_.end(), capacity - n, 0);
    return *this;
}
RecordWriter& RecordWriter::bytes(const void* p, std::size_t n) {
    auto* b = static_cast<const std::uint8_t*>(p);
    buf_.insert(buf_.end(), b, b + n);
    return *this;
}
RecordWriter& RecordWriter::zeros(std::size_t n) { buf_.insert(buf_.end(), n, 0); return *this; }

const std::uint8_t* RecordReader::need(std::size_t n) {
    if (n > n_ - pos_) throw IoError(file_, "read", "record is shorter than its layout");
    const std::uint8_t* p = p_ + pos_;
    pos_ += n;
    return p;
}
std::uint8_t RecordReader::u8() { return *need(1); }
std::uint16_t RecordReader::u16() {
    auto p = need(2);
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t RecordReader::u32() {
    auto p = need(4);
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return v;
}
double RecordReader::f64() {
    auto p = need(8);
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}
long double RecordReader::ext() { return DecodeExtended(need(10)); }
std::string RecordReader::str(std::size_t capacity) {
    auto p = need(capacity + 1);
    std::size_t n = std::min<std::size_t>(p[0], capacity);
    return std::string(reinterpret_cast<const char*>(p + 1), n);
}
void RecordReader::skip(std::size_t n) { need(n); }

// ---- files ----------------------------------------------------------------------------

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { if (f) std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string Reason() { return std::strerror(errno); }

FilePtr OpenOrThrow(const std::string& path, const char* mode, const char* op) {
    errno = 0;
    FilePtr f(std::fopen(path.c_str(), mode));
    if (!f) throw IoError(path, op, errno ? Reason() : "cannot open");
    return f;
}

std::size_t SizeOf(std::FILE* f, const std::string& path, const char* op) {
    if (std::fseek(f, 0, SEEK_END) != 0) throw IoError(path, op, Reason());
    long n = std::ftell(f);
    if (n < 0) throw IoError(path, op, Reason());
    return static_cast<std::size_t>(n);
}

void CloseOrThrow(FilePtr& f, const std::string& path, const char* op) {
    std::FILE* raw = f.release();
    if (std::fflush(raw) != 0) { int e = errno; std::fclose(raw); errno = e; throw IoError(path, op, Reason()); }
    if (std::fclose(raw) != 0) throw IoError(path, op, Reason());
}
}  // namespace

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

Bytes ReadWholeFile(const std::string& path) {
    auto f = OpenOrThrow(path, "rb", "open");
    std::size_t n = SizeOf(f.get(), path, "read");
    std::rewind(f.get());
    Bytes b(n);
    if (n && std::fread(b.data(), 1, n, f.get()) != n) throw IoError(path, "read", "short read");
    return b;
}

void WriteWholeFileAtomic(const std::string& path, const Bytes& data) {
    std::string tmp = path + ".tmp";
    {
        FilePtr f;
        try {
            f = OpenOrThrow(tmp, "wb", "create");
        } catch (const IoError& e) {
            throw IoError(path, "write", e.reason());  // the user knows the file, not its temporary
        }
        if (!data.empty() && std::fwrite(data.data(), 1, data.size(), f.get()) != data.size()) {
            std::string r = Reason();
            f.reset();
            std::remove(tmp.c_str());
            throw IoError(path, "write", r);
        }
        try {
            CloseOrThrow(f, tmp, "write");
        } catch (const IoError& e) {
            std::remove(tmp.c_str());
            throw IoError(path, "write", e.reason());
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::remove(tmp.c_str());
        throw IoError(path, "rename", ec.message());
    }
}

void RemoveFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) throw IoError(path, "delete", ec.message());
}

void RenameFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec) throw IoError(from, "rename to \"" + to + "\"", ec.message());
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return (std::filesystem::path(dir) / name).string();
}

RecordFile::RecordFile(std::string path, std::size_t recordSize) : path_(std::move(path)), size_(recordSize) {}

bool RecordFile::exists() const { return FileExists(path_); }

std::size_t RecordFile::count() const {
    auto f = OpenOrThrow(path_, "rb", "open");
    return SizeOf(f.get(), path_, "size") / size_;
}

Bytes RecordFile::read(std::size_t k) const {
    auto f = OpenOrThrow(path_, "rb", "open");
    std::size_t n = SizeOf(f.get(), path_, "read");
    if ((k + 1) * size_ > n)
        throw IoError(path_, "read record " + std::to_string(k), "beyond the end of the file");
    if (std::fseek(f.get(), static_cast<long>(k * size_), SEEK_SET) != 0) throw IoError(path_, "seek", Reason());
    Bytes b(size_);
    if (std::fread(b.data(), 1, size_, f.get()) != size_)
        throw IoError(path_, "read record " + std::to_string(k), "short read");
    return b;
}

std::vector<Bytes> RecordFile::readAll() const {
    Bytes all = ReadWholeFile(path_);
    if (all.size() % size_ != 0)
        throw IoError(path_, "read", "file length " + std::to_string(all.size()) +
                                         " is not a whole number of " + std::to_string(size_) + "-byte records");
    std::vector<Bytes> recs;
    recs.reserve(all.size() / size_);
    for (std::size_t off = 0; off < all.size(); off += size_)
        recs.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(off),
                          all.begin() + static_cast<std::ptrdiff_t>(off + size_));
    return recs;
}

std::vector<Bytes> RecordFile::readWhole() const {
    Bytes all = ReadWholeFile(path_);
    std::vector<Bytes> recs;
    recs.reserve(all.size() / size_);
    for (std::size_t off = 0; off + size_ <= all.size(); off += size_)
        recs.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(off),
                          all.begin() + static_cast<std::ptrdiff_t>(off + size_));
    return recs;
}

void RecordFile::check(const Bytes& rec, const char* op) const {
    if (rec.size() != size_)
        throw IoError(path_, op, "record of " + std::to_string(rec.size()) + " bytes, layout is " +
                                     std::to_string(size_));
}

void RecordFile::write(std::size_t k, const Bytes& rec) const {
    check(rec, "write");
    auto f = OpenOrThrow(path_, "r+b", "open for writing");
    std::size_t n = SizeOf(f.get(), path_, "write");
    if (k * size_ > n)
        throw IoError(path_, "write record " + std::to_string(k), "beyond the end of the file");
    if (std::fseek(f.get(), static_cast<long>(k * size_), SEEK_SET) != 0) throw IoError(path_, "seek", Reason());
    if (std::fwrite(rec.data(), 1, size_, f.get()) != size_)
        throw IoError(path_, "write record " + std::to_string(k), Reason());
    CloseOrThrow(f, path_, "write");
}

void RecordFile::append(const Bytes& rec) const {
    check(rec, "append");
    auto f = OpenOrThrow(path_, "r+b", "open for writing");
    std::size_t n = SizeOf(f.get(), path_, "append");
    // A partial trailing record (an interrupted earlier write) is overwritten, not extended.
    std::size_t at = n / size_ * size_;
    if (std::fseek(f.get(), static_cast<long>(at), SEEK_SET) != 0) throw IoError(path_, "seek", Reason());
    if (std::fwrite(rec.data(), 1, size_, f.get()) != size_) throw IoError(path_, "append", Reason());
    CloseOrThrow(f, path_, "append");
}

void RecordFile::create(const std::vector<Bytes>& recs) const {
    Bytes all;
    all.reserve(recs.size() * size_);
    for (const auto& r : recs) {
        check(r, "create");
        all.insert(all.end(), r.begin(), r.end());
    }
    WriteWholeFileAtomic(path_, all);
}

std::vector<std::string> ReadTextLines(const std::string& path) {
    Bytes b = ReadWholeFile(path);
    std::vector<std::string> lines;
    std::string cur;
    for (std::size_t i = 0; i < b.size(); ++i) {
        char c = static_cast<char>(b[i]);
        if (c == '\n') {
            if (!cur.empty() && cur.back() == '\r') cur.pop_back();
            lines.push_back(std::move(cur));
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) {
        if (cur.back() == '\r') cur.pop_back();
        lines.push_back(std::move(cur));
    }
    return lines;
}

void WriteTextLines(const std::string& path, const std::vector<std::string>& lines) {
    Bytes b;
    for (const auto& l : lines) {
        b.insert(b.end(), l.begin(), l.end());
        b.push_back('\r');
        b.push_back('\n');
    }
    WriteWholeFileAtomic(path, b);
}

}  // namespace zori
