// The host's graphics objects: bitmaps a plug-in hands over by handle (the host keeps its own copy of
// the pixels, as a Windows bitmap handle belongs to the process, not to the module that made it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hostkit {

struct HostBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // rows top-down, R G B
};

std::optional<HostBitmap> find_bitmap(uint32_t handle);
// Writes the bitmap as PNG (through cairo) or BMP, chosen by the file's extension.
void save_bitmap(const HostBitmap& bitmap, const std::string& path);

} // namespace hostkit
