/*
 * Turns the text or child elements of a layer's data into one 32-bit gid per cell, flip flags
 * still in place. ReadGids picks the path by encoding; base64 goes through Binary, which undoes
 * the text encoding, then copies or decompresses into the cells' own memory. Success means the
 * exact cell count was met. After a failure gids may hold a partial result, so use it only when
 * true comes back.
 */
#include "formats/tiled/TiledData.h"

#include <openssl/evp.h>
#include <zlib.h>
#include <zstd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace kestal {
namespace {

using tinyxml2::XMLElement;

// Inflates into exactly size bytes; more data than that fails.
bool Inflate(const std::string& in, char* out, size_t size) {
  z_stream z{};
  if (inflateInit2(&z, 15 + 32) != Z_OK) return false;  // zlib or gzip header
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = uInt(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out);
  z.avail_out = uInt(size);
  int result = inflate(&z, Z_FINISH);
  // The output can fill up before the decoder has read the stream's end, so one spare byte is
  // offered: if it gets written, the stream holds too much.
  if ((result == Z_OK || result == Z_BUF_ERROR) && z.avail_out == 0) {  // full: is there more?
    char extra;
    z.next_out = reinterpret_cast<Bytef*>(&extra);
    z.avail_out = 1;
    result = inflate(&z, Z_FINISH);
    if (z.avail_out == 0) result = Z_BUF_ERROR;
  }
  const bool whole = result == Z_STREAM_END && z.total_out == size;
  inflateEnd(&z);
  return whole;
}

bool Unzstd(const std::string& in, char* out, size_t size) {
  ZSTD_DStream* stream = ZSTD_createDStream();
  if (!stream) return false;
  ZSTD_inBuffer input{in.data(), in.size(), 0};
  ZSTD_outBuffer output{out, size, 0};
  // Starts as unfinished; zstd returns 0 only once a frame is complete and flushed.
  size_t left = 1;
  while (input.pos < input.size && output.pos < output.size) {
    left = ZSTD_decompressStream(stream, &output, &input);
    if (ZSTD_isError(left) || left == 0) break;
  }
  char extra;
  ZSTD_outBuffer more{&extra, 1, 0};
  if (!ZSTD_isError(left) && left != 0) left = ZSTD_decompressStream(stream, &more, &input);
  ZSTD_freeDStream(stream);
  // Refuses a frame that is cut off, too short, too long or followed by other bytes.
  return !ZSTD_isError(left) && left == 0 && more.pos == 0 && output.pos == size &&
         input.pos == input.size;
}

bool Base64(const char* text, std::string& out) {
  std::string clean;
  for (const char* p = text; *p; ++p)
    if (!std::isspace(static_cast<unsigned char>(*p))) clean += *p;
  // The cap keeps the length within the int that EVP_DecodeBlock takes.
  if (clean.size() % 4 || clean.size() > size_t(1) << 30) return false;
  out.assign(clean.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(clean.data()),
                                int(clean.size()));
  if (n < 0) return false;
  // EVP_DecodeBlock counts padding as decoded zero bytes, so they are cut off: AQ== yields 3
  // bytes, of which 1 stays.
  size_t padding = 0;
  while (padding < 2 && padding < clean.size() && clean[clean.size() - 1 - padding] == '=')
    ++padding;
  out.resize(size_t(n) - padding);
  return true;
}

bool Csv(const char* text, size_t count, std::vector<uint32_t>& gids) {
  for (const char* p = text; *p;) {
    while (*p && (std::isspace(static_cast<unsigned char>(*p)) || *p == ',')) ++p;
    if (!*p) break;
    char* end = nullptr;
    // Flip flags use the top bits, so a gid may pass the signed 32-bit range: 2147483649 is gid 1
    // flipped horizontally.
    const unsigned long long value = std::strtoull(p, &end, 10);
    // Stops at the first surplus value; too few are noticed by ReadGids.
    if (end == p || gids.size() == count) return false;
    gids.push_back(uint32_t(value));
    p = end;
  }
  return true;
}

// Decoded straight into the cells' memory, which the data must fill exactly.
bool Binary(const XMLElement* data, const char* text, size_t count, std::vector<uint32_t>& gids,
            std::string& error) {
  std::string bytes;
  if (!Base64(text, bytes)) {
    error = "bad base64 data";
    return false;
  }
  const char* compression = data->Attribute("compression");
  const std::string method = compression ? compression : "";
  if (!method.empty() && method != "zstd" && method != "zlib" && method != "gzip") {
    error = "data compressed by an unknown method (" + method + ")";
    return false;
  }
  gids.assign(count, 0);
  char* raw = reinterpret_cast<char*>(gids.data());
  const size_t size = count * 4;
  // The comma expression copies only when the sizes match, so memcpy cannot run past the cells.
  const bool whole = method.empty()    ? bytes.size() == size && (std::memcpy(raw, bytes.data(), size), true)
                     : method == "zstd" ? Unzstd(bytes, raw, size)
                                        : Inflate(bytes, raw, size);
  if (!whole) {
    error = "data that does not hold " + std::to_string(count) + " cells";
    return false;
  }
#if __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
  for (size_t i = 0; i < count; ++i) {  // the data is little-endian
    const auto* p = reinterpret_cast<const unsigned char*>(raw + 4 * i);
    // Each cell's bytes are read before the cell is overwritten, so converting in place works.
    gids[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  }
#endif
  return true;
}

}  // namespace

bool ReadGids(const XMLElement* data, const XMLElement* element, size_t count,
              std::vector<uint32_t>& gids, std::string& error) {
  gids.clear();
  const char* encoding = data->Attribute("encoding");
  const char* text = element->GetText() ? element->GetText() : "";
  if (encoding && std::strcmp(encoding, "base64") == 0)
    return Binary(data, text, count, gids, error);
  bool fits = true;
  if (!encoding) {
    for (const XMLElement* t = element->FirstChildElement("tile"); t && fits;
         t = t->NextSiblingElement("tile")) {
      // At most one gid beyond count is stored before the loop ends; the check below then fails on
      // fits.
      fits = gids.size() < count;
      gids.push_back(t->UnsignedAttribute("gid"));
    }
  } else if (std::strcmp(encoding, "csv") == 0) {
    fits = Csv(text, count, gids);
  } else {
    error = "data in an unknown encoding (" + std::string(encoding) + ")";
    return false;
  }
  if (!fits || gids.size() != count) {
    error = "data that does not hold " + std::to_string(count) + " cells";
    return false;
  }
  return true;
}

}  // namespace kestal
