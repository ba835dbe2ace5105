/*
 * Turns numbers and content lines into the text the game shows or compares. FormatDecimal rounds
 * on the decimal digits that printf produces, never on the binary value. GetField and
 * CollapseRepeats split and tidy separated fields. Filled and MinutesAndSeconds build display
 * strings. The case folders touch ASCII letters alone. The functions keep no state between calls.
 */
#include "core/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

std::string FormatDecimal(double x, int decimals) {
    if (decimals < 0) decimals = 0;
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x < 0 ? "-Inf" : "Inf";

    // 17 significant digits: the shortest text that always tells the stored
    // double apart, and what the rounding below works on.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.16e", std::fabs(x));
    int digits[17];
    int count = 0;
    const char* p = buf;
    // Reads up to 17 mantissa digits and skips the point; the loop after it walks on to the 'e',
    // whose exponent follows.
    for (; *p != 'e' && count < 17; ++p)
        if (*p >= '0' && *p <= '9') digits[count++] = *p - '0';
    while (*p != 'e') ++p;
    const int exponent = std::atoi(p + 1);  // digits[i] has weight 10^(exponent - i)

    auto digitAt = [&](int power) {
        const int i = exponent - power;
        return (i >= 0 && i < count) ? digits[i] : 0;
    };

    // Digits kept, most significant first, from the units (or higher) down to
    // 10^-decimals; the first dropped digit decides the rounding.
    const int top = std::max(exponent, 0);
    std::vector<int> kept;
    // Worked example: 99.5 with 0 decimals gives digits 9,9,5 and exponent 1, so kept is [9,9] and
    // the dropped digit is 5.
    for (int power = top; power >= -decimals; --power) kept.push_back(digitAt(power));
    // In that example the carry turns both 9s into 0 and prepends a 1, giving [1,0,0], which
    // becomes "100". Likewise 0.5 with 0 decimals keeps [0], drops 5 and gives "1".
    if (digitAt(-decimals - 1) >= 5) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[i] == 9) kept[i--] = 0;
        if (i >= 0) ++kept[i];
        else kept.insert(kept.begin(), 1);
    }

    // kept holds top+1 integer digits (one more after a prepended carry) followed by exactly
    // `decimals` fraction digits.
    const size_t intDigits = kept.size() - static_cast<size_t>(decimals);
    std::string intPart, fracPart;
    for (size_t i = 0; i < kept.size(); ++i)
        (i < intDigits ? intPart : fracPart) += static_cast<char>('0' + kept[i]);
    // A negative exponent leaves a leading 0 integer digit; an all-zero run becomes a single "0".
    const size_t firstNonZero = intPart.find_first_not_of('0');
    intPart = firstNonZero == std::string::npos ? "0" : intPart.substr(firstNonZero);

    const bool isZero = std::all_of(kept.begin(), kept.end(), [](int d) { return d == 0; });
    // A value that rounds to nothing, such as -0.04 with 1 decimal, prints "0.0" without a minus
    // sign.
    std::string out = (x < 0 && !isZero) ? "-" : "";
    out += intPart;
    if (decimals > 0) out += "." + fracPart;
    return out;
}

std::string GetField(int n, const std::string& s, const std::string& sep) {
    std::vector<std::string> fields;
    if (sep.empty()) {
        fields.push_back(s);
    } else {
        size_t start = 0;
        for (;;) {
            const size_t at = s.find(sep, start);
            if (at == std::string::npos) break;
            fields.push_back(s.substr(start, at - start));
            start = at + sep.size();
        }
        // An empty s, or one with no sep, still gives one field, so the modulo below never divides
        // by zero.
        fields.push_back(s.substr(start));
    }
    if (n < 1) n = 1;
    // Wraps past the end: "a,b" with n = 3 gives index 2 % 2 = 0, which is "a".
    const size_t index = static_cast<size_t>(n - 1) % fields.size();
    return fields[index];
}

std::string CollapseRepeats(const std::string& s, const std::string& sep) {
    auto isSpace = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    size_t begin = 0, end = s.size();
    while (begin < end && isSpace(s[begin])) ++begin;
    while (end > begin && isSpace(s[end - 1])) --end;
    std::string out = s.substr(begin, end - begin);
    if (sep.empty()) return out;

    const std::string twice = sep + sep;
    // One pass leaves runs shorter but not single: ",,," becomes ",," and only the next pass makes
    // it ",".
    while (out.find(twice) != std::string::npos) {
        std::string next;
        size_t start = 0;
        for (;;) {
            const size_t at = out.find(twice, start);
            if (at == std::string::npos) break;
            next.append(out, start, at - start);
            next += sep;
            start = at + twice.size();
        }
        next.append(out, start, std::string::npos);
        out = std::move(next);
    }
    return out;
}

std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string UpperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string Filled(std::string text, std::initializer_list<std::string> values) {
    size_t from = 0;
    for (const std::string& value : values) {
        const size_t at = text.find("%s", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, value);
        // Searching on after the inserted value keeps a "%s" inside a value from being filled.
        // Values beyond the last "%s" are ignored, and unmatched "%s" stay as they are.
        from = at + value.size();
    }
    return text;
}

std::string MinutesAndSeconds(int ms) {
    // Adding 500 rounds to the nearest second: 59,500 ms gives 60 s, which shows as "1:00".
    const int seconds = (ms + 500) / 1000;
    const std::string s = std::to_string(seconds % 60);
    return std::to_string(seconds / 60) + ":" + (s.size() < 2 ? "0" + s : s);
}
