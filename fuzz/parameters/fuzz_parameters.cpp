// Fuzzes the host parameter-string parser: whatever it reads, writing the list and reading it back gives
// the same list.
#include "host/parameter_list.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    tarsen::TParameterList list;
    list.SetState(text);
    const std::string written = list.GetState_ToString();
    tarsen::TParameterList again;
    again.SetState(written);
    // Values that hold no "|" survive the round trip (there is no escaping); names never hold "=" or "|".
    if (again.Count() != list.Count()) std::abort();
    for (size_t i = 0; i < list.Count(); ++i) {
        if (list.Parameter(i).FName != again.Parameter(i).FName) std::abort();
        if (list.Parameter(i).FValue != again.Parameter(i).FValue) std::abort();
    }
    std::string value;
    tarsen::GetParameterValue(text, "Action", value);
    return 0;
}
