#include "formula/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <random>

int DecimalCommaCount = 0;

namespace numexa {

namespace {

// Decimals beyond this are never asked for in practice; a double's exact
// decimal expansion ends long before it, so the cap only guards the buffer.
constexpr int MaxDecimals = 1100;

// Significant digits beyond this carry no information; the cap keeps a silly
// digit count from building huge texts.
constexpr int MaxSignificantDigits = 100;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// "%.<decimals>f" in the C locale, whatever the process locale is.
std::string PrintFixed(double x, int decimals)
{
    decimals = std::clamp(decimals, 0, MaxDecimals);
    // Every cell text passes here: the usual sizes need no buffer of their own.
    if (decimals <= 40 && std::fabs(x) < 1e80) {
        char buf[128];
        auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
        if (res.ec == std::errc())
            return std::string(buf, res.ptr);
    }
    std::string out(340 + static_cast<std::size_t>(decimals), '\0');
    auto res = std::to_chars(out.data(), out.data() + out.size(), x, std::chars_format::fixed, decimals);
    if (res.ec != std::errc()) return std::string();
    out.resize(static_cast<std::size_t>(res.ptr - out.data()));
    return out;
}

locale_t CLocale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}

// atof in the C locale, restricted to decimal numbers: leading blanks are
// skipped, then an optional sign, digits with at most one point and an optional
// exponent ("e" or "E") are read as far as they form a number; 0 when there is
// none. Hexadecimal forms, "inf" and "nan" are not numbers here and read as 0
// (or as the "0" in front of an "x"), so no cell or formula text can bring an
// infinity or a not-a-number in by its spelling. A decimal number too large for
// a double gives plus or minus HUGE_VAL, as atof does.
double CAtof(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && IsCSpace(text[i])) ++i;
    const std::size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < n && IsDigit(text[i])) { ++i; ++digits; }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i])) { ++i; ++digits; }
    }
    if (digits == 0) return 0.0;
    const bool exponentFollows = i < n && (text[i] == 'e' || text[i] == 'E');
    if (!exponentFollows && digits <= 15) {
        // At most 15 digits: their integer and the power of ten to divide it
        // by are exact doubles, so one correctly rounded division gives the
        // double strtod gives.
        std::size_t j = start;
        const bool negative = text[j] == '-';
        if (text[j] == '+' || text[j] == '-') ++j;
        std::int64_t m = 0;
        int decimals = 0;
        bool point = false;
        for (; j < i; ++j) {
            if (text[j] == '.') {
                point = true;
                continue;
            }
            m = m * 10 + (text[j] - '0');
            if (point) ++decimals;
        }
        static constexpr double kTens[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double v = static_cast<double>(m) / kTens[decimals];
        return negative ? -v : v;
    }
    if (exponentFollows) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && IsDigit(text[j])) {
            while (j < n && IsDigit(text[j])) ++j;
            i = j;
        }
    }
    std::string prefix(text.substr(start, i - start));
    locale_t loc = CLocale();
    if (loc != static_cast<locale_t>(0)) return strtod_l(prefix.c_str(), nullptr, loc);
    // No C locale object: from_chars is locale-free but takes no "+" sign.
    const char* b = prefix.data();
    const char* e = b + prefix.size();
    bool negative = false;
    if (*b == '+' || *b == '-') { negative = *b == '-'; ++b; }
    double v = 0.0;
    auto res = std::from_chars(b, e, v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Decide between overflow and underflow by the written exponent.
        const char* ep = std::find_if(b, e, [](char c) { return c == 'e' || c == 'E'; });
        long ex = ep != e ? std::strtol(ep + 1, nullptr, 10) : 0;
        const char* firstNonZero = std::find_if(b, ep, [](char c) { return c >= '1' && c <= '9'; });
        const char* point = std::find(b, ep, '.');
        long magnitude = ex + static_cast<long>(point - firstNonZero);
        v = magnitude > 0 ? HUGE_VAL : 0.0;
    }
    return negative ? -v : v;
}

bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The integer value of a count text as atoi reads it.
int CountFromText(std::string_view text)
{
    double v = CAtof(text);
    if (!(v > 0)) return 0;
    if (v > 1e6) return 1000000;
    return static_cast<int>(v);
}

std::mt19937& Generator()
{
    static std::mt19937 gen; // default start, never seeded
    return gen;
}

} // namespace

double PiConstant() { return 2.0 * std::asin(1.0); }

double EConstant() { return std::exp(1.0); }

std::string FormatFixed(double x, int decimals)
{
    // A figure that is not finite shows the system's own mark, as FormatNumber does.
    if (!std::isfinite(x))
        return "?";
    return PrintFixed(x, decimals);
}

namespace {

// The text in buf..end with its point turned into a comma when asked; its length.
std::size_t WithSeparator(char* buf, char* end, bool comma)
{
    if (comma) {
        char* p = std::find(buf, end, '.');
        if (p != end) *p = ',';
    }
    return static_cast<std::size_t>(end - buf);
}

// "%.<decimals>f" of x with its trailing zeros and point cut, for
// 1e-6 <= |x| < 1e11 and decimals of 1 to 12 such that 12 places in all
// remain (as FormatNumber asks): from the shortest digits that read back as
// x, rounded at the last place kept. Those digits lie within half a unit in
// the last place of x's exact value, less than a four-thousandth of the
// place kept, so both round the same way unless the digits cut begin with
// 499 or 500; then 0 is returned and the exact printing decides.
std::size_t RoundShortestDigits(char* buf, double x, int decimals)
{
    // The digits are written in place (buf has room for far more than 48).
    const auto res = std::to_chars(buf, buf + 48, x, std::chars_format::fixed);
    if (res.ec != std::errc())
        return 0;
    const char* end = res.ptr;
    const char* point = std::find(static_cast<const char*>(buf), end, '.');
    const int fraction = point == end ? 0 : static_cast<int>(end - point - 1);
    if (fraction <= decimals) {
        // Already at most that many places, with no trailing zero.
        return static_cast<std::size_t>(end - buf);
    }
    const char* cut = point + 1 + decimals;
    char tail[3] = {'0', '0', '0'};
    for (int k = 0; k < 3 && cut + k < end; ++k)
        tail[k] = cut[k];
    if ((tail[0] == '4' && tail[1] == '9' && tail[2] == '9') || (tail[0] == '5' && tail[1] == '0' && tail[2] == '0'))
        return 0;
    char* out = buf + (cut - buf);
    if (tail[0] >= '5') {
        char* p = out;
        bool carry = true;
        while (carry && p > buf) {
            --p;
            if (*p == '.')
                continue;
            if (*p == '-')
                break;
            if (*p == '9') {
                *p = '0';
            } else {
                ++*p;
                carry = false;
            }
        }
        if (carry) {
            // A new leading digit, after the sign if there is one.
            char* first = buf + (buf[0] == '-' ? 1 : 0);
            std::memmove(first + 1, first, static_cast<std::size_t>(out - first));
            *first = '1';
            ++out;
        }
    }
    while (out[-1] == '0') --out;
    if (out[-1] == '.') --out;
    return static_cast<std::size_t>(out - buf);
}

} // namespace

bool ExponentFormForced(double x, const NumberDisplay& display)
{
    const double ax = std::fabs(x);
    return x != 0.0 && ax < display.largeLimit && ax <= display.smallLimit && display.calcMode <= 7;
}

std::size_t FormatNumberInto(char* buf, double x, const NumberDisplay& display)
{
    return FormatNumberInto(buf, x, display, DecimalCommaCount > 4);
}

std::size_t FormatNumberInto(char* buf, double x, const NumberDisplay& display, bool comma)
{
    if (!std::isfinite(x)) {
        buf[0] = '?';
        return 1;
    }
    const double ax = std::fabs(x);
    const bool exponentForm =
        x != 0.0 && (ax >= display.largeLimit || (display.forceExponent && ExponentFormForced(x, display)));
    char* end;
    if (exponentForm) {
        // "%.12E" with the mantissa's trailing zeros cut (one kept after the point).
        char full[48];
        const auto res = std::to_chars(full, full + sizeof full, x, std::chars_format::scientific, 12);
        const char* e = std::find(full, res.ptr, 'e');
        const char* mantissaEnd = e;
        while (mantissaEnd > full && mantissaEnd[-1] == '0') --mantissaEnd;
        end = std::copy(static_cast<const char*>(full), mantissaEnd, buf);
        if (end > buf && end[-1] == '.') *end++ = '0';
        *end++ = 'E';
        end = std::copy(e + 1, static_cast<const char*>(res.ptr), end);
    } else {
        // 12 significant places: the integer part's digits, then decimals.
        int d = 0;
        if (ax >= 1.0) {
            const double whole = std::trunc(ax);
            if (whole < 1e15) {
                // Powers of ten up to 1e16 are exact doubles.
                d = 1;
                for (double p = 10.0; whole >= p; p *= 10.0)
                    ++d;
            } else {
                d = 13; // no decimals: the digits are as many as there are
            }
        }
        const int decimals = std::max(12 - d, 0);
        const std::size_t quick = ax >= 1e-6 && ax < 1e11 ? RoundShortestDigits(buf, x, decimals) : 0;
        if (quick > 0)
            return WithSeparator(buf, buf + quick, comma);
        const auto res = std::to_chars(buf, buf + NumberTextCapacity, x, std::chars_format::fixed, decimals);
        end = res.ptr;
        if (decimals > 0) {
            // Cut trailing zeros after the point, then the point.
            while (end[-1] == '0') --end;
            if (end[-1] == '.') --end;
        }
        if (end - buf == 2 && buf[0] == '-' && buf[1] == '0') {
            buf[0] = '0';
            end = buf + 1;
        }
    }
    return WithSeparator(buf, end, comma);
}

std::string FormatNumber(double x, const NumberDisplay& display)
{
    char buf[NumberTextCapacity];
    return std::string(buf, FormatNumberInto(buf, x, display));
}

double TextToNumber(std::string_view text)
{
    std::string copy(text);
    std::size_t p = copy.find(',');
    if (p != std::string::npos) copy[p] = '.';
    return CAtof(copy);
}

namespace {

// IsNumberText without its move: NotANumber, or the move of DecimalCommaCount
// the number's separator asks for (-1 a point, +1 a comma, 0 none).
constexpr int NotANumber = -2;

int NumberTextMove(std::string_view text)
{
    const std::size_t n = text.size();
    const std::size_t p = text.find('E');
    std::string_view mantissa = text;
    if (p != std::string_view::npos) {
        if (p == 0 || p == n - 1) return NotANumber;
        std::size_t i = p + 1;
        if (text[i] == '+' || text[i] == '-') {
            if (i == n - 1) return NotANumber;
            ++i;
        }
        for (; i < n; ++i)
            if (!IsDigit(text[i])) return NotANumber;
        mantissa = text.substr(0, p);
    }
    if (mantissa.empty()) return NotANumber;
    std::size_t i = 0;
    if (mantissa[0] == '+' || mantissa[0] == '-') {
        i = 1;
        if (mantissa.size() == 1) return NotANumber; // a sign alone is no number
    }
    char separator = 0;
    for (; i < mantissa.size(); ++i) {
        const char c = mantissa[i];
        if (IsDigit(c)) continue;
        if (c == '.' || c == ',') {
            if (separator) return NotANumber;
            separator = c;
            continue;
        }
        return NotANumber;
    }
    return separator == ',' ? 1 : separator == '.' ? -1 : 0;
}

} // namespace

bool IsNumberText(std::string_view text)
{
    int move = 0;
    if (!IsNumberText(text, move))
        return false;
    ApplyDecimalCommaMove(move, 1);
    return true;
}

bool IsNumberText(std::string_view text, int& commaMove)
{
    const int move = NumberTextMove(text);
    commaMove = move == NotANumber ? 0 : move;
    return move != NotANumber;
}

void ApplyDecimalCommaMove(int move, int count)
{
    if (count <= 0 || move == 0)
        return;
    if (move < 0) {
        // Down by one per point, not below 0.
        if (DecimalCommaCount > 0)
            DecimalCommaCount = DecimalCommaCount > count ? DecimalCommaCount - count : 0;
        return;
    }
    // A comma lifts a count under 6 to 6, then one up per comma up to 100.
    if (DecimalCommaCount < 6) {
        DecimalCommaCount = 6;
        --count;
    }
    if (DecimalCommaCount < 100)
        DecimalCommaCount = std::min(DecimalCommaCount + count, 100);
}

std::string KeepDigitsAndSeparator(std::string_view text)
{
    std::string out;
    bool separatorSeen = false;
    for (char c : text) {
        if (IsDigit(c)) {
            out.push_back(c);
        } else if ((c == '.' || c == ',') && !separatorSeen) {
            out.push_back(c);
            separatorSeen = true;
        }
    }
    return out;
}

double ParseLooseNumber(std::string_view text)
{
    std::string kept;
    for (char c : text) {
        if (IsDigit(c) || c == '.' || c == '-') kept.push_back(c);
        else if (c == ',') kept.push_back('.');
    }
    return CAtof(kept);
}

bool IsStatisticsRowText(std::string_view text)
{
    // Every column scan asks this of every cell: look at the first letter first.
    if (text.size() < 4)
        return false;
    switch (text[0]) {
    case 'S':
        return StartsWith(text, "Sum ") || StartsWith(text, "Std ");
    case 'M':
        return StartsWith(text, "Mean ") || StartsWith(text, "Min ") || StartsWith(text, "Max ");
    case 'R':
        return StartsWith(text, "RMS ");
    default:
        return false;
    }
}

int ParseCellText(std::string_view text, int columnKind, int dataKind, double& value)
{
    int move = 0;
    const int code = ParseCellText(text, columnKind, dataKind, value, move);
    ApplyDecimalCommaMove(move, 1);
    return code;
}

int ParseCellText(std::string_view text, int columnKind, int dataKind, double& value, int& commaMove)
{
    // At most one of the number tests below finds a number: its move is the text's.
    commaMove = 0;
    auto isNumber = [&commaMove](std::string_view t) {
        const int move = NumberTextMove(t);
        if (move == NotANumber)
            return false;
        commaMove = move;
        return true;
    };
    if (text.empty() || IsStatisticsRowText(text)) {
        value = 0.0;
        return -1;
    }
    if (columnKind == 2) return 0; // calculated column: the stored value
    if (dataKind == 2) return 2;   // date-time column: the stored value

    int code = 1;
    double v = 0.0;
    const std::size_t n = text.size();
    if (isNumber(text)) {
        v = TextToNumber(text);
        code = 0;
    } else if (n >= 2 && static_cast<unsigned char>(text.back()) == DegreeSign &&
               isNumber(text.substr(0, n - 1))) {
        v = TextToNumber(text.substr(0, n - 1)) * PiConstant() * (1.0 / 180.0);
        code = 0;
    } else if (n >= 2 && text.back() == '%' && isNumber(text.substr(0, n - 1))) {
        v = TextToNumber(text.substr(0, n - 1)) * 0.01;
        code = 0;
    } else if (text.back() == 'e' || text.front() == 'e') {
        if (n == 1) {
            v = EConstant();
            code = 0;
        } else if (text.back() == 'e' && isNumber(text.substr(0, n - 1))) {
            v = TextToNumber(text.substr(0, n - 1)) * EConstant();
            code = 0;
        } else if (text.front() == 'e' && isNumber(text.substr(1))) {
            v = TextToNumber(text.substr(1)) * EConstant();
            code = 0;
        }
    } else if (n == 1) {
        code = 1;
    } else if (EndsWith(text, "pi") || StartsWith(text, "pi")) {
        if (text == "pi") {
            v = PiConstant();
            code = 0;
        } else if (EndsWith(text, "pi") && isNumber(text.substr(0, n - 2))) {
            v = TextToNumber(text.substr(0, n - 2)) * PiConstant();
            code = 0;
        } else if (StartsWith(text, "pi") && isNumber(text.substr(2))) {
            v = TextToNumber(text.substr(2)) * PiConstant();
            code = 0;
        }
    }
    // A number too large for a double ("1E999") is no usable value: the table
    // never holds an infinity.
    if (code == 0 && !std::isfinite(v)) code = 1;
    value = code == 1 ? 0.0 : v;
    return code;
}

std::string FormatDigits(int kind, std::string_view digitsText, double x, std::string_view cellText)
{
    if (cellText.empty()) return std::string();
    double s = x;
    std::string tail;
    const std::size_t ePos = cellText.find('e', 1);
    if (ePos != std::string_view::npos) {
        s = TextToNumber(cellText.substr(0, ePos));
        tail = std::string(cellText.substr(ePos));
    }
    // A number that is no finite value ("1E999" before an "e") keeps its
    // text: a format never writes "inf" or "nan".
    if (!std::isfinite(s))
        return std::string(cellText);
    const int count = CountFromText(digitsText);
    std::string out;
    if (kind == 2) {
        out = PrintFixed(s, count);
    } else {
        const int n = std::clamp(count, 1, MaxSignificantDigits);
        if (s == 0.0) {
            out = "0." + std::string(static_cast<std::size_t>(n - 1), '0');
        } else {
            const bool negative = s < 0;
            s = std::fabs(s);
            int k = static_cast<int>(std::floor(std::log10(s))) + 1;
            auto roundedDigits = [&](int kk) {
                double r = s;
                if (kk > n) {
                    r = s / std::pow(10.0, kk - n);
                } else {
                    int p = n - kk;
                    // Split a large scale so that tiny values do not meet an
                    // infinite power of ten.
                    while (p > 300) { r *= 1e300; p -= 300; }
                    r *= std::pow(10.0, p);
                }
                return PrintFixed(r, 0);
            };
            std::string digits = roundedDigits(k);
            if (static_cast<int>(digits.size()) < n) {
                // log10 came out a hair high: one integer digit fewer.
                --k;
                digits = roundedDigits(k);
            }
            if (static_cast<int>(digits.size()) > n) {
                // The rounding carried into a new leading digit.
                ++k;
                digits.resize(static_cast<std::size_t>(n));
            }
            if (k >= n) {
                out = digits + std::string(static_cast<std::size_t>(k - n), '0');
            } else if (k > 0) {
                out = digits.substr(0, static_cast<std::size_t>(k)) + "." +
                      digits.substr(static_cast<std::size_t>(k));
            } else {
                out = "0." + std::string(static_cast<std::size_t>(-k), '0') + digits;
            }
            if (negative) out.insert(out.begin(), '-');
        }
    }
    return out + tail;
}

std::string FormatBoundedNumber(double x, int decimals, std::string_view lowText, std::string_view highText)
{
    decimals = std::max(decimals, 0);
    std::string out;
    if (x > 9999) {
        out = ">9999";
    } else if (x < -9999) {
        out = "<-9999";
    } else if (std::fabs(x) < 0.1) {
        out = FormatFixed(x, decimals);
    } else {
        std::string t = FormatFixed(std::fabs(x), decimals);
        const std::size_t point = t.find('.');
        if (point != std::string::npos) {
            std::string_view intPart(t.data(), point);
            const int i = intPart == "0" ? 0 : static_cast<int>(point);
            const int keep = i == 0 ? decimals + 1 : static_cast<int>(MaxOf(i, decimals));
            int seen = 0;
            std::size_t cut = t.size();
            for (std::size_t j = 0; j < t.size(); ++j) {
                if (IsDigit(t[j]) && ++seen == keep) {
                    cut = j + 1;
                    break;
                }
            }
            t.resize(cut);
        }
        out = x < 0 ? "-" + t : t;
    }
    if ((!lowText.empty() && x < ParseLooseNumber(lowText)) ||
        (!highText.empty() && x > ParseLooseNumber(highText)))
        out.push_back('*');
    return out;
}

bool NiceAxisIncrement(double& step, std::string& valueFormat, double rawStep)
{
    // Also refuses a not-a-number or infinite step, which has no digits to round.
    if (!(rawStep >= 1e-6) || !std::isfinite(rawStep)) return false;
    std::string t;
    if (rawStep >= 1) {
        t = PrintFixed(rawStep, 1);
    } else {
        const int d = static_cast<int>(std::fabs(std::log10(rawStep))) + 1;
        t = PrintFixed(rawStep, d);
    }
    std::size_t pos = std::string::npos;
    for (std::size_t j = 0; j < t.size(); ++j) {
        if (IsDigit(t[j]) && t[j] != '0') {
            pos = j;
            break;
        }
    }
    if (pos == std::string::npos) return false;
    for (std::size_t j = pos + 1; j < t.size(); ++j)
        if (IsDigit(t[j])) t[j] = '0';
    switch (t[pos]) {
    case '3': t[pos] = '2'; break;
    case '4': case '6': case '7': t[pos] = '5'; break;
    case '8': case '9': {
        // Up to the next power of ten: this digit becomes 0 and the place
        // before it (a 0, or none) becomes 1.
        t[pos] = '0';
        std::size_t j = pos;
        bool placed = false;
        while (j > 0) {
            --j;
            if (IsDigit(t[j])) {
                t[j] = '1';
                placed = true;
                break;
            }
        }
        if (!placed) t.insert(t.begin(), '1');
        break;
    }
    default: break;
    }
    const double v = TextToNumber(t);
    if (v < 1e-6) return false;
    const double lg = std::log10(v);
    if (lg >= 0) {
        valueFormat = "#,##0.###";
    } else {
        valueFormat = "#,##0." + std::string(static_cast<std::size_t>(std::fabs(lg)) + 1, '0');
    }
    step = v;
    return true;
}

int RandomBelow(int n)
{
    if (n <= 0) return 0;
    const unsigned long r = static_cast<unsigned long>(Generator()() >> 1); // 0 .. 2^31 - 1
    return static_cast<int>(r % static_cast<unsigned long>(n));
}

void RestartRandomBelow()
{
    Generator().seed(std::mt19937::default_seed);
}

} // namespace numexa
