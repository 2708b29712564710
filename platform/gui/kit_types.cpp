/*
 * Turns a run-time code block or a call text into a kit Action; a non-block value or an empty text
 * gives an empty Action.
 */
#include "platform/gui/kit_types.h"

#include "platform/runtime/eval.h"

namespace gui {

Action block_action(const rt::Value& block) {
  if (!block.is_block()) return {};
  return [block] { rt::eval_block(block); };
}

Action eval_action(std::string call_text) {
  if (call_text.empty()) return {};
  return [text = std::move(call_text)] { rt::eval(text); };
}

}  // namespace gui
