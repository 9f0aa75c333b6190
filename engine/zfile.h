#pragma once
// The file layer: fixed-length little-endian records, 80-bit extended values,
// length-prefixed cp1251 strings and cp1251 text files. Every failure raises IoError
// naming the file, the operation and the reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/errors.h"

namespace zori {

using Bytes = std::vector<std::uint8_t>;

// 80-bit x87 extended format: 64-bit mantissa with explicit integer bit, 15-bit exponent, sign.
// Written by hand so files do not depend on what long double is on this platform.
void EncodeExtended(long double value, std::uint8_t out[10]);
long double DecodeExtended(const std::uint8_t in[10]);

// Builds one record in memory. Strings are cp1251 bytes: a length byte, then `capacity`
// characters, the unused tail zeroed. Text longer than the capacity is cut.
class RecordWriter {
public:
    RecordWriter& u8(std::uint8_t v);
    RecordWriter& i8(std::int8_t v) { return u8(static_cast<std::uint8_t>(v)); }
    RecordWriter& u16(std::uint16_t v);
    RecordWriter& i16(std::int16_t v) { return u16(static_cast<std::uint16_t>(v)); }
    RecordWriter& u32(std::uint32_t v);
    RecordWriter& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
    RecordWriter& f64(double v);
    RecordWriter& ext(long double v);
    RecordWriter& str(std::string_view cp1251, std::size_t capacity);
    RecordWriter& bytes(const void* p, std::size_t n);
    RecordWriter& zeros(std::size_t n);
    const Bytes& data() const { return buf_; }
    Bytes take() { return std::move(buf_); }
    std::size_t size() const { return buf_.size(); }

private:
    Bytes buf_;
};

// Reads one record. Reading past its end raises IoError (the record is short).
class RecordReader {
public:
    RecordReader(const std::uint8_t* p, std::size_t n, std::string file = {})
        : p_(p), n_(n), file_(std::move(file)) {}
    explicit RecordReader(const Bytes& b, std::string file = {})
        : RecordReader(b.data(), b.size(), std::move(file)) {}
    std::uint8_t u8();
    std::int8_t i8() { return static_cast<std::int8_t>(u8()); }
    std::uint16_t u16();
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::uint32_t u32();
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    double f64();
    long double ext();
    // Length byte then `capacity` characters; bytes after the text are ignored. A length
    // byte above the capacity is clamped to it (damaged files must not read past the field).
    std::string str(std::size_t capacity);
    void skip(std::size_t n);
    std::size_t pos() const { return pos_; }
    std::size_t remaining() const { return n_ - pos_; }

private:
    const std::uint8_t* need(std::size_t n);
    const std::uint8_t* p_;
    std::size_t n_;
    std::size_t pos_ = 0;
    std::string file_;
};

// A file of fixed-length records, opened, used and closed within one call.
class RecordFile {
public:
    RecordFile(std::string path, std::size_t recordSize);
    const std::string& path() const { return path_; }
    std::size_t recordSize() const { return size_; }
    bool exists() const;
    // Whole records in the file; a trailing partial record is not counted.
    std::size_t count() const;
    Bytes read(std::size_t k) const;
    std::vector<Bytes> readAll() const;  // every whole record; a partial tail raises IoError
    // Every whole record; a partial tail (left by an interrupted append) is ignored.
    std::vector<Bytes> readWhole() const;
    void write(std::size_t k, const Bytes& rec) const;  // k <= count(); k == count() appends
    void append(const Bytes& rec) const;
    // Creates (or replaces) the file whole with these records, atomically.
    void create(const std::vector<Bytes>& recs) const;

private:
    void check(const Bytes& rec, const char* op) const;
    std::string path_;
    std::size_t size_;
};

bool FileExists(const std::string& path);
Bytes ReadWholeFile(const std::string& path);
// Writes to "<path>.tmp", flushes, then renames over the path: a crash leaves the old file or
// the new one, never half of one.
void WriteWholeFileAtomic(const std::string& path, const Bytes& data);
void RemoveFile(const std::string& path);  // missing file is not an error
void RenameFile(const std::string& from, const std::string& to);

// Text files: cp1251 lines ended by CR LF (a bare LF is accepted when reading).
std::vector<std::string> ReadTextLines(const std::string& path);
void WriteTextLines(const std::string& path, const std::vector<std::string>& lines);

// Joins a folder and a file name ("" folder means the current one).
std::string JoinPath(const std::string& dir, const std::string& name);

}  // namespace zori
