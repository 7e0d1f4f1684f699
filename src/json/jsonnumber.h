#pragma once

// JSON number tokens read exactly as written, without the range limits of
// the JSON parser (which refuses numbers beyond the double range).

#include <QString>

#include <string_view>

// The JSON number grammar.
bool isJsonNumber(std::string_view token);

// The nearest double to a valid token; beyond the double range, an infinity
// or a zero of the token's sign.
double jsonNumberValue(std::string_view token);

// The text form of a number: a token without fraction or exponent as its
// digits; any other as the shortest decimal that reads back as the same
// double, always with a decimal point. Plain notation from 1e-6 up to 1e21,
// outside that the exponent form with an explicit sign and no leading
// zeros (1e21 gives "1.0e+21", 1.5e-7 gives "1.5e-7"); beyond the double
// range "Infinity" or "-Infinity".
QString jsonNumberText(std::string_view token, double value);
