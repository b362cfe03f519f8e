/*
 * Presents an in-process simulated chain as a Cable: updates reach the simulated devices as
 * written, TDO is read at each sample and queued until collect, and make_sim_cable builds the
 * chain.
 */
#include "hostkit/jtag/sim_cable.h"

#include "jtagsim/chain.h"

#include <stdexcept>

namespace hostkit {

namespace {

// Nothing to batch in process: each update reaches the simulated devices at once.
class SimCable final : public Cable {
public:
    explicit SimCable(std::unique_ptr<jtagsim::Chain> chain) : chain_(std::move(chain)) {}
    std::string name() const override { return "sim"; }
    void write(bool tck, bool tms, bool tdi) override { chain_->set_pins_inline(tck, tms, tdi); }
    // TDO is read now, so the sample reflects the last update written before this call.
    void sample() override { samples_.push_back(chain_->tdo() ? 1 : 0); }
    void collect(std::vector<uint8_t>& out) override {
        out.insert(out.end(), samples_.begin(), samples_.end());
        samples_.clear();
    }
    void flush() override {}
    bool set_trst(bool asserted) override {
        chain_->set_trst(!asserted); // the line is active low
        return true;
    }

private:
    std::unique_ptr<jtagsim::Chain> chain_;
    std::vector<uint8_t> samples_;
};

} // namespace

std::unique_ptr<Cable> make_sim_cable(const std::string& chain) {
    try {
        return std::make_unique<SimCable>(jtagsim::Chain::from_spec(chain));
    } catch (const std::invalid_argument& e) {
        // A std::invalid_argument from building the chain becomes a CableError; other exceptions
        // pass through.
        throw CableError(std::string("sim: ") + e.what());
    }
}

} // namespace hostkit
