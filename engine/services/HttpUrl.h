#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pz {

// A http:// or https:// address, read by the game itself and bounded before any networking code
// sees it: the host is a name, an IPv4 address or a bracketed IPv6 address of at most MaxHost
// characters, the port a number from 1 to 65535 (80 or 443 when absent), and the whole URL at
// most MaxLength characters. The address comes from the command line, the environment or the
// content, so it is outside input.
struct HttpUrl {
    static constexpr size_t MaxHost = 253; // the longest name the domain system allows
    static constexpr size_t MaxLength = 2048;

    std::string Scheme; // "http" or "https"
    std::string Host;   // without brackets for IPv6
    int Port = 0;
    std::string Path; // starts with '/', query included

    // The URL, or no value and `error` set to one short reason.
    static std::optional<HttpUrl> Parse(std::string_view url, std::string* error = nullptr);
    // "scheme://host:port".
    std::string Origin() const;
};

} // namespace pz
