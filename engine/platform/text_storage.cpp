/*
 * Loads the texts the player sees. Initialize first reads language.xml to find the current
 * language and its text file, then reads each "text" element of that file, converting its UTF-8
 * data to UTF-16 with Utf8ToUtf16, cut to MAX_TEXT_UNITS. GetText goes through FindIndex, which
 * scans the table in order so the first entry with an id wins, and GetTextAt, which answers empty
 * for -1. ReplaceLoneSurrogates is a separate helper for UTF-16 that did not come through this
 * decoder.
 */
#include "engine/platform/text_storage.h"

#include "engine/platform/html_log.h"
#include "engine/platform/xml_reader.h"

namespace {

const char* const DATA_FOLDER = "Resources/Data/";
const char* const LANGUAGE_FILE = "language.xml";
const char* const DEFAULT_LANGUAGE = "English";

constexpr char32_t REPLACEMENT = 0xFFFD;

// Appends one code point unless it would not fit; false when it did not.
bool AppendCodePoint(std::u16string& out, char32_t c, std::size_t maxUnits) {
    // Below U+10000 a code point takes one unit. Above it takes a pair, and room for both is
    // checked first so that a pair is never split by the cut. Example: U+1F600 minus 0x10000 is
    // 0xF600, giving 0xD800 + 0x3D = 0xD83D, then 0xDC00 + 0x200 = 0xDE00.
    if (c < 0x10000) {
        if (out.size() + 1 > maxUnits) {
            return false;
        }
        out.push_back(static_cast<char16_t>(c));
        return true;
    }
    if (out.size() + 2 > maxUnits) {
        return false;
    }
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    return true;
}

}  // namespace

std::u16string Utf8ToUtf16(const std::string& utf8, std::size_t maxUnits, bool* cut) {
    std::u16string out;
    if (cut != nullptr) {
        *cut = false;
    }
    // A sequence broken off is replaced once, and the byte that broke it is
    // read again as the start of the next one.
    std::size_t i = 0;
    const std::size_t size = utf8.size();
    while (i < size) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // Leads that open no sequence (0x80 to 0xC1, 0xF5 to 0xFF) keep needed at 0, so each one
        // becomes a single U+FFFD of length 1.
        char32_t c = REPLACEMENT;
        std::size_t length = 1;
        int needed = 0;
        // These bounds apply only to the first continuation byte; they are reset to 0x80 to 0xBF
        // once it is accepted.
        unsigned char lower = 0x80;
        unsigned char upper = 0xBF;
        if (lead < 0x80) {
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            needed = 1;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            needed = 2;
            c = lead & 0x0F;
            lower = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
            upper = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            needed = 3;
            c = lead & 0x07;
            lower = lead == 0xF0 ? 0x90 : 0x80;
            upper = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
        }
        for (int k = 0; k < needed; ++k) {
            const std::size_t at = i + 1 + static_cast<std::size_t>(k);
            const auto byte = at < size ? static_cast<unsigned char>(utf8[at]) : 0;
            // length counts only accepted bytes. For example, "E2 41" gives U+FFFD with length 1,
            // and 0x41 is then decoded as 'A'.
            if (at >= size || byte < lower || byte > upper) {
                c = REPLACEMENT;
                break;
            }
            c = (c << 6) | (byte & 0x3F);
            lower = 0x80;
            upper = 0xBF;
            ++length;
        }
        // Only a 0x00 lead can decode to 0, since overlong forms are refused. Everything after it
        // is dropped.
        if (c == 0) {
            break;
        }
        // Once a code point does not fit, the loop stops, so shorter characters after it are not
        // appended either.
        if (!AppendCodePoint(out, c, maxUnits)) {
            if (cut != nullptr) {
                *cut = true;
            }
            break;
        }
        i += length;
    }
    return out;
}

bool ReplaceLoneSurrogates(char16_t* begin, char16_t* end) {
    const auto high = [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    const auto low = [](char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    bool replaced = false;
    for (char16_t* unit = begin; unit != end; ++unit) {
        // unit + 1 is compared with end before unit[1] is read, so a high unit at the very end
        // counts as lone.
        if (high(*unit) && unit + 1 != end && low(unit[1])) {
            ++unit;  // a whole pair
        } else if (high(*unit) || low(*unit)) {
            *unit = static_cast<char16_t>(REPLACEMENT);
            replaced = true;
        }
    }
    return replaced;
}

bool CTextStorage::Initialize() {
    CHtmlLog& log = HtmlLog();
    log.Write("Blue", "Initializing language");
    const std::string languagePath = std::string(DATA_FOLDER) + LANGUAGE_FILE;
    CXmlReader languageReader;
    if (!languageReader.Open(languagePath)) {
        log.Write("Red", "Couldn't select language (%s)", languagePath.c_str());
        return false;
    }
    // The Language element must come before the element named after the
    // language; until then an English element supplies the file.
    m_language = DEFAULT_LANGUAGE;
    // textFile keeps the last matching element's attribute. If no element matches, it stays empty
    // and textPath is the folder name alone.
    std::string textFile;
    XmlNode node;
    while (languageReader.Read(node)) {
        if (node.type != XML_START_ELEMENT) {
            continue;
        }
        if (node.name == "Language") {
            m_language = node.attributes["current"];
        }
        if (!m_language.empty() && node.name == m_language) {
            textFile = node.attributes["text_data"];
        }
    }
    log.Write("Green", "Current language: %s (%s)", m_language.c_str(), textFile.c_str());

    log.Write("Blue", "Initializing text data");
    const std::string textPath = DATA_FOLDER + textFile;
    CXmlReader textReader;
    if (!textReader.Open(textPath)) {
        log.Write("Red", "Couldn't open text storage (%s)", textPath.c_str());
        return false;
    }
    // The table is cleared only after the text file opened, so a failed open leaves the previous
    // texts in place.
    m_entries.clear();
    int count = 0;
    while (textReader.Read(node)) {
        if (node.type != XML_START_ELEMENT || node.name != "text") {
            continue;
        }
        TextEntry entry;
        entry.id = node.attributes["id"];
        bool cut = false;
        entry.text = Utf8ToUtf16(node.attributes["data"], MAX_TEXT_UNITS, &cut);
        // An entry without an id is dropped after conversion and is neither logged as cut nor
        // counted.
        if (entry.id.empty()) {
            continue;
        }
        if (cut) {
            log.Write("Red", "Text %s is too long: cut to %i characters", entry.id.c_str(),
                      static_cast<int>(entry.text.size()));
        }
        m_entries.push_back(std::move(entry));
        ++count;
    }
    log.Write("Green", "Initialization is completed (%i)", count);
    return true;
}

std::u16string CTextStorage::GetText(std::string id) const {
    const int index = FindIndex(id);
    return GetTextAt(index);
}

int CTextStorage::FindIndex(const std::string& id) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::u16string CTextStorage::GetTextAt(int index) const {
    // The negative test comes first; otherwise casting -1 to size_t would wrap to a huge value
    // that only the size test catches.
    if (index < 0 || static_cast<std::size_t>(index) >= m_entries.size()) {
        return std::u16string();
    }
    return m_entries[static_cast<std::size_t>(index)].text;
}

void CTextStorage::Clear() {
    m_entries.clear();
    m_language.clear();
}
