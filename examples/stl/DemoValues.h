#pragma once

#include <utility>
#include <vector>

// What the demo's containers hold, for the program and for the tests that
// check what `quillmark stl` prints.
namespace demo {

inline const std::vector<int> kPrimes = {2, 3, 5, 7, 11, 13};
inline const std::vector<std::pair<int, int>> kSquares = {{1, 1}, {2, 4}, {3, 9}, {4, 16}};
// Equal keys: a multimap.
inline const std::vector<std::pair<int, int>> kRooms = {{1, 101}, {1, 102}, {2, 201}};
inline const std::vector<int> kEvens = {2, 4, 6, 8};
inline const std::vector<int> kRolls = {1, 1, 4, 6};
inline const std::vector<double> kPrices = {1.5, 2.25, 9.75};
inline constexpr const char* kGreeting = "Hello from the demo";
inline constexpr const char* kTitle = "Quillmark demo";
inline constexpr const char* kWideName = "Wide name";
inline constexpr const char* kCaption = "Caption text";
inline constexpr const char* kLabel = "Label text";
inline constexpr const char* kMotto = "Walk every container";
// For the Find/Copy dialog's XML view.
inline constexpr const char* kMarkup = "<shelf><book>Dune</book><book>Emma</book></shelf>";

}  // namespace demo
