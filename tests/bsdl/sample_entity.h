// A small hand-made device in the host's model: every port mode, a vector of supply pins, a
// no-connect, the test access port, input, output and bidirectional pins with control cells.
#pragma once

#include "hostkit/bsdl/model.h"

namespace bsdl_test {

hostkit::bsdl::Entity sample_entity();

} // namespace bsdl_test
