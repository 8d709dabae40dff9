#pragma once
// Host string and list types. Plain standard types: the host has no string class of its own.
#include <string>
#include <string_view>
#include <vector>

namespace Orvane {

using CString = std::string;
using CopyCString = std::string;
template <class T>
using List = std::vector<T>;
template <class T>
using PtrList = std::vector<T*>;
using COSNameList = std::vector<std::string>;

// True when `text` can stand bare in a command line: not empty, and no blank, ';', double
// quote or control character that would change the structure of the command.
bool is_one_token(std::string_view text);

// The reason `text` is not one token, for messages ("is empty", "contains a blank", ...);
// empty when it is one token.
std::string token_problem(std::string_view text);

// Splits on blanks, dropping empty pieces.
std::vector<std::string> split_words(std::string_view text, char separator = ' ');

}  // namespace Orvane
