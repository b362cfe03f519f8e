/*
 * Keeps a process-wide table of RGB bitmaps, keyed by handles handed out through two C exports.
 * `CreateBitmapHandle` copies the pixels in and answers a new handle, and `DeleteBitmapHandle`
 * removes one. `find_bitmap` answers a copy of an entry. `save_bitmap` writes a bitmap through
 * cairo when the path ends in ".png", and through `platform::Bitmap` for any other extension.
 * Pixels are stored three bytes per pixel, red then green then blue, row by row.
 */
#include "hostkit/gdi.h"

#include "platform/bitmap.h"
#include "platform/files.h"

#include <cairo.h>
#include <map>
#include <stdexcept>

namespace hostkit {

namespace {
std::map<uint32_t, HostBitmap>& bitmaps() {
    static auto* table = new std::map<uint32_t, HostBitmap>; // outlives plug-ins freeing theirs at exit
    return *table;
}
// Handles start here and only increase. Because of this, 0 stays free to signal rejected input.
uint32_t next_handle = 0x00B10000;
} // namespace

std::optional<HostBitmap> find_bitmap(uint32_t handle) {
    auto it = bitmaps().find(handle);
    if (it == bitmaps().end()) return std::nullopt;
    // A copy is returned, so deleting the handle afterwards leaves the caller's bitmap intact.
    return it->second;
}

void save_bitmap(const HostBitmap& bitmap, const std::string& path) {
    // The extension is lowercased first, so ".PNG" also takes the cairo path.
    if (platform::ToLowerAscii(platform::ExtractFileExt(path)) == ".png") {
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, bitmap.width, bitmap.height);
        // Flushing before writing into the surface's memory, and marking it dirty afterwards, is
        // the order cairo requires for direct pixel access. Rows are addressed through `stride`,
        // which can be larger than the width times 4.
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < bitmap.height; ++y)
            for (int x = 0; x < bitmap.width; ++x) {
                // The source byte offset is (y * width + x) * 3. For a width of 4, pixel (1, 2)
                // starts at (2 * 4 + 1) * 3 = 27.
                const uint8_t* p = &bitmap.rgb[(size_t(y) * bitmap.width + x) * 3];
                auto* out = reinterpret_cast<uint32_t*>(data + size_t(y) * stride) + x;
                *out = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            }
        cairo_surface_mark_dirty(surface);
        const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
        cairo_surface_destroy(surface);
        // The surface is destroyed before the status check, so a failed write throws without
        // leaking it.
        if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write \"" + path + "\"");
        return;
    }
    platform::Bitmap out(bitmap.width, bitmap.height);
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) {
            const uint8_t* p = &bitmap.rgb[(size_t(y) * bitmap.width + x) * 3];
            out.SetPixel(x, y, uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
    out.SaveToFile(path);
}

} // namespace hostkit

extern "C" {

__attribute__((visibility("default"))) uint32_t CreateBitmapHandle(int width, int height,
                                                                   const uint8_t* rgb) {
    // A positive width and height and a non-null pointer are required, and anything else answers
    // 0. The caller must supply width * height * 3 bytes, for example 18 bytes for a 2 by 3
    // bitmap.
    if (width <= 0 || height <= 0 || !rgb) return 0;
    hostkit::HostBitmap copy{width, height, std::vector<uint8_t>(rgb, rgb + size_t(width) * height * 3)};
    const uint32_t handle = hostkit::next_handle++;
    hostkit::bitmaps().emplace(handle, std::move(copy));
    return handle;
}

__attribute__((visibility("default"))) void DeleteBitmapHandle(uint32_t handle) {
    // Erasing an unknown handle does nothing.
    hostkit::bitmaps().erase(handle);
}

} // extern "C"
