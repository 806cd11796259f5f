/*
 * Splits a web address into scheme, host, port and path by hand and turns it down at the first
 * rule it breaks. Parse cuts the text at "://", then at the first '/', '?' or '#', then divides
 * the middle part into host and port, with a separate branch for a bracketed IPv6 host. Each
 * refusal goes through Fail, so a caller gets either a complete value or none with a reason.
 * Origin puts the parts together again and restores the brackets Parse removed.
 */
#include "engine/services/HttpUrl.h"

#include <cctype>

namespace pz {
namespace {
// The cast matters: isalnum is undefined for a negative char, which a non-ASCII byte can be.
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}
bool IsIpv6Char(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
}
// Returns the empty result so a check can refuse in one statement; a null error just drops the
// reason.
std::optional<HttpUrl> Fail(std::string* error, std::string why) {
    if (error)
        *error = std::move(why);
    return std::nullopt;
}
} // namespace

std::optional<HttpUrl> HttpUrl::Parse(std::string_view url, std::string* error) {
    if (url.size() > MaxLength)
        return Fail(error, "is " + std::to_string(url.size()) + " characters long, more than " +
                               std::to_string(MaxLength));
    HttpUrl out;
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos)
        return Fail(error, "is not a http:// or https:// URL");
    out.Scheme = std::string(url.substr(0, schemeEnd));
    if (out.Scheme != "http" && out.Scheme != "https")
        return Fail(error, "is not a http:// or https:// URL");
    std::string_view rest = url.substr(schemeEnd + 3);
    const auto pathStart = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, pathStart);
    // The delimiter stays in the path, so "?a=1" becomes "/?a=1" below, and an address without a
    // path gets "/".
    out.Path = pathStart == std::string_view::npos ? "/" : std::string(rest.substr(pathStart));
    if (out.Path.front() != '/')
        out.Path.insert(out.Path.begin(), '/');
    if (const auto hash = out.Path.find('#'); hash != std::string::npos)
        out.Path.erase(hash); // a fragment is never sent
    for (const char c : out.Path)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f)
            return Fail(error, "has a space or control character in its path");
    if (authority.find('@') != std::string_view::npos)
        return Fail(error, "carries a user name; a collector URL names only a host and port");

    std::string_view host = authority;
    std::string_view port;
    bool hasPort = false;
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos)
            return Fail(error, "has an IPv6 host without its closing ']'");
        // For "[::1]:8080" close is 4, so host is "::1", after is ":8080" and port is "8080".
        host = authority.substr(1, close - 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':')
            return Fail(error, "has characters after its IPv6 host");
        hasPort = !after.empty();
        if (hasPort)
            port = after.substr(1);
        for (const char c : host)
            if (!IsIpv6Char(c))
                return Fail(error, "has an IPv6 host with a character that is not hexadecimal, ':' or '.'");
    } else {
        // The first colon ends the host, so an IPv6 address without brackets fails: "::1" leaves
        // an empty host.
        const auto colon = authority.find(':');
        hasPort = colon != std::string_view::npos;
        if (hasPort) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
        }
        for (const char c : host)
            if (!IsNameChar(c))
                return Fail(error, "has a host with a character that is not a letter, digit, '-' or '.'");
    }
    if (host.empty())
        return Fail(error, "has no host");
    if (host.size() > MaxHost)
        return Fail(error, "has a host of " + std::to_string(host.size()) + " characters, more than " +
                               std::to_string(MaxHost));
    out.Host = std::string(host);

    if (hasPort) {
        if (port.empty())
            return Fail(error, "has an empty port");
        long value = 0;
        for (const char c : port) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return Fail(error, "has a port that is not a number from 1 to 65535");
            value = value * 10 + (c - '0');
            // Checked after each digit, so value never passes 655359 and cannot overflow however
            // many digits follow.
            if (value > 65535)
                return Fail(error, "has a port that is not a number from 1 to 65535");
        }
        if (value < 1)
            return Fail(error, "has a port that is not a number from 1 to 65535");
        out.Port = static_cast<int>(value);
    } else {
        out.Port = out.Scheme == "https" ? 443 : 80;
    }
    return out;
}

std::string HttpUrl::Origin() const {
    // A colon can only come from the IPv6 branch of Parse, since IsNameChar refuses it.
    const bool ipv6 = Host.find(':') != std::string::npos;
    return Scheme + "://" + (ipv6 ? "[" + Host + "]" : Host) + ":" + std::to_string(Port);
}

} // namespace pz
