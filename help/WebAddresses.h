#pragma once

// The maker's addresses that the help window hands to the user's browser.
namespace WebAddresses {
// Tessilon's web site: scheme and host alone.
inline constexpr char WebSite[] = "http://www.tessilon.example";
// The support form, with the product filled in and the web site to return to. Kept whole and
// already encoded, so what the browser gets is exactly this text.
inline constexpr char SupportForm[] =
    "http://server.tessilon.example/cgi-bin/m/mail.cgi/"
    "?subject=Liramond%20support&title=Liramond&return=http://www.tessilon.example";
} // namespace WebAddresses
