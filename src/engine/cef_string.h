// UTF-16 text as it crosses the engine boundary.
#pragma once

#include <string>

class CefString {
 public:
  CefString() = default;
  CefString(const std::u16string& s) : text_(s) {}
  CefString(const char16_t* s) : text_(s ? s : u"") {}
  // UTF-8 input; invalid sequences become U+FFFD.
  CefString(const std::string& utf8) { FromString(utf8); }
  CefString(const char* utf8) { FromString(utf8 ? std::string(utf8) : std::string()); }
  CefString(const std::wstring& s) { FromWString(s); }
  CefString(const wchar_t* s) { FromWString(s ? std::wstring(s) : std::wstring()); }

  void FromString(const std::string& utf8);
  void FromWString(const std::wstring& wide);
  // UTF-8 output; lone surrogates become U+FFFD.
  std::string ToString() const;
  std::wstring ToWString() const;
  const std::u16string& ToString16() const { return text_; }

  bool empty() const { return text_.empty(); }
  size_t length() const { return text_.size(); }
  const char16_t* c_str() const { return text_.c_str(); }
  bool operator==(const CefString& o) const { return text_ == o.text_; }
  bool operator!=(const CefString& o) const { return text_ != o.text_; }
  bool operator<(const CefString& o) const { return text_ < o.text_; }

 private:
  std::u16string text_;
};
