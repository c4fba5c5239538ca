#pragma once
// What the model host's builders share: the one message of what a build left
// out, and the reason of a failure as its text.
#include <exception>
#include <string>
#include <vector>

namespace u_modelhouder {

// Shows the objects the build had to leave out, one line each, in one message.
void MeldOvergeslagen(const std::vector<std::string>& Regels);
// The text of the exception (an unknown one: "onbekende fout").
std::string FoutReden(const std::exception_ptr& e);

}  // namespace u_modelhouder
