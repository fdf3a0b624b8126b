#pragma once
#include <string>
#include <string_view>

namespace durnell_setup {

// Appends text as a JSON string: quotes, backslashes and control characters escaped, valid UTF-8
// as it is, and each broken UTF-8 sequence written once as U+FFFD, so the output is always JSON.
// The one JSON string writer of the program (answers, error messages and setup files).
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace durnell_setup
