#pragma once

#include <QString>

// The maker's web site. The base address is named here and nowhere else: the
// home-page and download links, and the version query, are built from it.
// Tests never contact it; the version check is tested against a local server.

inline constexpr const char* Maker_Site_Base = "https://www.orvane.it";

// Address shown to the user beside the links (main window, about box).
inline constexpr const char* Maker_Site_Display = "www.orvane.it";

// Paths under the base address.
inline constexpr const char* Maker_Home_Path = "/HOME/default.asp?frompg=KX40512";
inline constexpr const char* Maker_Download_Path = "/Home/download/download.asp#KD40512";
inline constexpr const char* Maker_Version_Path = "/home/download/GetversionSW.asp";

inline QString Maker_Home_Url()
{
    return QString::fromLatin1(Maker_Site_Base) + QString::fromLatin1(Maker_Home_Path);
}

inline QString Maker_Download_Url()
{
    return QString::fromLatin1(Maker_Site_Base) + QString::fromLatin1(Maker_Download_Path);
}
