// Table and column names from database files are outside input: they enter SQL text only quoted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scalink {

// "name" with every embedded double quote doubled.
std::string QuoteIdentifier(std::string_view Name);
// The names quoted and joined with commas.
std::string QuoteIdentifierList(const std::vector<std::string>& Names);

}  // namespace scalink
