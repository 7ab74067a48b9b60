// The engine's adaptive sample estimator. A caller that averages samples until they are enough
// (the shadow generator's rays, the cloth shader's scatter points) builds one on the stack and
// drives it in this order:
//
//   OsEstimatorMinMaxColor est;
//   est.SetLimits(minSamples, minSamples, 16, maxSamples, maxError);
//   est.Init();
//   for (...) if (est.AddSample(&colour)) break;   // nonzero: enough samples
//   est.GetLastValue(&estimate);
//
// OsEstimatorBase is the inline part that every module using the estimator compiles in; the
// derived OsEstimatorMinMaxColor and the five other operations are the engine's. The base has no
// virtual destructor: its destructor only runs the object back to a plain OsEstimatorBase
// (also when the stack unwinds) and releases nothing.
#pragma once

#include "host/color.h"
#include "support/ostrelapi.h"

class OsEstimatorBase {
public:
    // Operations in the engine's slot order. The samples and the estimate are Colors passed as
    // untyped pointers.
    virtual void Init() {}
    virtual void SetLimits(unsigned int minSamples, unsigned int minSamples2, unsigned int step,
                           unsigned int maxSamples, float maxError) = 0;
    // Adds one sample; nonzero when the estimate needs no more.
    virtual int AddSample(void* sample) = 0;
    virtual int AddSampleAccum(void* sample) = 0;
    virtual void FirstSample(void* sample) = 0;
    virtual void GetLastValue(void* out) = 0;

    // 1 once as many samples were taken as the limit allows (a signed comparison), else 0.
    int IsOverrun() { return int(samplesTaken) >= sampleLimit ? 1 : 0; }
    unsigned int ActualSamples() { return samplesTaken; }

    ~OsEstimatorBase() {}

protected:
    OsEstimatorBase() = default;

    // The fields the inline members read, in the engine's order: the sample limit, the four
    // further values SetLimits keeps, and the count of samples taken.
    int sampleLimit = 0;
    unsigned int minSamples = 0;
    unsigned int minSamples2 = 0;
    unsigned int step = 0;
    float maxError = 0.0f;
    unsigned int samplesTaken = 0;
};

// The engine's estimator of a colour: the mean of the samples, stopped by the limits
// (ostrelcore/sampling.h states the rule).
class OSTRELCORE_API OsEstimatorMinMaxColor : public OsEstimatorBase {
public:
    OsEstimatorMinMaxColor();

    void Init() override;
    void SetLimits(unsigned int minSamples, unsigned int minSamples2, unsigned int step,
                   unsigned int maxSamples, float maxError) override;
    int AddSample(void* sample) override;
    int AddSampleAccum(void* sample) override;
    void FirstSample(void* sample) override;
    void GetLastValue(void* out) override;

private:
    Color sum;
    Color lowest;
    Color highest;
};
