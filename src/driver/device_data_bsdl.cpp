// TDeviceData: the boundary-scan entity of the variant, built once from the built-in tables.
#include "bsdl/bsdl_object.h"
#include "driver/device_data.h"

namespace tarsen {

com::DispatchPtr TDeviceData::GetBSDLEntity() {
    const std::string fileName = GetBSDLFilename();
    const int entry = BSDLDataList.IndexOf(fileName);
    if (entry < 0) return {};
    std::unique_ptr<TBSDLEntity>& entity = BSDLDataList.Value(entry);
    if (!entity) {
        // A name among the sixteen in any case; the last match wins, no match takes the first table.
        const int table = BSDLTableIndex(fileName);
        entity = TBSDLEntityBuilder(ScanPins, BoundaryCells, PinMappings, OpCodes, RegisterAssociations)
                     .Build(BSDLParametersTable[table < 0 ? 0 : table]);
    }
    return DispatchOf(entity.get());
}

} // namespace tarsen
