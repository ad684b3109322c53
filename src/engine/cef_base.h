// Reference counting shared by every engine object and every handler.
#pragma once

#include <atomic>

class CefBase {
 public:
  virtual void AddRef() const = 0;
  // True when this call released the last reference and destroyed the object.
  virtual bool Release() const = 0;
  virtual bool HasOneRef() const = 0;

 protected:
  // Protected, so code holding a CefBase pointer must go through Release rather than delete.
  virtual ~CefBase() = default;
};

class CefRefCount {
 public:
  // Relaxed order is enough: whoever adds a reference already holds one or has just made the
  // object.
  void AddRef() const { count_.fetch_add(1, std::memory_order_relaxed); }
  // fetch_sub returns the count before the step, so 1 means it is now 0. acq_rel makes other
  // threads' writes visible before the object is deleted.
  bool Release() const { return count_.fetch_sub(1, std::memory_order_acq_rel) == 1; }
  bool HasOneRef() const { return count_.load(std::memory_order_acquire) == 1; }

 private:
  mutable std::atomic<int> count_{0};
};

// Goes last in a class, because it leaves the access at private. One count serves all the handler
// bases of that class.
#define IMPLEMENT_REFCOUNTING(ClassName)                  \
 public:                                                  \
  void AddRef() const override { refCount_.AddRef(); }    \
  bool Release() const override {                         \
    if (refCount_.Release()) {                            \
      delete static_cast<const ClassName*>(this);         \
      return true;                                        \
    }                                                     \
    return false;                                         \
  }                                                       \
  bool HasOneRef() const override { return refCount_.HasOneRef(); } \
                                                          \
 private:                                                 \
  CefRefCount refCount_

template <class T>
class CefRefPtr {
 public:
  CefRefPtr() = default;
  CefRefPtr(std::nullptr_t) {}
  // Adds a reference of its own: a new object goes from 0 to 1.
  CefRefPtr(T* p) : ptr_(p) { if (ptr_) ptr_->AddRef(); }
  CefRefPtr(const CefRefPtr& r) : CefRefPtr(r.ptr_) {}
  template <class U>
  CefRefPtr(const CefRefPtr<U>& r) : CefRefPtr(r.get()) {}
  // The source is emptied and its destructor releases nothing, so the count is unchanged.
  CefRefPtr(CefRefPtr&& r) noexcept : ptr_(r.ptr_) { r.ptr_ = nullptr; }
  ~CefRefPtr() { if (ptr_) ptr_->Release(); }

  // Taking r by value and swapping hands the old pointer to r, which releases it on return;
  // assigning a pointer to itself leaves the count as it was.
  CefRefPtr& operator=(CefRefPtr r) noexcept {
    std::swap(ptr_, r.ptr_);
    return *this;
  }

  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  bool operator==(const CefRefPtr& r) const { return ptr_ == r.ptr_; }
  bool operator!=(const CefRefPtr& r) const { return ptr_ != r.ptr_; }
  bool operator==(std::nullptr_t) const { return ptr_ == nullptr; }
  bool operator!=(std::nullptr_t) const { return ptr_ != nullptr; }
  // Orders by address, which lets pointers serve as keys in sets and maps.
  bool operator<(const CefRefPtr& r) const { return ptr_ < r.ptr_; }

 private:
  T* ptr_ = nullptr;
};
