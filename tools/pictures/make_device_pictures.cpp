// Draws the two device pictures with cairo and writes them as 24-bit Windows bitmaps:
//   make_device_pictures GENERIC.bmp FAMILY.bmp
#include "platform/bitmap.h"

#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

platform::Bitmap ToBitmap(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    platform::Bitmap bmp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bmp.SetPixel(x, y, reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x] & 0xFFFFFF);
    return bmp;
}

// A ball-grid package seen from above: substrate, lid and the balls showing at its rim, spaced evenly
// from corner to corner, and the pin-1 mark in the lid's top-left corner (outside the area the family's
// picture covers).
platform::Bitmap DrawGenericHardDevice() {
    const int size = 128;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size, size);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.20, 0.45, 0.25); // substrate
    cairo_rectangle(cr, 8, 8, size - 16, size - 16);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.75, 0.75, 0.72); // balls at the rim
    const int balls = 15;
    const double first = 12.5, last = size - 12.5;
    for (int i = 0; i < balls; ++i) {
        const double p = first + i * (last - first) / (balls - 1);
        for (const auto& [x, y] :
             {std::pair{p, first}, std::pair{p, last}, std::pair{first, p}, std::pair{last, p}}) {
            cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.17); // lid
    cairo_rectangle(cr, 20, 20, size - 40, size - 40);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85); // pin-1 mark
    cairo_arc(cr, 28, 28, 3, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_destroy(cr);
    platform::Bitmap bmp = ToBitmap(s);
    cairo_surface_destroy(s);
    return bmp;
}

// Shows `text` centred on x at baseline y.
void ShowCentred(cairo_t* cr, const char* text, double x, double y) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    cairo_move_to(cr, x - extents.width / 2 - extents.x_bearing, y);
    cairo_show_text(cr, text);
}

// The family's mark, drawn in the lid's colour so that it sits on the lid of the generic picture; it is
// smaller than the lid, so the pin-1 mark stays visible.
platform::Bitmap DrawFamily() {
    const int width = 72, height = 50;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.17);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.16, 0.32, 0.62);
    cairo_rectangle(cr, 2, 2, width - 4, 32);
    cairo_fill(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_font_size(cr, 12);
    ShowCentred(cr, "ARRIA II", width / 2.0, 16);
    cairo_set_font_size(cr, 11);
    ShowCentred(cr, "GX FPGA", width / 2.0, 30);
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_set_font_size(cr, 8);
    ShowCentred(cr, "ALTERA", width / 2.0, 46);
    cairo_destroy(cr);
    platform::Bitmap bmp = ToBitmap(s);
    cairo_surface_destroy(s);
    return bmp;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_device_pictures GENERIC.bmp FAMILY.bmp\n");
        return 2;
    }
    try {
        for (int i = 1; i < 3; ++i)
            std::filesystem::create_directories(std::filesystem::path(argv[i]).parent_path());
        DrawGenericHardDevice().SaveToFile(argv[1]);
        DrawFamily().SaveToFile(argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_device_pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
