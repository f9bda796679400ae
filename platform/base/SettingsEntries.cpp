/*
 * Orders settings entries by section, then by a section's own entry, then by its values, all
 * ignoring case by code page 1252. HoldsChange compares a save's before and after snapshots
 * against what the file now holds.
 */
#include "platform/base/SettingsEntries.h"

#include "platform/base/CodePage.h"

namespace plat {

bool SettingsEntries::NoCaseLess::operator()(const Name& a, const Name& b) const {
  if (const int c = CompareNoCase1252(a.section, b.section)) return c < 0;
  // A section's own entry sorts just before its values, so [A] precedes A.x.
  if (a.isValue != b.isValue) return !a.isValue;
  return CompareNoCase1252(a.name, b.name) < 0;
}

void SettingsEntries::addSection(std::string_view section) {
  entries_.try_emplace(Name{std::string(section), false, {}});
}

void SettingsEntries::addValue(std::string_view section, std::string_view name, std::string_view value) {
  addSection(section);
  entries_.try_emplace(Name{std::string(section), true, std::string(name)}, value);
}

bool SettingsEntries::HoldsChange(const SettingsEntries& before, const SettingsEntries& after,
                                  const SettingsEntries& now) {
  const NoCaseLess less;
  // Whether `now` has the entry `name` with the text `value`, or lacks it (null: the change removed it).
  const auto held = [&](const Name& name, const std::string* value) {
    const auto found = now.entries_.find(name);
    return value ? found != now.entries_.end() && found->second == *value : found == now.entries_.end();
  };
  // Walks both sorted maps together. An entry found only before must be missing from now, and one
  // found only after must be in now with its text. One in both is checked only when its text
  // changed: before A.x=1, after A.x=2, now A.x=2 and A.y=5 holds.
  auto b = before.entries_.begin(), a = after.entries_.begin();
  while (b != before.entries_.end() || a != after.entries_.end()) {
    const bool onlyBefore = a == after.entries_.end() || (b != before.entries_.end() && less(b->first, a->first));
    const bool onlyAfter = !onlyBefore && (b == before.entries_.end() || less(a->first, b->first));
    if (onlyBefore) {
      if (!held(b->first, nullptr)) return false;
      ++b;
    } else if (onlyAfter) {
      if (!held(a->first, &a->second)) return false;
      ++a;
    } else {
      if (b->second != a->second && !held(a->first, &a->second)) return false;
      ++a;
      ++b;
    }
  }
  return true;
}

}  // namespace plat
