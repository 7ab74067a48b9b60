// The call records of the engine and of its clients and photon shaders. Render threads append to
// them while they shade, so every append, copy and clear holds the record's lock.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace ostrel_engine {

class CallRecord {
public:
    void Add(std::string line) {
        std::lock_guard<std::mutex> hold(lock_);
        lines_.push_back(std::move(line));
    }
    // A copy, so that the caller reads it while others go on appending.
    std::vector<std::string> Lines() const {
        std::lock_guard<std::mutex> hold(lock_);
        return lines_;
    }
    void Clear() {
        std::lock_guard<std::mutex> hold(lock_);
        lines_.clear();
    }

private:
    mutable std::mutex lock_;
    std::vector<std::string> lines_;
};

} // namespace ostrel_engine
