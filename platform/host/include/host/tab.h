// Tab<T>: the host's growable table of plain values.
#pragma once

#include <algorithm>
#include <vector>

template <class T> class Tab {
public:
    int Count() const { return int(v_.size()); }
    void SetCount(int n) { v_.resize(n < 0 ? 0 : size_t(n)); }
    void ZeroCount() { v_.clear(); }
    void Resize(int n) { v_.reserve(n < 0 ? 0 : size_t(n)); }
    void Shrink() { v_.shrink_to_fit(); }
    void Init() { v_.clear(); }

    // Appends n values and answers the index of the first.
    int Append(int n, const T* values, int /*reserve*/ = 0) {
        int at = Count();
        v_.insert(v_.end(), values, values + n);
        return at;
    }
    // Inserts n values before index at and answers at.
    int Insert(int at, int n, const T* values) {
        if (at < 0) at = 0;
        if (at > Count()) at = Count();
        v_.insert(v_.begin() + at, values, values + n);
        return at;
    }
    // Deletes num values from start; answers the new count.
    int Delete(int start, int num) {
        if (start < 0 || num <= 0 || start >= Count()) return Count();
        int end = std::min(Count(), start + num);
        v_.erase(v_.begin() + start, v_.begin() + end);
        return Count();
    }
    T& operator[](int i) { return v_[size_t(i)]; }
    const T& operator[](int i) const { return v_[size_t(i)]; }
    T* Addr(int i) { return v_.data() + i; }
    const T* Addr(int i) const { return v_.data() + i; }
    template <class Less> void Sort(Less less) { std::sort(v_.begin(), v_.end(), less); }

    auto begin() { return v_.begin(); }
    auto end() { return v_.end(); }
    auto begin() const { return v_.begin(); }
    auto end() const { return v_.end(); }

private:
    std::vector<T> v_;
};
