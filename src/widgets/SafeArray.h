#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace safe_array_detail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
}  // namespace safe_array_detail

// The element at i, or null past the end: a copy of the shared_ptr for lists
// of records, else a pointer to the element (const for a const list).
template <class List>
  requires safe_array_detail::IsVector<std::remove_const_t<List>>::value
auto safeObjectAtIndex(List& list, std::size_t i) {
  using T = typename std::remove_const_t<List>::value_type;
  if constexpr (safe_array_detail::IsSharedPtr<T>::value) {
    return i < list.size() ? list[i] : T{};
  } else {
    return i < list.size() ? &list[i] : nullptr;
  }
}

// Appends the object unless it is null.
template <class T>
void safeAddObject(std::vector<std::shared_ptr<T>>& list,
                   std::type_identity_t<std::shared_ptr<T>> object) {
  if (object) list.push_back(std::move(object));
}

template <class T>
  requires(!safe_array_detail::IsSharedPtr<T>::value)
void safeAddObject(std::vector<T>& list, std::type_identity_t<std::optional<T>> object) {
  if (object) list.push_back(std::move(*object));
}
