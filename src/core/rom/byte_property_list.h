#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rom/byte_property.h"

namespace korvix {

// The named bytes of a game in the order they were added, with their names kept
// beside them at the same index. An owning list frees its properties with itself.
class T1BytePropertyList {
 public:
  explicit T1BytePropertyList(bool ownsObjects = true);
  ~T1BytePropertyList() = default;

  T1BytePropertyList(const T1BytePropertyList&) = delete;
  T1BytePropertyList& operator=(const T1BytePropertyList&) = delete;

  // Appends the property's Name to Names and the property to the list. An owning
  // list takes the property over; a non-owning one leaves it to its creator.
  void Add(T1ByteProperty* property);
  // Appends a property that lives as long as the list, whether it owns or not.
  void Add(std::unique_ptr<T1ByteProperty> property);

  // The property at index; ERangeError outside 0..Count-1.
  T1ByteProperty& Items(size_t index) const;
  size_t Count() const { return items_.size(); }
  const std::vector<std::string>& Names() const { return names_; }
  bool OwnsObjects() const { return ownsObjects_; }

  // The first property whose name equals name without regard to ASCII case;
  // EPROPERTYNOTEXIST when there is none.
  T1ByteProperty& ByName(std::string_view name) const;

 private:
  void Append(T1ByteProperty& property);

  bool ownsObjects_;
  std::vector<T1ByteProperty*> items_;
  std::vector<std::unique_ptr<T1ByteProperty>> owned_;
  std::vector<std::string> names_;
};

}  // namespace korvix
