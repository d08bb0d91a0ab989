/*
 * Hooks the table into the engine's end of frame, where replaced functions are freed.
 */
#include "platform/core/hook_table.h"

namespace mech {

HookTable::HookTable(Engine& engine) : engine_(engine) {
  endOfFrameHook_ = engine_.AddHook(Phase::EndOfFrame, 1000, [this] { retired_.clear(); });
}

HookTable::~HookTable() { engine_.RemoveHook(endOfFrameHook_); }

}  // namespace mech
