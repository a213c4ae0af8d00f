#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "DemoValues.h"
#include "stlview/driver/StlRows.h"

namespace qm::test {

// Every variable of the stl demo with the rows a walk of it lists, in the
// demo's order (the demo's folder must be on the include path).
inline std::vector<std::pair<const char*, std::string>> DemoVariableRows() {
    std::vector<std::string> prices;
    for (double price : demo::kPrices) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", price);
        prices.emplace_back(text);
    }
    auto text = [](const char* value) { return "part 0\t" + std::string(value) + "\n"; };
    return {
        {"primes", Elements(Texts(demo::kPrimes))},
        {"squares", Pairs(demo::kSquares)},
        {"rooms", Pairs(demo::kRooms)},
        {"evens", Elements(Texts(demo::kEvens))},
        {"rolls", Elements(Texts(demo::kRolls))},
        {"prices", Elements(prices)},
        {"greeting", text(demo::kGreeting)},
        {"title", text(demo::kTitle)},
        {"wideName", text(demo::kWideName)},
        {"caption", text(demo::kCaption)},
        {"label", text(demo::kLabel)},
        {"motto", text(demo::kMotto)},
        {"markup", text(demo::kMarkup)},
    };
}

}  // namespace qm::test
