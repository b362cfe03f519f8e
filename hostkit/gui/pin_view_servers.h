// The host's side of the plug-in's pin pictures, with windows: the schematic server "Sch" (component by
// name and library 7AC2A with its part count 7AA71; component painter views 7AC2E that draw a part
// 7A979, highlight 7A97B, show only 7A97C, show all 7A97D, label 7A97E, select 7A980, take a pin
// selection listener 7A981 and give their external form 7A978; live mode 7AC25), and the model type
// manager (entry point GetModelTypeManager, our choice) with the "PCBLIB" model type (server name
// 7C14F = "PCB", model editor 7ADDE), whose editor makes external forms (7AD88), draws a footprint from
// a data file into one (7AD89) and gives its highlighted-editor form (7ADD8: highlight 7ADD9, show only
// 7ADDA, select 7ADDB, selection listener 7ADDD). External forms tell their window handle (7AF8E). A
// person's click in a view calls the listener's 7A982 (symbol) or 7ADDC (footprint) with the pin list.
// Member numbers the documents leave open are our choice. Everything is recorded in the journal.
#pragma once

#include "platform/com_ptr.h"

#include <vector>

namespace hostkit {

// Registers "Sch" and "PCB" among the client's server modules (done when the windows start).
void register_pin_view_servers();

// The live views, for tests: the symbol views in creation order and the footprint views.
class SymbolUnitView;
class FootprintView;
std::vector<SymbolUnitView*> live_symbol_views();
std::vector<FootprintView*> live_footprint_views();

} // namespace hostkit

extern "C" com::HRESULT GetModelTypeManager(com::IDispatch** object);
