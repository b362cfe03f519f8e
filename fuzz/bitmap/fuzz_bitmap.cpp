// Fuzzes the bitmap loader (device pictures): any bytes load or are refused with a message; a loaded
// picture has a size within the loader's limits and every pixel can be read.
#include "platform/bitmap.h"

#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    try {
        const platform::Bitmap bitmap = platform::Bitmap::LoadFromBytes(bytes, "fuzz.bmp");
        if (bitmap.Width() <= 0 || bitmap.Height() <= 0 || bitmap.Width() > 16384 || bitmap.Height() > 16384)
            std::abort();
        uint32_t mix = 0;
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                mix ^= bitmap.Pixel(x, y);
        if (mix > 0xFFFFFF) std::abort(); // pixels are 0xRRGGBB
    } catch (const std::runtime_error&) {
    }
    return 0;
}
