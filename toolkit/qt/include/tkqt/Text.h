// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tkqt {

// Toolkit texts are 8-bit strings in the locale's encoding, which Qt takes as UTF-8 on this platform.
inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string FromQString(const QString& text) {
    return text.toUtf8().toStdString();
}

} // namespace tkqt
