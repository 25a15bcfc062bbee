#pragma once
// The lines of the log as a test reads them back: each with the colour it was
// written in, for the tests of everything that reports into the log.
#include <sstream>
#include <string>
#include <vector>

#include "engine/framework/app_test_support.h"
#include "engine/platform/html_log.h"

namespace data_test {

struct LogLine {
    std::string colour;
    std::string text;
};

// The time-stamped lines of the log in order, each with the colour of the font
// element around it.
inline std::vector<LogLine> LogLines() {
    const std::string colourTag = "<Font Size = 2 Color = ";
    const std::string stampEnd = "] - ";
    std::vector<LogLine> lines;
    std::istringstream log(app_test::ReadFile(HtmlLog().GetLogPath()));
    std::string colour;
    for (std::string line; std::getline(log, line);) {
        if (line.rfind(colourTag, 0) == 0) {
            colour =
                line.substr(colourTag.size(), line.find(' ', colourTag.size()) - colourTag.size());
        } else if (line.rfind("[", 0) == 0 && line.find(stampEnd) != std::string::npos) {
            const std::size_t start = line.find(stampEnd) + stampEnd.size();
            const std::size_t end = line.rfind("<BR>");
            lines.push_back({colour, line.substr(start, end - start)});
        }
    }
    return lines;
}

inline std::vector<std::string> LogTextsIn(const std::string& colour) {
    std::vector<std::string> texts;
    for (const LogLine& line : LogLines()) {
        if (line.colour == colour) {
            texts.push_back(line.text);
        }
    }
    return texts;
}

}  // namespace data_test
