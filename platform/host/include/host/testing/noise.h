// Test control of the host's noise functions (host/noise.h): while a NoiseScript lives, noise3,
// noise4, CellFunction, FractalCellFunction and smoothstep record every call with its arguments and
// answer from the script where it has an answer for that function, the host's own answer
// otherwise. Render threads may call the functions at once: set the script's answers before they
// start; the answers are called from every thread and must bear that.
#pragma once

#include <functional>
#include <mutex>
#include <vector>
#include "host/noise.h"

struct NoiseCall {
    enum Function { kNoise3, kCell, kFractalCell, kSmoothstep, kNoise4 };
    Function function = kNoise3;
    Point3 p;                           // noise3 and the cell functions
    float iterations = 0.0f;            // FractalCellFunction
    float lacunarity = 0.0f;            // FractalCellFunction
    int n = 0;                          // the cell functions' count of distances
    bool ids = false, grads = false;    // whether the caller gave those arrays
    float gradStep = 0.0f;              // the cell functions
    float a = 0.0f, b = 0.0f, x = 0.0f; // smoothstep
    float phase = 0.0f;                 // noise4
};

// Each function answers true when it set the answer itself, false to leave the call to the host.
class NoiseAnswerer {
public:
    virtual bool Noise3(const NoiseCall& call, float& value) = 0;
    // Both cell functions: n entries of each array the caller gave.
    virtual bool Cell(const NoiseCall& call, float* dist, int* ids, Point3* grads) = 0;
    virtual bool Smoothstep(const NoiseCall& call, float& value) = 0;
    virtual bool Noise4(const NoiseCall& /*call*/, float& /*value*/) { return false; }

protected:
    ~NoiseAnswerer() = default;
};

// Installs an answerer (nullptr: the host's own answers, nothing recorded) and answers the one it
// replaces.
HOSTAPI NoiseAnswerer* SetNoiseAnswerer(NoiseAnswerer* answerer);

class NoiseScript : public NoiseAnswerer {
public:
    // Empty: the host's own answer.
    std::function<float(const Point3& p)> noise3;
    // Fills n entries of each array the caller gave (ids and grads may be null).
    std::function<void(const NoiseCall& call, float* dist, int* ids, Point3* grads)> cell;
    std::function<float(float a, float b, float x)> smoothstep;
    std::function<float(const Point3& p, float phase)> noise4;

    NoiseScript() { previous_ = SetNoiseAnswerer(this); }
    ~NoiseScript() { SetNoiseAnswerer(previous_); }
    NoiseScript(const NoiseScript&) = delete;
    NoiseScript& operator=(const NoiseScript&) = delete;

    // A copy of the record as it stands.
    std::vector<NoiseCall> Calls() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    std::vector<NoiseCall> Calls(NoiseCall::Function f) const {
        std::vector<NoiseCall> out;
        for (const NoiseCall& c : Calls())
            if (c.function == f) out.push_back(c);
        return out;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.clear();
    }

    bool Noise3(const NoiseCall& call, float& value) override {
        Note(call);
        if (!noise3) return false;
        value = noise3(call.p);
        return true;
    }
    bool Cell(const NoiseCall& call, float* dist, int* ids, Point3* grads) override {
        Note(call);
        if (!cell) return false;
        cell(call, dist, ids, grads);
        return true;
    }
    bool Smoothstep(const NoiseCall& call, float& value) override {
        Note(call);
        if (!smoothstep) return false;
        value = smoothstep(call.a, call.b, call.x);
        return true;
    }

    bool Noise4(const NoiseCall& call, float& value) override {
        Note(call);
        if (!noise4) return false;
        value = noise4(call.p, call.phase);
        return true;
    }

private:
    void Note(const NoiseCall& call) {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(call);
    }
    mutable std::mutex mutex_;
    std::vector<NoiseCall> calls_;
    NoiseAnswerer* previous_ = nullptr;
};
