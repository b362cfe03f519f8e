/*
 * Builds a host-side JTAG session. It opens or takes a cable, wraps it in a channel and discovers
 * the chain, then matches each position against the plug-in's variants. A driver and host device
 * object are attached wherever one variant is settled. Names given per position pick or narrow the
 * variant, and AmbiguousVariant decides what happens when several candidates remain. The
 * destructor undoes the attachment position by position: it clears the driver's device, releases
 * the host device object and detaches the driver from the channel's JTAG device.
 */
#include "hostkit/jtag/jtag_session.h"

#include "hostkit/jtag/cable_factory.h"
#include "platform/dispatch_call.h"
#include "platform/files.h"

#include <cstdio>
#include <stdexcept>

namespace hostkit {

using namespace com;

namespace {

std::string hex_id(uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", id);
    return text;
}

std::vector<const Variant*> starting_with(const std::vector<const Variant*>& variants,
                                          const std::string& prefix) {
    std::vector<const Variant*> found;
    for (const Variant* v : variants)
        if (v->name.size() >= prefix.size() &&
            platform::SameTextIgnoringCase(v->name.substr(0, prefix.size()), prefix))
            found.push_back(v);
    return found;
}

bool one_package(const std::vector<const Variant*>& variants) {
    for (const Variant* v : variants)
        if (v->package != variants.front()->package) return false;
    return true;
}

} // namespace

std::vector<std::string> split_chain_names(const std::string& text) {
    std::vector<std::string> names;
    // A text of only blanks or tabs gives no names at all, not one empty name.
    if (text.find_first_not_of(" \t") == std::string::npos) return names;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t b = item.find_first_not_of(" \t"), e = item.find_last_not_of(" \t");
        // An item of blanks only becomes "", so " A , ,B" gives {"A","","B"}, and a trailing comma
        // gives a final empty name.
        names.push_back(b == std::string::npos ? std::string() : item.substr(b, e - b + 1));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return names;
}

// With no chain text and the simulated cable (named "sim" or not named), the default simulated
// chain also serves as the names, so each simulated position gets its variant named.
JtagSession::JtagSession(const Plugin& plugin, const std::string& cable, const std::string& chain,
                         std::chrono::milliseconds timeout, AmbiguousVariant ambiguous)
    : JtagSession(
          plugin, open_cable(cable, chain, timeout),
          split_chain_names(chain.empty() && (cable.empty() || cable == "sim") ? kDefaultSimChain : chain),
          ambiguous) {}

JtagSession::JtagSession(const Plugin& plugin, std::unique_ptr<Cable> cable,
                         const std::vector<std::string>& names, AmbiguousVariant ambiguous)
    : catalog_(plugin), channel_(make_object<JtagChannel>(std::move(cable))) {
    // A variant's instruction length is known once its ID code is unambiguous among the plug-in's.
    auto known_length = [&](uint32_t id) -> std::optional<int> {
        std::optional<int> length;
        // A length is returned only when every variant matching the ID code agrees on it. Matches
        // with 10 and 10 give 10; matches with 10 and 11, or no match at all, give nullopt.
        for (const Variant* v : catalog_.matching(id)) {
            if (length && *length != v->ir_length) return std::nullopt;
            length = v->ir_length;
        }
        return length;
    };
    channel_->set_layout(discover_chain(channel_->tap(), known_length));
    attach(plugin, names, ambiguous);
}

void JtagSession::attach(const Plugin& plugin, const std::vector<std::string>& names,
                         AmbiguousVariant ambiguous) {
    const auto& layout = channel_->layout();
    // More names than devices is an error; fewer names leave the later positions unnamed.
    if (names.size() > layout.size())
        throw std::runtime_error("the chain holds " + std::to_string(layout.size()) + " device" +
                                 (layout.size() == 1 ? "" : "s") + ", but " + std::to_string(names.size()) +
                                 " were named");
    for (size_t i = 0; i < layout.size(); ++i) {
        ChainPosition p;
        p.device = layout[i];
        p.candidates = catalog_.matching(p.device.idcode);
        p.named = i < names.size() ? names[i] : std::string();
        if (!p.named.empty()) {
            if (const Variant* v = catalog_.find(p.named)) {
                // An exact variant name must carry an ID code that same_device_id accepts for the
                // answering device, else the whole session fails.
                if (!same_device_id(v->idcode, p.device.idcode))
                    throw std::runtime_error("chain index " + std::to_string(i) + ": " + v->name +
                                             " has ID code " + hex_id(v->idcode) +
                                             ", but the device there answers " + hex_id(p.device.idcode));
                p.variant = v;
            } else if (auto narrowed = starting_with(p.candidates, p.named); !narrowed.empty()) {
                // A package name ("EP2AGX45CU17", as the simulated chain takes it) narrows the choice.
                p.candidates = std::move(narrowed);
                // Only a single remaining candidate attaches here; several stay open for the
                // ambiguity rule below.
                if (p.candidates.size() == 1) p.variant = p.candidates.front();
            } else if (!p.candidates.empty()) {
                // A name that is neither a variant nor a prefix of a candidate fails only when the
                // ID code has candidates. At an unknown ID code the name is kept with no variant
                // attached.
                throw std::runtime_error("chain index " + std::to_string(i) +
                                         ": the plug-in has no variant \"" + p.named + "\" (ID code " +
                                         hex_id(p.device.idcode) + " fits " + p.candidates.front()->name +
                                         " and " + std::to_string(p.candidates.size() - 1) + " more)");
            }
        } else if (p.candidates.size() == 1) {
            p.variant = p.candidates.front();
        }
        // Two candidates in one package under first_if_same_package attach the first and set
        // taken_first. Under ask the position stays without a variant.
        if (!p.variant && p.candidates.size() > 1 &&
            (ambiguous == AmbiguousVariant::first ||
             (ambiguous == AmbiguousVariant::first_if_same_package && one_package(p.candidates)))) {
            p.variant = p.candidates.front();
            p.taken_first = true;
        }
        positions_.push_back(std::move(p));
    }
    // This pass starts only after every position was checked, so a bad name throws before any
    // driver is bound to a device.
    for (size_t i = 0; i < positions_.size(); ++i) {
        ChainPosition& p = positions_[i];
        if (!p.variant) continue;
        p.driver = plugin.driver(p.variant->kind);
        p.host_device = make_object<HostDevice>(channel_, static_cast<int>(i), p.driver);
        Call<bool>(p.driver.get(), 0x7AFCA, static_cast<IDispatch*>(p.host_device.get())); // SetTarsenDevice
        channel_->device(static_cast<int>(i))->attach_driver(p.driver, p.variant->name);
    }
}

JtagSession::~JtagSession() {
    for (size_t i = 0; i < positions_.size(); ++i) {
        ChainPosition& p = positions_[i];
        if (p.driver) {
            try {
                // Null takes the device away from the driver. A failure is swallowed so that the
                // remaining teardown of this and later positions still runs.
                Call<bool>(p.driver.get(), 0x7AFCA, static_cast<IDispatch*>(nullptr));
            } catch (...) {
                // The driver keeps its device; nothing more a host can do at this point.
            }
        }
        if (p.host_device) p.host_device->release();
        // Attaching an empty driver and variant also makes the JTAG device's capture forget what
        // it learnt.
        if (JtagDevice* d = channel_->device(static_cast<int>(i))) d->attach_driver({}, {});
        p.driver.reset();
    }
}

HostDevice* JtagSession::host_device(int index) const {
    // Negative or out-of-range indexes give null, as do positions with no variant attached.
    return index >= 0 && static_cast<size_t>(index) < positions_.size()
               ? positions_[static_cast<size_t>(index)].host_device.get()
               : nullptr;
}

} // namespace hostkit
