/*
 * Marks the application headless, then sets the screen's size and dpi.
 */
#include "platform/backend/headless/headless_backend.h"

#include "platform/core/application.h"

namespace mech {

void HeadlessBackend::Start(int width, int height, float dpi) {
  Application::SetHeadless(true);
  Screen::Set(width, height, dpi);
}

}  // namespace mech
