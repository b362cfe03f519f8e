/*
 * Holds pictures as top-down 24-bit RGB pixels, reads uncompressed BMP files and writes them back.
 * It also hands out 32-bit handles that map back to a live Bitmap through a table kept by this
 * library. Handle asks a host graphics function for a handle and otherwise numbers one itself; the
 * move constructor re-points the table entry and the destructor erases it, so FromHandle finds a
 * bitmap only while it lives. Loading turns 8, 24 and 32-bit rows, bottom-up or top-down, into one
 * layout, which SaveToFile writes as a bottom-up 24-bit file.
 */
#include "platform/bitmap.h"

#include "platform/files.h"
#include "platform/host_lookup.h"

#include <map>
#include <stdexcept>

namespace platform {

namespace {

// Never destroyed: bitmaps owned by objects that live until unload may outlive any static.
std::map<uint32_t, Bitmap*>& Handles() {
    static auto* handles = new std::map<uint32_t, Bitmap*>;
    return *handles;
}
// Counter for handles numbered here when the host gives none; zero means no handle, so numbering
// never starts there.
uint32_t nextHandle = 0x1000;

// Little-endian reads, as the BMP header stores its fields; there is no bounds check here, so
// callers check the size first.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

} // namespace

Bitmap::Bitmap(int width, int height) : width_(width), height_(height), rgb_(size_t(width) * height * 3, 0) {}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : width_(other.width_), height_(other.height_), rgb_(std::move(other.rgb_)), handle_(other.handle_) {
    // The moved-from bitmap gives up its handle, so its destructor neither erases the table entry
    // nor releases the handle, and the entry now points at the new object.
    other.handle_ = 0;
    if (handle_) Handles()[handle_] = this;
}

namespace {
// A handle the host's graphics service can resolve too (as a Windows bitmap handle is usable by every
// module of the process); without such a service the handle is known to this library only.
using CreateBitmapHandleFn = uint32_t(int width, int height, const uint8_t* rgb);
using DeleteBitmapHandleFn = void(uint32_t handle);
CreateBitmapHandleFn* HostCreateBitmapHandle() {
    return FindHostFunction<CreateBitmapHandleFn>("gdi32.dll", "CreateBitmapHandle");
}
DeleteBitmapHandleFn* HostDeleteBitmapHandle() {
    return FindHostFunction<DeleteBitmapHandleFn>("gdi32.dll", "DeleteBitmapHandle");
}
} // namespace

Bitmap::~Bitmap() {
    if (!handle_) return;
    Handles().erase(handle_);
    if (auto release = HostDeleteBitmapHandle()) release(handle_);
}

uint32_t Bitmap::Pixel(int x, int y) const {
    // There is no range check, so x and y must lie within the picture.
    const size_t at = (size_t(y) * width_ + x) * 3;
    return uint32_t(rgb_[at]) << 16 | uint32_t(rgb_[at + 1]) << 8 | rgb_[at + 2];
}

void Bitmap::SetPixel(int x, int y, uint32_t rgb) {
    const size_t at = (size_t(y) * width_ + x) * 3;
    rgb_[at] = uint8_t(rgb >> 16);
    rgb_[at + 1] = uint8_t(rgb >> 8);
    rgb_[at + 2] = uint8_t(rgb);
}

Bitmap Bitmap::LoadFromFile(const std::string& path) {
    return LoadFromBytes(ReadFileBytes(path), path);
}

Bitmap Bitmap::LoadFromBytes(const std::vector<uint8_t>& b, const std::string& name) {
    auto fail = [&](const char* why) {
        return std::runtime_error("\"" + name + "\" is not a usable bitmap: " + why);
    };
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') throw fail("no BM header");
    const uint32_t dataAt = Le32(b, 10);
    const uint32_t headerSize = Le32(b, 14);
    const int32_t w = static_cast<int32_t>(Le32(b, 18));
    const int32_t hRaw = static_cast<int32_t>(Le32(b, 22));
    const uint16_t bpp = Le16(b, 28);
    const uint32_t compression = Le32(b, 30);
    // A negative height marks a top-down file; sizes beyond 16384 either way are refused.
    if (w <= 0 || hRaw == 0 || w > 16384 || hRaw > 16384 || hRaw < -16384) throw fail("bad size");
    // Bitfield compression is accepted only at 32 bits per pixel, whose bytes are then read as
    // blue, green, red like plain 32-bit rows.
    if (compression != 0 && !(compression == 3 && bpp == 32)) throw fail("compressed");
    if (bpp != 8 && bpp != 24 && bpp != 32) throw fail("unsupported depth");
    const bool topDown = hRaw < 0;
    const int h = topDown ? -hRaw : hRaw;
    // Rows are padded to whole 4-byte words; e.g. width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12
    // bytes.
    const size_t stride = ((size_t(w) * bpp + 31) / 32) * 4;
    // dataAt is compared with the size first, so the subtraction cannot wrap.
    if (dataAt > b.size() || b.size() - dataAt < stride * h) throw fail("truncated");
    std::vector<uint32_t> palette;
    if (bpp == 8) {
        // The header's colour count: 0, or more than 256, means 256 entries, read from just after
        // the info header as blue, green, red, reserved.
        uint32_t colours = Le32(b, 46);
        if (colours == 0 || colours > 256) colours = 256;
        const size_t at = 14 + headerSize;
        if (at + colours * 4 > dataAt) throw fail("truncated palette");
        for (uint32_t i = 0; i < colours; ++i)
            palette.push_back(uint32_t(b[at + i * 4 + 2]) << 16 | uint32_t(b[at + i * 4 + 1]) << 8 |
                              b[at + i * 4]);
    }
    Bitmap bmp(w, h);
    for (int y = 0; y < h; ++y) {
        // A bottom-up file stores the last picture row first, so picture row y comes from file row
        // h - 1 - y.
        const size_t row = dataAt + stride * size_t(topDown ? y : h - 1 - y);
        for (int x = 0; x < w; ++x) {
            uint32_t rgb;
            if (bpp == 8) {
                const uint8_t index = b[row + x];
                // An index past the palette gives black.
                rgb = index < palette.size() ? palette[index] : 0;
            } else {
                const size_t at = row + size_t(x) * (bpp / 8);
                rgb = uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 1]) << 8 | b[at];
            }
            bmp.SetPixel(x, y, rgb);
        }
    }
    return bmp;
}

void Bitmap::SaveToFile(const std::string& path) const {
    const size_t stride = ((size_t(width_) * 24 + 31) / 32) * 4;
    // The 14-byte file header and the 40-byte info header follow: data at offset 54, one plane, 24
    // bits, then six zero fields from compression onward.
    std::vector<uint8_t> b{'B', 'M'};
    Put32(b, uint32_t(54 + stride * height_));
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, uint32_t(width_));
    Put32(b, uint32_t(height_));
    Put16(b, 1);
    Put16(b, 24);
    for (int i = 0; i < 6; ++i)
        Put32(b, 0);
    // Rows go out bottom-up in blue, green, red order, each padded with zeros to the stride.
    for (int y = height_ - 1; y >= 0; --y) {
        const size_t start = b.size();
        for (int x = 0; x < width_; ++x) {
            const uint32_t p = Pixel(x, y);
            b.push_back(uint8_t(p));
            b.push_back(uint8_t(p >> 8));
            b.push_back(uint8_t(p >> 16));
        }
        b.resize(start + stride, 0);
    }
    WriteFileText(path, std::string(b.begin(), b.end()));
}

void Bitmap::DrawCentredWithoutCorners(const Bitmap& picture) {
    // Example: a 5-wide picture on a 10-wide bitmap gets dx = 2; a larger picture gets negative
    // offsets and is clipped at the edges.
    const int dx = (width_ - picture.width_) / 2;
    const int dy = (height_ - picture.height_) / 2;
    const int lastX = picture.width_ - 1, lastY = picture.height_ - 1;
    for (int y = 0; y < picture.height_; ++y) {
        for (int x = 0; x < picture.width_; ++x) {
            const bool corner = (x == 0 || x == lastX) && (y == 0 || y == lastY);
            const int tx = x + dx, ty = y + dy;
            if (corner || tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
            SetPixel(tx, ty, picture.Pixel(x, y));
        }
    }
}

uint32_t Bitmap::Handle() {
    if (!handle_) {
        auto create = HostCreateBitmapHandle();
        handle_ = create ? create(width_, height_, rgb_.data()) : 0;
        // When no host function exists or it returns zero, the next local number is used; either
        // way the table maps the handle to this bitmap.
        if (!handle_) handle_ = nextHandle++;
        Handles()[handle_] = this;
    }
    return handle_;
}

Bitmap* Bitmap::FromHandle(uint32_t handle) {
    auto it = Handles().find(handle);
    return it == Handles().end() ? nullptr : it->second;
}

} // namespace platform
