// A script value that stands for any host object (a light, a camera, a shadow type), so that
// scripts can hand such objects to primitives. The value does not keep the object alive; once the
// object is deleted, to_reftarg answers nullptr.
#pragma once

#include "host/script.h"

class ReferenceTarget;

HOSTAPI extern ValueClass RefTarget_class;

class HOSTAPI RefTargetValue : public Value {
public:
    explicit RefTargetValue(ReferenceTarget* target);
    ~RefTargetValue() override;
    ReferenceTarget* to_reftarg() override;
    // The object's class name in angle brackets, or <deleted>.
    std::string Describe() override;

private:
    class Watch;
    Watch* watch_;
};
