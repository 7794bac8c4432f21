#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace portalsim {

// The portal's field cipher as the server side holds it: AES-128-CBC with the
// shared key and IV (LANXI_CIPHER_KEY, LANXI_CIPHER_IV), zero fill up to whole
// blocks (always 1 to 16 bytes), Base64 text on the wire.
std::string encipherField(std::string_view plain);

// The plain text with its fill zeros removed; nothing when the text is not
// Base64 or not whole blocks.
std::optional<std::string> decipherField(std::string_view base64);

}  // namespace portalsim
