/*
 * Turns the pin text into a list of PinDrive entries and turns such a list back into text. parse
 * splits the text on ';' and each entry at its first '=' into a comma list of balls and a value.
 * It then checks every ball name and period, builds that entry's drives, and refuses a ball
 * already present before appending. to_text walks the drives in order and regroups runs of counter
 * bits into one "balls=counter:N" entry. Ball names are upper-cased while parsing, so "a17=1"
 * comes back as "A17=1".
 */
#include "jtagsim/design.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace jtagsim {

namespace {

// Characters are cast to unsigned char before isspace, because passing a negative char to it is
// undefined.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Always returns at least one part, each trimmed: "" gives one empty part, and "a; ;b" gives "a",
// "", "b". Callers skip or reject the empty parts.
std::vector<std::string_view> split(std::string_view s, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        size_t at = s.find(separator);
        parts.push_back(trim(s.substr(0, at)));
        // When no separator is left, substr(0, npos) has already taken the rest of the text, so
        // this is the last part.
        if (at == std::string_view::npos) return parts;
        s.remove_prefix(at + 1);
    }
}

// Accepts 1 to 16 letters or digits and upper-cases them. entry is used only for the error
// message.
std::string ball_name(std::string_view text, std::string_view entry) {
    if (text.empty() || text.size() > 16 || !std::all_of(text.begin(), text.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c));
        }))
        throw std::invalid_argument("pin design: '" + std::string(text) + "' in '" + std::string(entry) +
                                    "' is not a ball name (letters and digits, e.g. A17)");
    std::string ball(text);
    for (char& c : ball)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ball;
}

uint64_t period_of(std::string_view text, std::string_view entry) {
    uint64_t value = 0;
    // from_chars takes no sign or leading space, reports overflow of uint64_t as an error, and
    // must consume the whole text: "500x" and "" fail. Zero is refused because PinDrive::level
    // divides by the period.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value == 0)
        throw std::invalid_argument("pin design: the period in '" + std::string(entry) +
                                    "' must be a whole number of TCK cycles above 0");
    return value;
}

} // namespace

Design Design::parse(std::string_view text) {
    Design design;
    for (std::string_view entry : split(text, ';')) {
        // Skips empty entries, so a trailing ';' or an empty text is accepted; the empty text
        // gives an empty design.
        if (entry.empty()) continue;
        // Only the first '=' splits the entry. Any later '=' stays in the value, which then
        // matches none of the forms and is refused.
        size_t eq = entry.find('=');
        if (eq == std::string_view::npos)
            throw std::invalid_argument("pin design: '" + std::string(entry) + "' has no '='");
        // "A1,,A2=1" yields an empty ball name, which ball_name refuses.
        std::vector<std::string_view> balls = split(entry.substr(0, eq), ',');
        std::string_view value = trim(entry.substr(eq + 1));

        std::vector<PinDrive> drives;
        if (value == "0" || value == "1") {
            for (auto ball : balls)
                drives.push_back({ball_name(ball, entry), PinDrive::Kind::Constant, value == "1", 1, 0});
        } else if (value.starts_with("clock:")) {
            uint64_t period = period_of(value.substr(6), entry);
            for (auto ball : balls)
                drives.push_back({ball_name(ball, entry), PinDrive::Kind::Clock, false, period, 0});
        } else if (value.starts_with("counter:")) {
            uint64_t period = period_of(value.substr(8), entry);
            // A ball's position in the list is its bit, so bit stays below 64 and the shift in
            // PinDrive::level stays defined.
            if (balls.size() > 64) throw std::invalid_argument("pin design: a counter has at most 64 bits");
            for (size_t bit = 0; bit < balls.size(); ++bit)
                drives.push_back({ball_name(balls[bit], entry), PinDrive::Kind::CounterBit, false, period,
                                  static_cast<unsigned>(bit)});
        } else {
            throw std::invalid_argument("pin design: '" + std::string(value) + "' in '" + std::string(entry) +
                                        "' is not 0, 1, clock:N or counter:N");
        }
        // Drives are appended one at a time, so this loop also catches a ball listed twice in the
        // same entry, such as "A1,A1=0".
        for (auto& drive : drives) {
            for (const auto& known : design.drives_)
                if (known.ball == drive.ball)
                    throw std::invalid_argument("pin design: ball " + drive.ball + " is driven twice");
            design.drives_.push_back(std::move(drive));
        }
    }
    return design;
}

std::string Design::to_text() const {
    std::string text;
    for (size_t i = 0; i < drives_.size(); ++i) {
        const PinDrive& drive = drives_[i];
        if (!text.empty()) text += ';';
        switch (drive.kind) {
        case PinDrive::Kind::Constant:
            text += drive.ball + (drive.constant ? "=1" : "=0");
            break;
        case PinDrive::Kind::Clock:
            text += drive.ball + "=clock:" + std::to_string(drive.period);
            break;
        case PinDrive::Kind::CounterBit: {
            // A counter's bits are consecutive entries, bit 0 first.
            size_t last = i;
            // A run continues only while the next bit is one higher and the period is the same.
            // The drives D1, D2, D3 with bits 0, 1, 2 and period 1000 become
            // "D1,D2,D3=counter:1000". A second counter right after it starts again at bit 0,
            // which ends the run.
            while (last + 1 < drives_.size() && drives_[last + 1].kind == PinDrive::Kind::CounterBit &&
                   drives_[last + 1].bit == drives_[last].bit + 1 && drives_[last + 1].period == drive.period)
                ++last;
            for (size_t k = i; k <= last; ++k)
                text += (k == i ? "" : ",") + drives_[k].ball;
            text += "=counter:" + std::to_string(drive.period);
            // Moves i to the run's last drive so the loop's ++i resumes after the group.
            i = last;
            break;
        }
        }
    }
    return text;
}

} // namespace jtagsim
