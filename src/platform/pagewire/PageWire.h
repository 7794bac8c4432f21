#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace web {

// The bytes a page's process and the app hand each other: numbers as this
// machine lays them out (both ends are the same build on the same
// machine), texts as their length and bytes. A writer appends; a reader
// takes in the same order and fails, from then on, at the first take that
// would pass the end, so a cut or damaged message reads as nothing rather
// than as a wrong page.
class WireWriter {
 public:
  template <class Number>
  void number(Number value) {
    static_assert(std::is_arithmetic_v<Number>);
    bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  void text(std::string_view text) {
    number(static_cast<std::uint64_t>(text.size()));
    bytes_.append(text);
  }
  // Plain records of numbers, copied as they lie: one, or a list after
  // its count.
  template <class Record>
  void record(const Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    bytes_.append(reinterpret_cast<const char*>(&record), sizeof record);
  }
  template <class Container>
  void records(const Container& list) {
    number(static_cast<std::uint64_t>(list.size()));
    for (const auto& one : list) record(one);
  }

  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
};

class WireReader {
 public:
  explicit WireReader(std::string_view bytes) : bytes_(bytes) {}

  template <class Number>
  bool number(Number& value) {
    static_assert(std::is_arithmetic_v<Number>);
    return copy(&value, sizeof value);
  }
  bool text(std::string& text) {
    std::string_view view;
    if (!textView(view)) return false;
    text.assign(view);
    return true;
  }
  bool textView(std::string_view& text) {
    std::uint64_t size = 0;
    if (!number(size) || !take(size)) return false;
    text = bytes_.substr(at_ - size, size);
    return true;
  }
  // The count of records that follow, each checked to lie within the
  // message; read them with record().
  bool count(std::uint64_t& count, std::size_t recordSize) {
    if (!number(count)) return false;
    if (recordSize != 0 && count > (bytes_.size() - at_) / recordSize) return fail();
    return true;
  }
  template <class Record>
  bool record(Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    return copy(&record, sizeof record);
  }

  bool ok() const { return ok_; }
  bool atEnd() const { return ok_ && at_ == bytes_.size(); }
  bool fail() { return ok_ = false; }

 private:
  bool take(std::uint64_t size) {
    if (!ok_ || size > bytes_.size() - at_) return fail();
    at_ += static_cast<std::size_t>(size);
    return true;
  }
  bool copy(void* into, std::size_t size) {
    if (!take(size)) return false;
    std::memcpy(into, bytes_.data() + at_ - size, size);
    return true;
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// What a page asks and what its process answers, each a kind and bytes.
enum class PageMessage : std::uint32_t { ready = 1, read, layOut, plain, release, spin };

// A message on the socket between the app and a page's process: this
// header, then its bytes.
struct WireHeader {
  std::uint32_t kind;
  std::uint64_t size;
};

// Sends the whole message, its bytes the pieces one after the other,
// waiting while the socket is full; false when the other end has gone. A
// page's markup goes as a piece of its own rather than copied into a
// message: a copy of megabytes is new memory, which this machine's kernel
// is slow to hand out.
bool sendMessage(int socket, std::uint32_t kind, std::initializer_list<std::string_view> pieces);

}  // namespace web
