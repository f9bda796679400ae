// SettingsEntries: a settings text taken as its entries, for the look whether a file holds a save's change: each
// section that exists, and each value in one, by name, matching names ignoring case (code page 1252) as the reader
// does. Comments, layout and order are no entries.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace plat {

class SettingsEntries {
 public:
  void addSection(std::string_view section);
  // A value of the section (which exists then too); where a name comes twice, the first stands, as the readers take it.
  void addValue(std::string_view section, std::string_view name, std::string_view value);

  // Whether `now` holds the change that made `after` of `before`: each entry added, removed or given another value
  // between them is in `now` as in `after` (a section or value removed is missing there). What `now` holds besides
  // (another program's entries) does not count.
  static bool HoldsChange(const SettingsEntries& before, const SettingsEntries& after, const SettingsEntries& now);

 private:
  struct Name {
    std::string section;
    bool isValue = false;
    std::string name;
  };
  struct NoCaseLess {
    bool operator()(const Name& a, const Name& b) const;
  };
  // A section's own entry has no value; a value's entry holds its text.
  std::map<Name, std::string, NoCaseLess> entries_;
};

}  // namespace plat
