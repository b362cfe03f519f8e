// One host-side JTAG setup, as the host builds it when a person picks a cable: the cable and channel,
// the chain found on it, a variant of the loaded plug-in attached to each position whose ID code it
// knows (the person names the variant where several share a code), and for each attached position a
// driver placed on its host device object (SetTarsenDevice), as the host does before any device
// operation. Ending the session takes the drivers off their devices again.
#pragma once

#include "hostkit/jtag/cable.h"
#include "hostkit/jtag/host_device.h"
#include "hostkit/jtag/jtag_channel.h"
#include "hostkit/jtag/jtag_device.h"
#include "hostkit/jtag/variant_catalog.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace hostkit {

// What a session attaches to a position whose ID code several variants share and that nobody named
// down to one.
enum class AmbiguousVariant {
    ask,                   // nothing: the person names the variant
    first,                 // the first candidate: for operations that do not depend on the package
    first_if_same_package, // the first when the candidates share one package: for pin data
};

struct ChainPosition {
    ChainDevice device;
    std::vector<const Variant*> candidates; // the plug-in's variants with this ID code
    std::string named;                      // what the person named for this position ("" none)
    const Variant* variant = nullptr;       // the variant attached; null when none
    bool taken_first = false;               // variant is the first of several candidates
    com::DispatchPtr driver;                // its driver
    com::ComPtr<HostDevice> host_device;    // its host device object
};

// "A,B,,C" -> {"A","B","","C"}, blanks trimmed; "" -> {}.
std::vector<std::string> split_chain_names(const std::string& text);

class JtagSession {
public:
    // Opens the cable ("sim" or "remote_bitbang://HOST:PORT"); `chain` names the variants per position
    // (index 0 nearest TDI) and, for "sim", is the simulated chain (default: one EP2AGX45CU17C4).
    JtagSession(const Plugin& plugin, const std::string& cable, const std::string& chain,
                std::chrono::milliseconds timeout = std::chrono::milliseconds(3000),
                AmbiguousVariant ambiguous = AmbiguousVariant::ask);
    // Over a cable the caller made.
    JtagSession(const Plugin& plugin, std::unique_ptr<Cable> cable, const std::vector<std::string>& names,
                AmbiguousVariant ambiguous = AmbiguousVariant::ask);
    ~JtagSession();
    JtagSession(const JtagSession&) = delete;
    JtagSession& operator=(const JtagSession&) = delete;

    JtagChannel& channel() { return *channel_.get(); }
    com::ComPtr<JtagChannel> channel_ref() const { return channel_; }
    const VariantCatalog& catalog() const { return catalog_; }
    const std::vector<ChainPosition>& chain() const { return positions_; }
    // The host device object at a position; null when no variant is attached there.
    HostDevice* host_device(int index) const;
    JtagDevice* jtag_device(int index) const { return channel_->device(index); }

private:
    void attach(const Plugin& plugin, const std::vector<std::string>& names, AmbiguousVariant ambiguous);

    VariantCatalog catalog_;
    com::ComPtr<JtagChannel> channel_;
    std::vector<ChainPosition> positions_;
};

} // namespace hostkit
