// The pins panel's scan-pin links: one per entity pin in entity order, and the two designator maps
// (full and numeric pin number, sorted without regard to case, the first pin with a number keeping it).
// Also the pin lists the panel hands to the symbol and footprint views: numbers each preceded by ",".
#pragma once

#include "viewer/scan_pin_link.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tarsen {

struct TTextLessIgnoringCase {
    bool operator()(const std::string& a, const std::string& b) const;
};

using TScanPinLinkMap = std::map<std::string, TScanPinLink*, TTextLessIgnoringCase>;
using TPinNumberSet = std::set<std::string, TTextLessIgnoringCase>;

class TScanPinLinks {
public:
    // Frees the old links, then makes one per pin of the entity (none for an empty entity). The device
    // pins come from the device information: the first with the scan pin's number (without case), else,
    // for a number "P" + decimal, the first with the digits.
    void Build(const IBSDLEntity& entity, const IDeviceInformation& deviceInformation);
    void Clear();

    const std::vector<std::unique_ptr<TScanPinLink>>& UnSorted() const { return FUnSorted; }
    const TScanPinLinkMap& ByDesignator_Full() const { return FByFull; }
    const TScanPinLinkMap& ByDesignator_Numeric() const { return FByNumeric; }
    bool UseFullPinNumberOnly() const { return FUseFullPinNumberOnly; }

    // The full-number map first, then the numeric one; nullptr when neither has it.
    TScanPinLink* FindByDesignator(const std::string& designator) const;

    // Numeric numbers, in numeric-map order, of the pins whose captured value is exactly 1.
    std::string HighlightPinList() const;

private:
    std::vector<std::unique_ptr<TScanPinLink>> FUnSorted;
    TScanPinLinkMap FByFull, FByNumeric;
    bool FUseFullPinNumberOnly = false;
};

// ",a,b,c" from the numbers in order; "" for none.
std::string JoinPinList(const std::vector<std::string>& numbers);
// The numbers of a pin list (empty entries and surrounding blanks dropped), compared without case.
TPinNumberSet ParsePinList(const std::string& pinList);
// "a=label|b=label": each pin's label by its number, an empty label written as one blank.
std::string JoinLabelList(const std::vector<std::pair<std::string, std::string>>& labels);

} // namespace tarsen
