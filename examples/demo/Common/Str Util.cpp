#include "str util.h"

// NOTE: UTF-8 text stays as it is: naïve “quotes”
// and this line continues it.
int Length(const char* s) {
    int n = 0;
    while (s[n] != 0) ++n; // TODO: not a configured keyword
    return n;
}
