// Decimal text of a single-precision value the way programs that keep stone
// positions in floats write it: widened to double, 17 significant digits,
// trailing zeros dropped (12.4f gives 12.399999618530273).
#pragma once

#include <string>

// Works with integers only. Expects 0 or a magnitude from 2^-20 up to 2^64.
std::string FloatText(float value);
