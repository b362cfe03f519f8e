// Pictures of the server views the plug-ins register with the client (a pins panel, for one): the
// view's window found by the handle it tells (7AF8E) and drawn from its widgets, offscreen or not.
#pragma once

#include <string>

namespace hostkit {

// The first registered view whose name begins with `prefix` drawn into a PNG file; false (and a journal
// line saying why) when there is no such view, it tells no window, or the file cannot be written.
bool save_server_view_png(const std::string& prefix, const std::string& png);

// A person's click on the button or check box with that caption ("&" marks aside) in the first such view,
// shown first if hidden; "" when clicked, else what stood in the way.
std::string click_in_server_view(const std::string& prefix, const std::string& caption);

} // namespace hostkit
