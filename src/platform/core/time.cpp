/*
 * Reads and writes the engine's shared TimeState, narrowing most of its double clocks to float;
 * during a fixed step deltaTime and time answer from the fixed clock, while timeAsDouble stays on
 * the game clock.
 */
#include "platform/core/time.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace mech {

static TimeState& T() { return Engine::Get().time(); }

float Time::deltaTime() { return static_cast<float>(T().inFixedStep ? T().fixedDelta : T().gameDelta); }
float Time::unscaledDeltaTime() { return static_cast<float>(T().realDelta); }
float Time::time() { return static_cast<float>(T().inFixedStep ? T().fixedTime : T().gameTime); }
double Time::timeAsDouble() { return T().gameTime; }
float Time::unscaledTime() { return static_cast<float>(T().realTime); }
float Time::timeScale() { return static_cast<float>(T().timeScale); }
void Time::SetTimeScale(float scale) { T().timeScale = std::max(0.0f, scale); }
float Time::fixedDeltaTime() { return static_cast<float>(T().fixedDelta); }
// The floor keeps the step above zero: a request of 0 or -1 stores 0.0001.
void Time::SetFixedDeltaTime(float step) { T().fixedDelta = std::max(0.0001f, step); }
uint64_t Time::frameCount() { return T().frameCount; }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }

}  // namespace mech
