/*
 * Finds the TNC prompt in monitor text. HeaderStart cuts the line at the source call's end and
 * takes the position after the last prompt; the other two look for any prompt, or only prompts.
 */
#include "reception/tnc_prompt.h"

#include "reception/byte_scan.h"

namespace zeblon::reception {

std::size_t HeaderStart(std::string_view line) {
  const std::string_view source = line.substr(0, scan::FindEither(line, '*', '>'));
  const std::size_t prompt = source.rfind(kTncPrompt);
  return prompt == std::string_view::npos ? 0 : prompt + kTncPrompt.size();
}

bool HoldsTncPrompt(std::string_view text) { return text.find(kTncPrompt) != std::string_view::npos; }

bool IsPromptLine(std::string_view line) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  if (line.empty()) return false;
  // After trailing blanks are trimmed, "cmd:cmd:" passes in two steps, while "cmd:x" fails.
  for (; !line.empty(); line.remove_prefix(kTncPrompt.size()))
    if (line.substr(0, kTncPrompt.size()) != kTncPrompt) return false;
  return true;
}

}  // namespace zeblon::reception
