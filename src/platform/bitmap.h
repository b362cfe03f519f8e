// Device pictures: Windows bitmap files (".bmp", 8, 24 or 32 bits per pixel, uncompressed) held as
// 24-bit pixels. On Linux a bitmap handle is a non-zero 32-bit number that maps back to the picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height);
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&&) = delete;

    static Bitmap LoadFromFile(const std::string& path); // throws std::runtime_error naming the file
    // The same from the file's bytes; `name` names it in errors.
    static Bitmap LoadFromBytes(const std::vector<uint8_t>& bytes, const std::string& name);
    void SaveToFile(const std::string& path) const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Pixel as 0xRRGGBB.
    uint32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t rgb);

    // Copies `picture` centred onto this one (offsets are half the size differences, rounded toward
    // zero), every pixel but the picture's four corners.
    void DrawCentredWithoutCorners(const Bitmap& picture);

    // The handle that maps to this bitmap for as long as it lives.
    uint32_t Handle();
    static Bitmap* FromHandle(uint32_t handle);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> rgb_; // rows top-down, 3 bytes a pixel (R, G, B)
    uint32_t handle_ = 0;
};

} // namespace platform
