/*
** Fuzzes the platform's code page 936 (GBK) conversion, as titles and
** record texts of the history files go through it: any bytes in, measured,
** converted into a buffer of exactly the size measured and into one unit
** too small, and converted back.
**
** What must hold, whatever the bytes:
**  - measuring and converting agree; the system code page is GBK;
**  - every byte gives at most one UTF-16 unit (one or two bytes make one
**    character, a bad byte one U+FFFD), and some text gives some units;
**  - a buffer one unit too small gets nothing and nothing is written past
**    it (the buffer is exactly that size, so AddressSanitizer would see it);
**  - with -1 the text is read up to its zero byte, which is counted;
**  - text that held no bad byte (no U+FFFD came out where the input had
**    none) converts back to the same bytes.
*/
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "pf/text.h"

namespace {

[[noreturn]] void wrong(const char* what) {
  std::fprintf(stderr, "GBK conversion: %s\n", what);
  std::abort();
}

void check(bool ok, const char* what) {
  if (!ok) wrong(what);
}

std::u16string toWide(uint32_t codePage, const char* bytes, int32_t length) {
  int32_t units = pfMultiByteToWide(codePage, bytes, length, nullptr, 0);
  check(units >= 0, "a negative measure");
  if (units == 0) return {};
  std::unique_ptr<char16_t[]> exact(new char16_t[static_cast<size_t>(units)]);
  check(pfMultiByteToWide(codePage, bytes, length, exact.get(), units) == units,
        "measuring and converting disagree");
  if (units > 1) {
    std::unique_ptr<char16_t[]> small(new char16_t[static_cast<size_t>(units - 1)]);
    check(pfMultiByteToWide(codePage, bytes, length, small.get(), units - 1) == 0,
          "a buffer too small was filled");
  }
  return std::u16string(exact.get(), static_cast<size_t>(units));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 1 << 16) return 0;
  const char* bytes = reinterpret_cast<const char*>(data);
  const int32_t length = static_cast<int32_t>(size);

  std::u16string wide = toWide(PF_CP_GBK, bytes, length);
  check(!wide.empty(), "bytes gave no text");
  check(wide.size() <= size, "more units than bytes");
  check(toWide(PF_CP_ACP, bytes, length) == wide, "the system code page is not GBK");

  /* Up to the zero byte, as a zero-terminated title is converted. */
  std::string terminated(bytes, size);
  terminated.push_back('\0');
  std::u16string upToZero = toWide(PF_CP_GBK, terminated.c_str(), -1);
  size_t zero = std::strlen(terminated.c_str());
  check(!upToZero.empty() && upToZero.back() == 0, "-1 did not count the zero byte");
  if (zero > 0) {
    check(upToZero.substr(0, upToZero.size() - 1) == toWide(PF_CP_GBK, bytes, static_cast<int32_t>(zero)),
          "-1 converts otherwise than the length up to the zero byte");
  } else {
    check(upToZero.size() == 1, "an empty title is more than its zero");
  }

  /* Without a bad byte, the way back gives the same bytes. */
  if (wide.find(u'\uFFFD') == std::u16string::npos) {
    int32_t back = pfWideToMultiByte(PF_CP_GBK, wide.data(), static_cast<int32_t>(wide.size()), nullptr, 0, true);
    check(back == length, "the way back has another length");
    std::unique_ptr<char[]> again(new char[size]);
    check(pfWideToMultiByte(PF_CP_GBK, wide.data(), static_cast<int32_t>(wide.size()), again.get(), back,
                            true) == back,
          "the way back failed");
    check(std::memcmp(again.get(), bytes, size) == 0, "the way back gives other bytes");
  }
  return 0;
}
