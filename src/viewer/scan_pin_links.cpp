/*
 * Turns a boundary-scan entity into the panel's scan-pin links and indexes them by pin designator.
 * Build clears all three containers, copies the entity's pins in order and decides once for the
 * whole entity whether numeric numbers are used. It then pairs each pin with a device pin and
 * hands each link to FUnSorted, which owns it. The two case-insensitive maps hold raw pointers to
 * those same links, which stay valid only until the next Clear or Build. The free functions write
 * and read the comma-led pin lists and the label list.
 */
#include "viewer/scan_pin_links.h"

#include "host/parameter_list.h"

#include <algorithm>
#include <cctype>

namespace tarsen {

// Each char is cast to unsigned char before std::tolower, which takes only values an unsigned char
// can hold. When one string is a prefix of the other, the shorter one sorts first.
bool TTextLessIgnoringCase::operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

void TScanPinLinks::Clear() {
    FByFull.clear();
    FByNumeric.clear();
    FUnSorted.clear();
}

void TScanPinLinks::Build(const IBSDLEntity& entity, const IDeviceInformation& deviceInformation) {
    Clear();
    if (!entity.Assigned()) return;
    const int32_t count = entity.GetPinCount();
    std::vector<IScanPin> pins;
    pins.reserve(size_t(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i)
        pins.push_back(entity.GetPin(i));

    // If even one pin's number does not start with 'P', every link uses its full number as its
    // numeric number too: pins "P1" and "A2" keep "P1" and "A2", while "P1" and "P2" on their own
    // become "1" and "2".
    FUseFullPinNumberOnly = false;
    for (const IScanPin& pin : pins)
        if (pin.GetPinNumber().rfind('P', 0) != 0) FUseFullPinNumberOnly = true;

    // The driver's pins by number, the first of a number kept, so each scan pin finds the first match
    // in device-pin order without a walk over all of them.
    std::map<std::string, IDevicePin, TTextLessIgnoringCase> devicePins;
    if (deviceInformation.Assigned()) {
        const int32_t pinCount = deviceInformation.GetDevicePinCount();
        for (int32_t i = 0; i < pinCount; ++i) {
            IDevicePin pin = deviceInformation.GetDevicePin(i);
            // emplace leaves an existing key alone, so of device pins "a5" and "A5" the first in
            // driver order wins. Unassigned device pins are skipped.
            if (pin.Assigned()) devicePins.emplace(pin.GetPinNumber(), std::move(pin));
        }
    }

    FUnSorted.reserve(pins.size());
    for (IScanPin& pin : pins) {
        const std::string number = pin.GetPinNumber();
        // A ball in row P of a grid ("P10") is its own number; only a number no device pin has is
        // tried without its "P" (a leaded package's "P12" for pin 12).
        auto device = devicePins.find(number);
        if (const std::string digits = NumberAfterLeadingP(number);
            device == devicePins.end() && !digits.empty())
            device = devicePins.find(digits);
        auto link =
            std::make_unique<TScanPinLink>(std::move(pin), FUseFullPinNumberOnly,
                                           device == devicePins.end() ? IDevicePin() : device->second);
        // On a key that is already present (compared without case) emplace keeps the earlier link,
        // so the later link stays only in FUnSorted and FindByDesignator never returns it.
        FByFull.emplace(link->PinNumber_Full(), link.get());
        FByNumeric.emplace(link->PinNumber_Numeric(), link.get());
        FUnSorted.push_back(std::move(link));
    }
}

// In numeric mode, "12" misses the full map, whose key is "P12", and is then found in the numeric
// map.
TScanPinLink* TScanPinLinks::FindByDesignator(const std::string& designator) const {
    if (const auto it = FByFull.find(designator); it != FByFull.end()) return it->second;
    if (const auto it = FByNumeric.find(designator); it != FByNumeric.end()) return it->second;
    return nullptr;
}

std::string TScanPinLinks::HighlightPinList() const {
    std::string list;
    // Keys come in case-insensitive text order, not numeric order: pins "P2" and "P10", both at
    // value 1, give ",10,2".
    for (const auto& [number, link] : FByNumeric)
        if (link->ScanPin().GetCurrentValue() == 1) list += "," + number;
    return list;
}

std::string JoinPinList(const std::vector<std::string>& numbers) {
    std::string list;
    for (const std::string& n : numbers)
        list += "," + n;
    return list;
}

TPinNumberSet ParsePinList(const std::string& pinList) {
    TPinNumberSet numbers;
    size_t start = 0;
    // The loop runs while start <= size, so the last entry, even an empty one after a final comma,
    // is still visited. For example, " a ,,b" yields "a" and "b", and "" yields nothing.
    while (start <= pinList.size()) {
        const size_t end = std::min(pinList.find(',', start), pinList.size());
        const std::string entry = TrimBlanks(pinList.substr(start, end - start));
        if (!entry.empty()) numbers.insert(entry);
        start = end + 1;
    }
    return numbers;
}

std::string JoinLabelList(const std::vector<std::pair<std::string, std::string>>& labels) {
    std::string list;
    for (const auto& [number, label] : labels) {
        if (!list.empty()) list += "|";
        // A "|" goes before every entry but the first, and an empty label becomes one blank, so
        // ("1","A") and ("2","") give "1=A|2= ".
        list += number + "=" + (label.empty() ? std::string(" ") : label);
    }
    return list;
}

} // namespace tarsen
