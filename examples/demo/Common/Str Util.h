#pragma once

// NOTE: returns the number of bytes, not characters
int Length(const char* s);
