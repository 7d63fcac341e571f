// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Polly.ini as a Korean Windows machine leaves it: a comment and a section
// of the site's own in the Windows code page CP949 (bytes that are no UTF-8),
// CRLF line ends, a blank line. Whatever the tool saves, these bytes stay.
#include <QByteArray>

inline const QByteArray SiteComment("; \xB0\xF8\xC0\xE5 \xBC\xB3\xC1\xA4\r\n"); // "공장 설정"
inline const QByteArray SiteCom("[COM]\r\nID=1\r\nPORT=3\r\nBaudrate=0\r\nParity=0\r\n");
inline const QByteArray SiteOwn("\r\n[Site]\r\nName=\xBC\xAD\xBF\xEF 2\xB6\xF3\xC0\xCE\r\n" // "서울 2라인"
                                "; \xB1\xB3\xC1\xA4 2026-12\r\n");                         // "교정 2026-12"
inline const QByteArray SiteProfile = SiteComment + SiteCom + SiteOwn;
