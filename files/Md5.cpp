/*
 * Computes MD5 digests through OpenSSL's EVP interface, with a scoped context that is fed bytes
 * and then turned into hex text.
 */
#include "files/Md5.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

#include "files/File.h"

namespace kestal {
namespace {

struct DigestContext {
  DigestContext() : ctx(EVP_MD_CTX_new()) { EVP_DigestInit_ex(ctx, EVP_md5(), nullptr); }
  ~DigestContext() { EVP_MD_CTX_free(ctx); }
  void Update(const void* data, size_t size) { EVP_DigestUpdate(ctx, data, size); }
  // Finalizes the context, so call it once, after the last Update.
  std::string Hex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx, digest, &length);
    std::string text;
    // Two digits and the terminating zero; a byte of 10 becomes "0a".
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
      std::snprintf(pair, sizeof pair, "%02x", digest[i]);
      text += pair;
    }
    return text;
  }
  EVP_MD_CTX* ctx;
};

}  // namespace

std::string Md5Hex(const void* data, size_t size) {
  DigestContext context;
  context.Update(data, size);
  return context.Hex();
}

std::string Md5HexOfFile(IFile& file) {
  DigestContext context;
  unsigned char block[4096];
  // A result of 0 or less ends the loop, so the digest covers the bytes that arrived until then.
  int got;
  while ((got = file.Read(block, sizeof block)) > 0) context.Update(block, size_t(got));
  return context.Hex();
}

}  // namespace kestal
