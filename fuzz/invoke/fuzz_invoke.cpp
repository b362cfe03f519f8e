// Fuzzes the dispatch boundary of a driver: any member identifier, any argument count, arguments of
// every value kind a host can send (numbers of every width, booleans, texts, empty, null, empty objects,
// by-reference values and variants, chains of them included).
#include "driver/device_arria2gx_driver.h"
#include "platform/bstr.h"
#include "platform/variant.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace com;

namespace {

struct Reader {
    const uint8_t* data;
    size_t size;
    uint8_t byte() {
        if (!size) return 0;
        --size;
        return *data++;
    }
    uint64_t bytes(int n) {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | byte();
        return v;
    }
};

// Members that would wait on a real device or loop on the argument are excluded; everything else is fair.
constexpr DISPID kMembers[] = {0x3FF,   0x7AE53, 0x7AE54, 0x7AE55, 0x7AE6F, 0x7AE73, 0x7AE7E, 0x7AE80,
                               0x7AFCA, 0x7AFCC, 0x7AFD1, 0x7AFD6, 0x7AFD7, 0x7AFDA, 0x7AFE0, 0x7AFEC,
                               0x7AFF7, 0x7AFFF, 0x7B000, 0x7B007, 0x7B008, 0x7B00B, 0x7B00D, 0x7B00E,
                               0x7C288, 0x7C289, 0x7C28A, 0x7C81D, 0x7FFFF, 0};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tarsen::TDevice_Arria2GXDriver* driver =
        new tarsen::TDevice_Arria2GXDriver(tarsen::eEP2AGX45CU17C4);
    Reader in{data, size};
    const DISPID member = kMembers[in.byte() % (sizeof kMembers / sizeof kMembers[0])];
    const int count = in.byte() % 7;
    std::vector<VARIANT> args(count);
    // By-reference storage outlives the call.
    std::vector<int32_t> ints(count);
    std::vector<VARIANT_BOOL> bools(count);
    std::vector<BSTR> texts(count, nullptr);
    for (int i = 0; i < count; ++i) {
        VARIANT& v = args[i];
        VariantInit(&v);
        switch (in.byte() % 13) {
        case 0:
            break;
        case 1:
            v.vt = VT_NULL;
            break;
        case 2:
            VariantSetInt16(&v, int16_t(in.bytes(2)));
            break;
        case 3:
            VariantSetInt32(&v, int32_t(in.bytes(4)));
            break;
        case 4:
            VariantSetUInt32(&v, uint32_t(in.bytes(4)));
            break;
        case 5:
            VariantSetInt64(&v, int64_t(in.bytes(8)));
            break;
        case 6: {
            uint64_t bits = in.bytes(8);
            double d;
            std::memcpy(&d, &bits, sizeof d);
            VariantSetDouble(&v, d);
            break;
        }
        case 7:
            VariantSetBool(&v, in.byte() & 1);
            break;
        case 8: {
            const size_t n = std::min<size_t>(in.byte(), in.size);
            VariantSetUtf8(&v, std::string(reinterpret_cast<const char*>(in.data), n));
            in.data += n;
            in.size -= n;
            break;
        }
        case 9:
            VariantSetDispatch(&v, nullptr);
            break;
        case 10:
            ints[i] = int32_t(in.bytes(4));
            v.vt = VT_BYREF | VT_I4;
            v.plVal = &ints[i];
            break;
        case 11:
            if (in.byte() & 1) {
                bools[i] = VARIANT_TRUE;
                v.vt = VT_BYREF | VT_BOOL;
                v.pboolVal = &bools[i];
            } else {
                texts[i] = BStrFromUtf8("text");
                v.vt = VT_BYREF | VT_BSTR;
                v.pbstrVal = &texts[i];
            }
            break;
        case 12: // a variant by reference: another argument, possibly itself or a by-reference one
            v.vt = VT_BYREF | VT_VARIANT;
            v.pvarVal = &args[in.byte() % count];
            break;
        }
    }
    DISPPARAMS params{args.empty() ? nullptr : args.data(), nullptr, uint32_t(count), 0};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO info{};
    uint32_t argErr = 0;
    driver->Invoke(member, GUID{}, 0, DISPATCH_METHOD, (in.byte() & 7) ? &params : nullptr, &result, &info,
                   &argErr);
    VariantClear(&result);
    for (VARIANT& v : args)
        if (!(v.vt & VT_BYREF)) VariantClear(&v);
    for (BSTR t : texts)
        SysFreeString(t);
    return 0;
}
