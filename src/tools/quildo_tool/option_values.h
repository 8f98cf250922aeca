#pragma once

// The values that options take, each with the text that refuses a bad one.

#include <string>
#include <string_view>

#include "tools/quildo_tool/command_line.h"

namespace quildo::tool {

// Each stores value in invocation and returns an empty text, or returns
// what is wrong with value.
std::string TakeCount(std::string_view value, Invocation& invocation);
std::string TakeTermsSource(std::string_view value, Invocation& invocation);
std::string TakeVersion(std::string_view value, Invocation& invocation);
std::string TakeBlockSize(std::string_view value, Invocation& invocation);
std::string TakeIndexSize(std::string_view value, Invocation& invocation);
std::string TakeSourceEncoding(std::string_view value, Invocation& invocation);
std::string TakeSourceKind(std::string_view value, Invocation& invocation);
std::string TakeReportPath(std::string_view value, Invocation& invocation);
std::string TakePronunciationForm(std::string_view value, Invocation& invocation);
std::string TakeMatchKind(std::string_view value, Invocation& invocation);
std::string TakeMatchLimit(std::string_view value, Invocation& invocation);
std::string TakeListenAddress(std::string_view value, Invocation& invocation);
std::string TakeMaxConnections(std::string_view value, Invocation& invocation);
std::string TakeIdleTimeout(std::string_view value, Invocation& invocation);
std::string TakeAuthPath(std::string_view value, Invocation& invocation);

}  // namespace quildo::tool
