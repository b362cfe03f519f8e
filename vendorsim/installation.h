// Which installation a tool runs from: the folder above its bin/ folder, whose "readme.txt" names the
// release on its first line ("Quartus II Version 9.1 Build 222 10/21/2009 SJ Web Edition"). A tool
// behaves as that release does: releases up to 5.x also write equation files (".map.eqn",
// ".fit.eqn"), and TimeQuest's Fmax table has two columns up to 7.2 and three after.
#pragma once

#include <string>

namespace vendorsim {

struct Installation {
    std::string root;         // the installation folder; empty when the tool runs outside one
    std::string version;      // "9.1", "10.1sp1"
    std::string version_line; // "Version 9.1 Build 222 10/21/2009 SJ Web Edition"

    // The release number with "." as decimal separator: 9.1, 10.1.
    double number() const;
    bool writes_equation_files() const;
    bool three_column_fmax() const { return number() > 7.2; }
};

// The release written in the first line of a read-me; Installation{} when the line names none.
Installation parse_readme_line(const std::string& first_line);

// The installation of a program started as `argv0`: found through the path it was started by (the
// link in the installation's bin/ folder, not where that link points), or PATH for a bare name. A tool
// outside any installation acts as the newest release it knows.
Installation installation_of(const std::string& argv0);

} // namespace vendorsim
