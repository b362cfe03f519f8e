// One counted reference to a COM interface; may be empty.
#pragma once

#include "platform/com.h"

#include <utility>

namespace com {

template <class T> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a new reference to p (AddRef).
    explicit ComPtr(T* p) : p_(p) {
        if (p_) p_->AddRef();
    }
    ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~ComPtr() { reset(); }
    ComPtr& operator=(const ComPtr& o) {
        ComPtr(o).swap(*this);
        return *this;
    }
    ComPtr& operator=(ComPtr&& o) noexcept {
        ComPtr(std::move(o)).swap(*this);
        return *this;
    }
    // Adopts a reference that the caller already owns (no AddRef).
    static ComPtr Adopt(T* p) {
        ComPtr r;
        r.p_ = p;
        return r;
    }

    void reset() {
        if (T* p = std::exchange(p_, nullptr)) p->Release();
    }
    void swap(ComPtr& o) noexcept { std::swap(p_, o.p_); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    T* detach() { return std::exchange(p_, nullptr); }
    // For out arguments: releases the current reference first.
    T** out() {
        reset();
        return &p_;
    }

    // QueryInterface to another interface; empty when the object lacks it.
    template <class U> ComPtr<U> query(const GUID& iid) const {
        ComPtr<U> r;
        if (p_) {
            void* v = nullptr;
            if (p_->QueryInterface(iid, &v) == S_OK && v) r = ComPtr<U>::Adopt(static_cast<U*>(v));
        }
        return r;
    }

    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.p_ == b.p_; }

private:
    T* p_ = nullptr;
};

using DispatchPtr = ComPtr<IDispatch>;
using UnknownPtr = ComPtr<IUnknown>;

} // namespace com
