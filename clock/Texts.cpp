// SPDX-License-Identifier: MIT
#include "Texts.h"

#include <algorithm>
#include <cstdlib>

namespace kelvor::texts {

namespace generated {
// The table built from the catalogues (TranslationTable.cpp, generated).
extern const TMessage kMessages[];
// The extern is needed: a const at namespace scope otherwise has internal linkage and could not
// refer to the generated table.
extern const std::size_t kMessageCount;
extern const char* const kLanguages[];
extern const std::size_t kLanguageCount;
} // namespace generated

std::span<const TMessage> Messages() {
    return {generated::kMessages, generated::kMessageCount};
}

std::span<const char* const> Languages() {
    return {generated::kLanguages, generated::kLanguageCount};
}

// The first value that is not empty decides alone. With LC_ALL=C and LANG=de_DE the result is
// empty, as LANG is never looked at.
std::string MessageLanguage(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* value = nullptr;
    for (const char* candidate : {lcAll, lcMessages, lang})
        if (candidate != nullptr && *candidate != '\0') {
            value = candidate;
            break;
        }
    if (value == nullptr)
        return {};
    // language[_territory][.codeset][@modifier]
    const std::string_view name(value);
    // Without a separator find_first_of gives npos, and substr then keeps the whole name.
    std::string language(name.substr(0, name.find_first_of("_.@")));
    // Lowers ASCII letters only, so the result does not depend on the C locale.
    std::transform(language.begin(), language.end(), language.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    const auto shipped = Languages();
    if (std::find(shipped.begin(), shipped.end(), std::string_view(language)) == shipped.end())
        return {};
    return language;
}

std::string MessageLanguage() {
    return MessageLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

// Searches the table from the start for an exact match of all three. The result may be source
// itself, so it stays valid only as long as source does.
const char* Translate(std::string_view language, std::string_view context, const char* source) {
    if (language.empty())
        return source;
    for (const TMessage& message : Messages())
        if (language == message.Language && context == message.Context &&
            std::string_view(source) == message.Source)
            return message.Translation;
    return source;
}

const char* Tr(const char* context, const char* source) {
    return Translate(MessageLanguage(), context, source);
}

std::string Arg(std::string_view text, std::initializer_list<std::string_view> args) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // Can wrap for characters below '1'; the range test on next rejects those before the index
        // is used.
        const auto index = static_cast<std::size_t>(next - '1');
        // Inserted arguments are not scanned again, so a %1 inside one stays as it is. A number
        // beyond the arguments is copied literally, and %10 reads as %1 followed by a 0.
        if (text[i] == '%' && next >= '1' && next <= '9' && index < args.size()) {
            out += *(args.begin() + index);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace kelvor::texts
