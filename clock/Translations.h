// SPDX-License-Identifier: MIT
#pragma once

// The window's texts in the user's language: the clock's catalogue, built into the program, and Qt's own
// for the texts Qt shows itself.

#include "Texts.h"

#include <QTranslator>
#include <string>

namespace kelvor {

// Installs both catalogues of a language while it lives (after the application object exists); nothing for
// English or a language not shipped, whose texts stay the sources.
class TTranslators {
public:
    explicit TTranslators(const std::string& language = texts::MessageLanguage());
    ~TTranslators();
    TTranslators(const TTranslators&) = delete;
    TTranslators& operator=(const TTranslators&) = delete;

    // Whether the clock's own catalogue was found and installed.
    bool Installed() const { return clockInstalled_; }

private:
    QTranslator qt_;
    QTranslator clock_;
    bool qtInstalled_ = false;
    bool clockInstalled_ = false;
};

} // namespace kelvor
