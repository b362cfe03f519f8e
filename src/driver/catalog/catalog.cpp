#include "driver/catalog/catalog.h"

namespace tarsen::catalog {

int VariantCount() {
    return kVariantCount;
}

} // namespace tarsen::catalog
