// TEntity: the design-entity holder that gives an entity its name. Its lifetime belongs to its owner.
#pragma once

#include "root/root_objects.h"

#include <string>

namespace tarsen {

class TEntity : public TDispatchObjectNoRef {
public:
    const std::string& Name() const { return FName; }
    void SetName(const std::string& value) { FName = value; }

protected:
    TEntity() = default;

private:
    std::string FName;
};

} // namespace tarsen
