#include "reception/tnc_prompt.h"

#include "reception/byte_scan.h"

namespace zeblon::reception {

std::size_t HeaderStart(std::string_view line) {
  const std::string_view source = line.substr(0, scan::FindEither(line, '*', '>'));
  const std::size_t prompt = source.rfind(kTncPrompt);
  return prompt == std::string_view::npos ? 0 : prompt + kTncPrompt.size();
}

bool HoldsTncPrompt(std::string_view text) { return text.find(kTncPrompt) != std::string_view::npos; }

}  // namespace zeblon::reception
