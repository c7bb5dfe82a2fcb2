#pragma once
// VOQPolySortedMap: an ordered map held as one vector of (key, value) pairs in ascending key,
// for the maps of a segmentation (passes, sinks, merges) that are built once in key order and
// then only read and copied: no node per entry, copies and walks at the speed of an array.
// Look-ups are binary searches, O(log n); an insertion out of key order moves the entries
// after it, O(n). Iterators and references are valid until the map changes.
#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

template <class K, class V>
class VOQPolySortedMap {
 public:
  using value_type = std::pair<K, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }
  void reserve(std::size_t n) { entries_.reserve(n); }

  iterator find(const K& key) {
    const iterator it = LowerBound(key);
    return it != entries_.end() && !(key < it->first) ? it : entries_.end();
  }
  const_iterator find(const K& key) const {
    const const_iterator it = LowerBound(key);
    return it != entries_.end() && !(key < it->first) ? it : entries_.end();
  }
  std::size_t count(const K& key) const { return find(key) != end() ? 1 : 0; }
  // Throws std::out_of_range for a key not in the map, as std::map does.
  V& at(const K& key) {
    const iterator it = find(key);
    if (it == end()) throw std::out_of_range("VOQPolySortedMap::at");
    return it->second;
  }
  const V& at(const K& key) const {
    const const_iterator it = find(key);
    if (it == end()) throw std::out_of_range("VOQPolySortedMap::at");
    return it->second;
  }
  // Inserts (key, value) unless the key is there; answers the entry and whether it is new.
  std::pair<iterator, bool> emplace(const K& key, const V& value) {
    if (entries_.empty() || entries_.back().first < key) {
      entries_.emplace_back(key, value);
      return {entries_.end() - 1, true};
    }
    const iterator it = LowerBound(key);
    if (it != entries_.end() && !(key < it->first)) return {it, false};
    return {entries_.emplace(it, key, value), true};
  }
  // As emplace; the hint is not needed: appending in key order is the fast case.
  iterator emplace_hint(const_iterator, const K& key, const V& value) { return emplace(key, value).first; }

  friend bool operator==(const VOQPolySortedMap&, const VOQPolySortedMap&) = default;

 private:
  iterator LowerBound(const K& key) {
    return std::lower_bound(entries_.begin(), entries_.end(), key,
                            [](const value_type& e, const K& k) { return e.first < k; });
  }
  const_iterator LowerBound(const K& key) const {
    return std::lower_bound(entries_.begin(), entries_.end(), key,
                            [](const value_type& e, const K& k) { return e.first < k; });
  }
  std::vector<value_type> entries_;
};
