#pragma once
// The MD5 of some bytes as lower-case hex, for tests, benches and fuzz
// targets that write firmware packages and their checksum files.

#include <openssl/evp.h>

#include <string>
#include <string_view>

/// "" when the digest cannot be made.
inline std::string md5Hex(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
  static const char* const digits = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out += digits[digest[i] >> 4];
    out += digits[digest[i] & 15];
  }
  return out;
}
