// SPDX-License-Identifier: MIT
#pragma once

// The clock's texts in the user's language without Qt: what --help and the terminal clock print. The
// translations are those of the window's catalogues (translations/*.ts), built into a table; lupdate reads
// Tr(context, source) as it reads QCoreApplication::translate.

#include <span>
#include <string>
#include <string_view>

// Marks a text for the catalogues where it is defined, to be looked up later: Qt's own macro, for code that
// includes no Qt header.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace kelvor::texts {

// One translated message of a catalogue.
struct TMessage {
    const char* Language; // "de", "fr", ...
    const char* Context;
    const char* Source;
    const char* Translation;
};

// Every finished translation of the shipped catalogues, and their languages.
std::span<const TMessage> Messages();
std::span<const char* const> Languages();

// The shipped language that messages are shown in, from the first of LC_ALL, LC_MESSAGES and LANG that is
// set and not empty (de_DE.UTF-8 gives "de"); empty for English, the C locale and every language not
// shipped.
std::string MessageLanguage(const char* lcAll, const char* lcMessages, const char* lang);
// The same from the environment.
std::string MessageLanguage();

// The translation of source in context for a language; source itself when there is none.
const char* Translate(std::string_view language, std::string_view context, const char* source);
// For the environment's language.
const char* Tr(const char* context, const char* source);

// A text with %1, %2, ... replaced by the arguments, as QString::arg does for the window's texts (each
// placeholder once, in any order).
std::string Arg(std::string_view text, std::initializer_list<std::string_view> args);

} // namespace kelvor::texts
