/*
 * Keeps properties in the order they were added and finds them by index or by name. Both Add
 * overloads end in Append, which stores the name and a raw pointer at the same index. A property
 * handed over for good is also held in a second vector that frees it with the list. Lookups use
 * the raw pointers, so owned and borrowed properties behave alike.
 */
#include "rom/byte_property_list.h"

#include "rom/errors.h"
#include "rom/property_not_exist_error.h"

namespace korvix {
namespace {

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

T1BytePropertyList::T1BytePropertyList(bool ownsObjects) : ownsObjects_(ownsObjects) {}

void T1BytePropertyList::Add(T1ByteProperty* property) {
  if (property == nullptr) throw ERangeError("A property list cannot hold an empty property");
  if (!ownsObjects_) return Append(*property);
  // Wrapped before the list grows, so that a failed allocation frees the property.
  std::unique_ptr<T1ByteProperty> owned(property);
  Add(std::move(owned));
}

void T1BytePropertyList::Add(std::unique_ptr<T1ByteProperty> property) {
  if (property == nullptr) throw ERangeError("A property list cannot hold an empty property");
  // Makes room first: once Append has stored the raw pointer, the push_back below cannot fail and
  // leave it dangling.
  owned_.reserve(owned_.size() + 1);
  Append(*property);
  owned_.push_back(std::move(property));
}

// Reserves both lists before either grows, so that a failed allocation leaves
// Names and the properties in step.
void T1BytePropertyList::Append(T1ByteProperty& property) {
  names_.reserve(names_.size() + 1);
  items_.reserve(items_.size() + 1);
  names_.push_back(property.Name());
  items_.push_back(&property);
}

T1ByteProperty& T1BytePropertyList::Items(size_t index) const {
  if (index >= items_.size()) {
    throw ERangeError("Property index " + std::to_string(index) + " out of bounds (" +
                      std::to_string(items_.size()) + " properties)");
  }
  return *items_[index];
}

T1ByteProperty& T1BytePropertyList::ByName(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    if (SameText(names_[i], name)) {
      if (i >= items_.size()) break;
      return *items_[i];
    }
  }
  throw EPROPERTYNOTEXIST();
}

}  // namespace korvix
